#pragma once
// Animation clips: data that poses objects over time.
//
// How to make one and play it:
//
//   // Name, length in seconds, loop (false: the pose holds the last key once the length
//   // is reached).
//   auto run = eng::AnimationClip::New("Barong_Run", 0.6f, true);
//   // A curve names its target by the path of child names below the animated object
//   // ("" is the object itself) and one property. Keys are (seconds, value).
//   run->Curve("Legs/FrontLeft", eng::ClipProperty::LocalEuler)
//       .Key(0.f, {30, 0, 0}).Key(0.3f, {-30, 0, 0}).Key(0.6f, {30, 0, 0});
//   run->Curve("Body", eng::ClipProperty::LocalPosition).Key(0.f, {0, 1, 0});  // one key holds
//   run->Curve("Tail", eng::ClipProperty::LocalEuler).Keys({{0.f, {0, 0, -14}}, {0.3f, {0, 0,
//   14}}}); run->Curve("Dust", eng::ClipProperty::Active).Step(0.f, 0).Step(0.3f, 1);  // stepped
//   keys run->AddEvent(0.5f, "Footstep");  // normalised time within one pass
//
//   // On an animator: the state carries the clip; the clip is sampled at the state's
//   // elapsed time (so keep the clip's length equal to the state's for one-pass states).
//   controller->states = {{"Barong|Barong_Run", 0.6f, true, run}};
//   animator.poseBlend = 0.1f;  // optional: ease from the old pose when the state changes
//   animator.clipEvents.push_back(eng::OnClipEvent("Footstep", hero, [](Hero& h) { h.Step(); }));
//
//   // On the simple clip player (interface hints):
//   animation.AddClip(run);
//   animation.clip = "Barong_Run";  // the default clip for Play() and playAutomatically
//   animation.Play("Barong_Run");
//
// Widget properties (Color, Alpha on an Image or Text; AnchoredPosition, SizeDelta on a
// RectTransform) go to the target's widget components; transform properties to its
// transform. Sampling happens once per frame, after the routines and before LateUpdate,
// and allocates nothing once a clip has been played the first time.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/engine.h"

namespace eng {

enum class ClipProperty : uint8_t {
  LocalPosition,     // x y z
  LocalEuler,        // degrees x y z, blended per angle (so 0 to 360 is one full turn)
  LocalRotation,     // quaternion x y z w, blended the short way round
  LocalScale,        // x y z
  Active,            // value 0 or 1; always stepped
  Color,             // r g b a of an Image or Text
  Alpha,             // a of an Image or Text, leaving its colour
  AnchoredPosition,  // x y of a RectTransform's pivot from its anchors, size kept
  SizeDelta,         // w h of a RectTransform beyond its anchors' span, pivot kept
};

struct ClipValue {
  float v[4] = {0, 0, 0, 0};
  ClipValue() = default;
  ClipValue(float a, float b = 0, float c = 0, float d = 0) : v{a, b, c, d} {}
  ClipValue(Vec3 p) : v{p.x, p.y, p.z, 0} {}
  ClipValue(Quat q) : v{q.x, q.y, q.z, q.w} {}
  ClipValue(eng::Color c) : v{c.r, c.g, c.b, c.a} {}
};

struct ClipKey {
  float time = 0;  // seconds
  ClipValue value;
  bool stepped = false;  // hold this value until the next key instead of blending to it
};

struct ClipCurve {
  std::string path;
  ClipProperty property = ClipProperty::LocalPosition;
  std::vector<ClipKey> keys;  // in time order

  ClipCurve& Key(float time, ClipValue v) {
    keys.push_back({time, v, false});
    return *this;
  }
  ClipCurve& Step(float time, ClipValue v) {
    keys.push_back({time, v, true});
    return *this;
  }
  // Linear keys from (time, value) pairs: Keys({{0.f, {0, 1, 0}}, {0.3f, {0, 1.2f, 0}}}).
  ClipCurve& Keys(std::initializer_list<std::pair<float, ClipValue>> list) {
    for (const auto& [t, v] : list) Key(t, v);
    return *this;
  }
  // The value at a time in seconds: before the first key the first, after the last the
  // last; an empty curve reads zero.
  ClipValue Sample(float time) const;
};

struct ClipEvent {
  float time = 0;  // normalised: 0 the start of a pass, 1 its end
  std::string name;
};

struct AnimationClip {
  static std::shared_ptr<AnimationClip> New(std::string name, float length, bool loop) {
    auto c = std::make_shared<AnimationClip>();
    c->name = std::move(name);
    c->length = length;
    c->loop = loop;
    return c;
  }
  std::string name;
  float length = 1.f;  // seconds
  bool loop = true;
  std::vector<ClipCurve> curves;
  std::vector<ClipEvent> events;  // kept in time order by AddEvent

