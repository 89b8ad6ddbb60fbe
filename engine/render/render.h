#pragma once
// What the platform draws: meshes with a material colour, particle effects, cameras.
// State only; drawing is the platform's.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace eng {

struct Mesh {
  std::string name;
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;
  std::vector<Color> colors;  // per vertex, multiplied by the material colour
  std::vector<uint32_t> indices;
  // Drawn instead from `coarseFrom` on, where the fog and the distance hide what it lacks.
  // The distance is for a picture where a unit one unit away spans kCoarsePixelsPerUnit
  // pixels (a portrait scene 960 pixels tall); a window draws it where its own picture
  // makes what the coarse copy lacks as small.
  std::shared_ptr<const Mesh> coarse;
  float coarseFrom = 0;
  static constexpr float kCoarsePixelsPerUnit = 700.f;
};
using MeshRef = std::shared_ptr<const Mesh>;

struct Material {
  Color color{1, 1, 1, 1};
};

class Renderer : public Component {
  ENG_COMPONENT(Renderer)
 public:
  MeshRef mesh;
  Material material;
  // Motion the platform adds when drawing: a turn about the vertical with a bob, or a
  // passing glint. Content picks one per renderer.
  enum class Motion { None, SpinBob, Glint } motion = Motion::None;
};

// What a particle effect looks like, as data the platform interprets. No particle has
// state: each one's place is a function of the effect's age, the clock and its own
// index, so effects need no simulation and pause with the scaled clock. Random choices
// per particle are hashes of its index and `seed` (plus 0 to 3, one per choice).
struct ParticleEffect {
  enum class Pattern : uint8_t {
    Shell,     // spread over a sphere round `offset`, turning with the clock, twinkling
    Ring,      // evenly round a circle at `offset`, turning with the clock, bobbing
    Rise,      // each rises from `offset` over its own cycle, round a spiral
    Fountain,  // each thrown out and up from `offset` over its own cycle, falling back
  };
  enum class Shape : uint8_t { Mote, Star };

  std::string name;  // for logs
  Pattern pattern = Pattern::Fountain;
  Shape shape = Shape::Mote;
  int count = 20;
  Vec3 offset{};
  uint32_t seed = 0;
  // Size and colour blend from the start of a particle's cycle (or the top of its
  // twinkle) to its end; a share of the particles takes the other pair of colours.
  // Every colour is multiplied by the system's start colour.
  float size = 0.1f, endSize = 0.1f;
  Color color{1, 1, 1, 1}, endColor{1, 1, 1, 0};
  Color otherColor{1, 1, 1, 1}, otherEndColor{1, 1, 1, 0};
  float otherShare = 0;

  // Shell and Ring.
  float radius = 0.5f;                  // Shell: across; Ring: the circle's
  float height = 0.5f;                  // Shell: up and down
  float spin = 1;                       // radians per second of the clock
  float twinkle = 0, twinkleSpeed = 0;  // Shell: how deep and how fast
  float bob = 0;                        // Ring: up and down twice a turn
  // Rise and Fountain: a cycle takes 1 / cyclesPerSecond; `stagger` spreads the
  // particles' cycles over that share of one.
  float cyclesPerSecond = 1, stagger = 1;
  bool fadeInAndOut = false;  // else each particle fades out over its cycle
  // Rise.
  float rise = 1, radiusGrowth = 0, twist = 0;
  bool randomGrowth = false;  // each particle's growth a random share of radiusGrowth
  // Fountain: speeds out and up are random within their ranges; `flight` is the
  // seconds a cycle lasts in the air, pulled down by `gravity`.
  float speedMin = 1, speedMax = 1, upMin = 1, upMax = 1, flight = 1, gravity = 0;
};
using ParticleEffectRef = std::shared_ptr<const ParticleEffect>;

// Time is scaled time; disabling the component or its object stops the effect.
class ParticleSystem : public Component {
  ENG_COMPONENT(ParticleSystem)
 public:
  ParticleSystem() = default;
  // Set-up values travel to copies; a copy is not playing until it is enabled.
  ParticleSystem(const ParticleSystem& o)
      : Component(o),
        effect(o.effect),
        startColor(o.startColor),
        playOnAwake(o.playOnAwake),
        loop(o.loop),
        duration(o.duration) {}

  ParticleEffectRef effect;  // what the platform draws; nothing while unset
  Color startColor{1, 1, 1, 1};
  bool playOnAwake = true;
  bool loop = true;
  float duration = 1.f;  // seconds of scaled time when not looping

  void OnEnable() override;
  void OnDisable() override;

  // Starts the effect; one already playing goes on without restarting. Ignored while
  // the component is not active and enabled.
  void Play();
  void Stop();
  bool isPlaying() const;
  // For the platform: scaled seconds since the effect started (0 when stopped).
  float time() const;

 private:
  bool playing_ = false;
  double start_ = 0;
};

class Camera : public Component {
  ENG_COMPONENT(Camera)
 public:
  float fieldOfView = 60.f;  // vertical, degrees
  // When above 0, this much shows across whatever the screen's shape, and the vertical
  // field follows from it (a tall phone sees more above and below, never less at the
  // sides); fieldOfView is then unused.
  float horizontalFieldOfView = 0.f;
  float nearClipPlane = 0.3f;
  float farClipPlane = 200.f;
  Color clearColor{0.5f, 0.7f, 0.9f, 1};
  // The first camera enabled while none is main; null again when that one is disabled
  // or removed (another enabled camera takes over only when it is enabled anew).
  static Ref<Camera> main;

  // The vertical field in degrees for a screen `aspect` (width over height) wide.
  float VerticalFieldOfView(float aspect) const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
};

}  // namespace eng
