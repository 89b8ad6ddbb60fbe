#pragma once
// Animation controllers as data, the animator component and a simple clip player.
//
// Animators advance once per frame from AnimationService::AfterRoutines (after every
// Update and routine, before LateUpdate), so whatever the game sets in Update or in a
// routine is seen by the same frame's transitions, whatever the component order. An
// animator joins the service in its first Update; the service is added to the engine
// then if nobody added it before (never from inside a service callback).
//
// Transitions switch at once: the state an animator reports changes on the frame the
// transition fires. A pose blend, when asked for, only eases what is drawn. A state that
// game code watches for normalised time 1 (a one-pass slide, a death) should leave on a
// parameter, not on an exit time of 1, or the watcher never sees it finished. At time
// scale 0, and while an animator is disabled, nothing advances, no transition fires and
// no pose is written. Clips: see clip.h.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/clip.h"
#include "engine/core/engine.h"

namespace eng {

struct AnimState {
  AnimState() = default;
  AnimState(std::string n, float len = 1.f, bool loops = true, AnimClipRef c = {})
      : name(std::move(n)), length(len), loop(loops), clip(std::move(c)) {}
  std::string name;
  float length = 1.f;  // seconds
  bool loop = true;
  AnimClipRef clip;  // optional: the pose of this state, sampled at the state's elapsed time
};

struct AnimParam {
  enum class Type { Bool, Trigger } type = Type::Bool;
  std::string name;
  bool defaultValue = false;
};

struct AnimCondition {
  enum class Mode { If, IfNot } mode = Mode::If;  // a trigger uses If
  std::string param;
};

struct AnimTransition {
  std::string from;  // empty: from any state
  std::string to;
  std::vector<AnimCondition> conditions;
  std::optional<float> exitTime;  // normalised time the source must reach
};

struct AnimatorController {
  std::string name;
  std::vector<AnimState> states;
  std::vector<AnimParam> params;
  std::vector<AnimTransition> transitions;
  std::string defaultState;
};

// A snapshot to read at once: name points into the animator's controller.
struct AnimatorStateInfo {
  std::string_view name;
  float normalizedTime = 0;  // elapsed / length, grows past 1
  float length = 0;
  bool IsName(std::string_view n) const { return name == n; }
};

namespace detail {
struct CompiledController;
}

class Animator : public Component {
  ENG_COMPONENT(Animator)
 public:
  Animator() = default;
  // A copy keeps the definition, speed, parameters and state; it joins the service anew.
  Animator(const Animator& o);

  std::shared_ptr<const AnimatorController> controller;  // shared by many animators
  float speed = 1.f;
  float poseBlend = 0.f;  // seconds to ease from the old pose into a new state's clip
  std::vector<ClipEventHandler> clipEvents;

  void Update() override;

  static int StringToHash(const std::string& name);
  void SetBool(const std::string& name, bool v);
  void SetBool(int hash, bool v);
  bool GetBool(const std::string& name) const;
  void SetTrigger(const std::string& name);
  void SetTrigger(int hash);
  void ResetTrigger(const std::string& name);
  void Play(const std::string& stateName);
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;

  // Advances by dt seconds (already scaled): fires the clip events passed on the way,
  // at most one transition, then writes the current state's pose. The service calls it;
  // tests and tools may too.
  void Advance(float dt);

 private:
  // The definition is compiled lazily, when first used after `controller` changes;
  // a new definition starts in its default state with its default parameters.
  void Bind() const;
  int ParamIndex(int hash) const;
  void SetParam(int hash, bool trigger, bool v, const std::string& name);
  float Normalized() const;
  void Enter(int state);
  void Pose(float dt);
  const AnimClipRef& StateClip() const;

  mutable std::shared_ptr<const detail::CompiledController> compiled_;
  // One per parameter, 0 or 1. A string, so that a controller's few parameters fit inside
  // the animator: a copy made mid-run binds without touching the heap.
  mutable std::string values_;
  mutable int state_ = -1;
  mutable double elapsed_ = 0;
  mutable bool fresh_ = true;     // the state was just entered: events at time 0 are due
  mutable uint32_t entries_ = 0;  // counts state entries, so an event handler's Play is seen
  float blendLeft_ = 0;
  detail::ClipPlayback playback_;
  bool enrolled_ = false;
};

class Animation;

// Advances every animator and clip player that has joined it, once per frame, in joining
// order (animators first).
class AnimationService : public Service {
 public:
  static AnimationService& Get();  // of the current engine, added on first use
  void AfterRoutines() override;
  void Enrol(const Animator& a);
  void Enrol(const Animation& a);
  size_t size() const { return animators_.size() + players_.size(); }

 private:
  std::vector<Ref<Animator>> animators_;
  std::vector<Ref<Animation>> players_;
};

// The simple clip player (interface hints, hit wobbles): plays one clip of its list at a
// time, in scaled time. Disabling the component or its object stops it; the pose it wrote
// stays.
class Animation : public Component {
  ENG_COMPONENT(Animation)
 public:
  Animation() = default;
  // Set-up values travel to copies; a copy is not playing.
  Animation(const Animation& o)
      : Component(o),
        clip(o.clip),
        clips(o.clips),
        playAutomatically(o.playAutomatically),
        clipEvents(o.clipEvents) {}

  std::string clip;                // name of the default clip
  std::vector<AnimClipRef> clips;  // by name
  bool playAutomatically = false;  // plays the default clip when enabled
  std::vector<ClipEventHandler> clipEvents;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  // Plays the default clip. Playing the clip that is already playing does not rewind it.
  void Play();
  // False (and nothing changes) when no clip has that name or the player is inactive.
  bool Play(const std::string& name);
  void Stop();
  bool isPlaying() const;

  // Adds a clip, or replaces the one with the same name.
  void AddClip(AnimClipRef c);
  // The clip playing (empty when none) and its elapsed scaled time.
  const std::string& playingClip() const;
  float time() const;

  // The service calls it: dt seconds of scaled time.
  void Advance(float dt);

 private:
  const AnimClipRef* FindClip(const std::string& name) const;
  AnimClipRef playing_;
  double elapsed_ = 0;
  bool fresh_ = false;
  uint32_t entries_ = 0;
  detail::ClipPlayback playback_;
  bool enrolled_ = false;
};

}  // namespace eng