  ClipCurve& Curve(std::string path, ClipProperty property);
  void AddEvent(float normalizedTime, std::string eventName);
  // Seconds into the clip for a time since it started: wrapped when looping, held at
  // the length otherwise.
  float LocalTime(double elapsed) const;
};
using AnimClipRef = std::shared_ptr<const AnimationClip>;

// A function the content hangs on a named clip event. The target is a handle, so a
// copied template calls its own copy and a removed target is a logged missing reference.
struct ClipEventHandler {
  std::string event;
  Ref<Component> target;
  std::function<void(Component&)> call;
};
template <class T, class F>
ClipEventHandler OnClipEvent(std::string event, const T& target, F f) {
  return ClipEventHandler{std::move(event), Ref<Component>(target.id()),
                          [f](Component& c) { f(static_cast<T&>(c)); }};
}

namespace detail {

// One clip's curves resolved to objects below an animated object. Resolution happens the
// first time the clip plays there; a path that names nothing is logged once and skipped.
struct ClipBinding {
  AnimClipRef clip;
  struct Target {
    Id object{};
    Id widget{};  // the Image, Text or RectTransform a widget property writes
    bool ok = false;
  };
  std::vector<Target> targets;  // one per curve
  std::vector<ClipValue> from;  // the pose a blend starts from, one per curve
};

// Bindings of one animated object, one per clip it has played.
class ClipPlayback {
 public:
  void Reset() { bindings_.clear(); }
  ClipBinding& Bind(const Object& root, const AnimClipRef& clip, const char* owner);
  // Writes the clip's pose at `elapsed` seconds since it started; with blend < 1 the
  // pose is mixed with the one captured by Capture.
  void Apply(ClipBinding& b, double elapsed, float blend);
  // Remembers the targets' current values, as the start of a blend.
  void Capture(ClipBinding& b);

 private:
  std::vector<ClipBinding> bindings_;
};

// Calls the handlers of every event of `clip` whose time lies in the span of one play
// from `from` to `to` seconds since the clip started: each event once per pass, with
// `inclusive` also one that sits exactly on `from` (the start of a state). Stops early
// and returns false when `stillCurrent` turns false (a handler switched the clip).
template <class StillCurrent>
bool FireClipEvents(const AnimationClip& clip, double from, double to, bool inclusive,
                    const std::vector<ClipEventHandler>& handlers, const char* owner,
                    StillCurrent stillCurrent);
void CallClipEvent(const std::vector<ClipEventHandler>& handlers, std::string_view name,
                   const char* owner);

template <class StillCurrent>
bool FireClipEvents(const AnimationClip& clip, double from, double to, bool inclusive,
                    const std::vector<ClipEventHandler>& handlers, const char* owner,
                    StillCurrent stillCurrent) {
  if (clip.events.empty() || to < from) return true;
  double len = clip.length;
  if (!(len > 0.0)) {
    // A clip without length plays through at once: its events fire on entry.
    if (!inclusive) return true;
    for (const ClipEvent& e : clip.events) {
      CallClipEvent(handlers, e.name, owner);
      if (!stillCurrent()) return false;
    }
    return true;
  }
  long first = clip.loop ? static_cast<long>(from / len) : 0;
  long last = clip.loop ? static_cast<long>(to / len) : 0;
  // A frame is at most a third of a second: this only guards against a tiny looping clip.
  if (last - first > 64) first = last - 64;
  for (long pass = first; pass <= last; ++pass)
    for (const ClipEvent& e : clip.events) {
      double at = (static_cast<double>(pass) + e.time) * len;
      if (at > to + 1e-9) break;
      if (at < from - 1e-9 || (!inclusive && at <= from + 1e-9)) continue;
      CallClipEvent(handlers, e.name, owner);
      if (!stillCurrent()) return false;
    }
  return true;
}

}  // namespace detail

}  // namespace eng
