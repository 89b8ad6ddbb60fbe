#pragma once
// What the platform draws: meshes with a material colour, particle effects, cameras.
// State only; drawing is the platform's.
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
  // Motion the platform adds when drawing (coins spin and bob, gong pieces glint).
  enum class Motion { None, SpinBob, Glint } motion = Motion::None;
};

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

  std::string effect = "sparks";  // how the platform draws it: sparks, shield, stars, magic, rescue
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
  float nearClipPlane = 0.3f;
  float farClipPlane = 200.f;
  Color clearColor{0.5f, 0.7f, 0.9f, 1};
  // The first camera enabled while none is main; null again when that one is disabled
  // or removed (another enabled camera takes over only when it is enabled anew).
  static Ref<Camera> main;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
};

}  // namespace eng
