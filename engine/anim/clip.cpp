// Clips: curves sampled at a time, events, and the playback that binds a clip to the
// objects it poses, keeps their rest values and blends onto them.
#include "engine/anim/clip.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/widgets.h"

namespace eng {

// The early returns put time strictly between the first and last key, so the search finds a key
// with one before it. This relies on keys being in time order. With keys 0 s = 30 and 0.3 s = -30,
// time 0.15 gives t = 0.5 and the value 0.
ClipValue ClipCurve::Sample(float time) const {
  if (keys.empty()) return {};
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  // Finds the first key strictly later than time, so a key whose time is hit exactly becomes a,
  // and a stepped value switches right on its own time.
  auto next = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const ClipKey& k) { return t < k.time; });
  const ClipKey& b = *next;
  const ClipKey& a = *(next - 1);
  // Active holds the earlier key even when it was added with Key rather than Step, since a
  // half-way value has no meaning for it.
  if (a.stepped || property == ClipProperty::Active) return a.value;
  float span = b.time - a.time;
  float t = span > 0.f ? (time - a.time) / span : 1.f;
  ClipValue out;
  if (property == ClipProperty::LocalRotation) {
    Quat q = Lerp(Quat{a.value.v[0], a.value.v[1], a.value.v[2], a.value.v[3]},
                  Quat{b.value.v[0], b.value.v[1], b.value.v[2], b.value.v[3]}, t);
    return ClipValue(q);
  }
  for (int i = 0; i < 4; ++i) out.v[i] = a.value.v[i] + (b.value.v[i] - a.value.v[i]) * t;
  return out;
}

// The reference points into the curves vector, so add the keys before calling Curve again: a later
// call may move the storage. Nothing looks for an existing curve, so the same path and property
// twice makes two curves, and the later one is written last.
ClipCurve& AnimationClip::Curve(std::string path, ClipProperty property) {
  curves.push_back({std::move(path), property, {}});
  return curves.back();
}

// An event goes after those with an equal time, so events at the same moment fire in the order
// they were added. FireClipEvents stops a pass at the first event beyond its span and depends on
// this order.
void AnimationClip::AddEvent(float normalizedTime, std::string eventName) {
  ClipEvent e{normalizedTime, std::move(eventName)};
  auto at = std::upper_bound(events.begin(), events.end(), e.time,
                             [](float t, const ClipEvent& x) { return t < x.time; });
  events.insert(at, std::move(e));
}

// With length 0.6, an elapsed time of 1.5 gives 0.3 when looping and 0.6 when not. A looping clip
// at exactly 0.6 is back at 0. The wrap is done in double, so a long run loses no precision before
// the result is narrowed.
float AnimationClip::LocalTime(double elapsed) const {
  if (!(length > 0.f) || elapsed <= 0.0) return 0.f;
  if (!loop) return static_cast<float>(std::min(elapsed, static_cast<double>(length)));
  return static_cast<float>(std::fmod(elapsed, static_cast<double>(length)));
}

namespace detail {

namespace {

bool IsWidgetProperty(ClipProperty p) {
  return p == ClipProperty::Color || p == ClipProperty::Alpha ||
         p == ClipProperty::AnchoredPosition || p == ClipProperty::SizeDelta;
}

// The object at a path of child names ("Legs/FrontLeft") below root; "" is root.
Object* Resolve(const Object& root, std::string_view path) {
  Engine& e = Engine::Current();
  const Object* at = &root;
  while (!path.empty()) {
    size_t cut = path.find('/');
    std::string_view part = path.substr(0, cut);
    path = cut == std::string_view::npos ? std::string_view{} : path.substr(cut + 1);
    // Empty parts are skipped, so a leading, trailing or doubled slash changes nothing.
    if (part.empty()) continue;
    const Object* next = nullptr;
    // Among siblings with the same name the first in child order wins.
    for (Id child : at->children()) {
      const Object* o = e.LookupObject(child);
      if (o && o->name == part) {
        next = o;
        break;
      }
    }
    if (!next) return nullptr;
    at = next;
  }
  return const_cast<Object*>(at);
}

// An object with both an Image and a Text gives the Image. A null id tells Bind that the curve has
// nothing to write to.
Id WidgetOf(const Object& o, ClipProperty p) {
  if (p == ClipProperty::AnchoredPosition || p == ClipProperty::SizeDelta) {
    if (auto r = o.GetComponent<RectTransform>()) return r->id();
    return {};
  }
  if (auto img = o.GetComponent<Image>()) return img->id();
  if (auto txt = o.GetComponent<Text>()) return txt->id();
  return {};
}

// A null component gives null here too, so Read and Write need no check of their own.
Color* ColorOf(Component* c) {
  if (auto* img = dynamic_cast<Image*>(c)) return &img->color;
  if (auto* txt = dynamic_cast<Text*>(c)) return &txt->color;
  return nullptr;
}

// The pivot's offset from the anchors: offsetMin (10, 0), size (100, 20) and pivot (0.5, 0.5) give
// (60, 10).
Vec2 AnchoredPosition(const RectTransform& r) {
  Vec2 size = r.sizeDelta();
  return r.offsetMin + Vec2{size.x * r.pivot.x, size.y * r.pivot.y};
}

// The inverse of AnchoredPosition. Placing (60, 10) with size (200, 20) and a centred pivot sets
// offsetMin to (-40, 0) and offsetMax to (160, 20), so the rectangle grows evenly around its
// pivot.
void Place(RectTransform& r, Vec2 anchored, Vec2 size) {
  r.offsetMin = anchored - Vec2{size.x * r.pivot.x, size.y * r.pivot.y};
  r.offsetMax = r.offsetMin + size;
}

Quat AsQuat(const ClipValue& v) { return Quat{v.v[0], v.v[1], v.v[2], v.v[3]}; }

ClipValue Read(const Object& o, Component* widget, ClipProperty p) {
  switch (p) {
    case ClipProperty::LocalPosition:
      return ClipValue(o.localPosition());
    case ClipProperty::LocalEuler:
    case ClipProperty::LocalRotation:
      // Rotations blend as quaternions, whatever the curve is keyed in.
      return ClipValue(o.localRotation());
    case ClipProperty::LocalScale:
      return ClipValue(o.localScale());
    case ClipProperty::Active:
      return ClipValue(o.activeSelf() ? 1.f : 0.f);
    case ClipProperty::Color:
    case ClipProperty::Alpha:
      if (Color* c = ColorOf(widget)) return ClipValue(*c);
      return {};
    case ClipProperty::AnchoredPosition:
    case ClipProperty::SizeDelta:
      if (auto* r = dynamic_cast<RectTransform*>(widget)) {
        Vec2 v = p == ClipProperty::SizeDelta ? r->sizeDelta() : AnchoredPosition(*r);
        return ClipValue(v.x, v.y);
      }
      return {};
  }
  return {};
}

// The weight w is the share of the new value. LocalEuler must not come here while blending: its
// captured value is a quaternion and its sampled one is in degrees, so Apply handles it first.
ClipValue Mix(ClipProperty p, const ClipValue& from, const ClipValue& to, float w) {
  if (w >= 1.f) return to;
  if (p == ClipProperty::LocalRotation) return ClipValue(Lerp(AsQuat(from), AsQuat(to), w));
  ClipValue out;
  for (int i = 0; i < 4; ++i) out.v[i] = from.v[i] + (to.v[i] - from.v[i]) * w;
  return out;
}

void Write(Object& o, Component* widget, ClipProperty p, const ClipValue& v) {
  switch (p) {
    case ClipProperty::LocalPosition:
      o.SetLocalPosition({v.v[0], v.v[1], v.v[2]});
      return;
    case ClipProperty::LocalEuler:
      o.SetLocalRotation(Quat::Euler(v.v[0], v.v[1], v.v[2]));
      return;
    case ClipProperty::LocalRotation:
      o.SetLocalRotation(AsQuat(v));
      return;
    case ClipProperty::LocalScale:
      o.SetLocalScale({v.v[0], v.v[1], v.v[2]});
      return;
    case ClipProperty::Active: {
      bool on = v.v[0] > 0.5f;
      // SetActive is called on a change only, not on each frame that repeats the same value.
      if (o.activeSelf() != on) o.SetActive(on);
      return;
    }
    case ClipProperty::Color:
      if (Color* c = ColorOf(widget)) *c = Color{v.v[0], v.v[1], v.v[2], v.v[3]};
      return;
    case ClipProperty::Alpha:
      if (Color* c = ColorOf(widget)) c->a = v.v[0];
      return;
    case ClipProperty::AnchoredPosition:
      if (auto* r = dynamic_cast<RectTransform*>(widget))
        Place(*r, {v.v[0], v.v[1]}, r->sizeDelta());
      return;
    case ClipProperty::SizeDelta:
      if (auto* r = dynamic_cast<RectTransform*>(widget))
        Place(*r, AnchoredPosition(*r), {v.v[0], v.v[1]});
      return;
  }
}

}  // namespace

// Bindings are matched by clip pointer, not by name. The returned reference points into bindings_,
// so finish with it before binding another clip, which may move the storage.
ClipBinding& ClipPlayback::Bind(const Object& root, const AnimClipRef& clip, const char* owner) {
  ClipBinding* found = nullptr;
  for (ClipBinding& b : bindings_)
    if (b.clip == clip) found = &b;
  // A clip given more curves after it first played is bound again, the new ones included.
  if (found && found->targets.size() == clip->curves.size()) return *found;
  ClipBinding& b = found ? *found : bindings_.emplace_back();
  // Targets already resolved keep their ids and captured values. If a clip grew from 3 curves to
  // 5, just indices 3 and 4 are looked up. A path that failed earlier is not tried again until
  // Reset.
  const size_t known = found ? b.targets.size() : 0;
  // Holding the clip keeps it alive, so its address cannot be reused by another clip and matched
  // by mistake.
  b.clip = clip;
  b.targets.resize(clip->curves.size());
  b.from.resize(clip->curves.size());
  for (size_t i = known; i < clip->curves.size(); ++i) {
    const ClipCurve& c = clip->curves[i];
    ClipBinding::Target& t = b.targets[i];
    t = {};
    Object* o = Resolve(root, c.path);
    if (o) {
      t.object = o->id();
      if (IsWidgetProperty(c.property)) t.widget = WidgetOf(*o, c.property);
      t.ok = !IsWidgetProperty(c.property) || !t.widget.IsNull();
    }
    if (!t.ok)
      LOG_WARN(owner, " on '", root.name, "': clip '", clip->name, "' animates '", c.path,
               o ? "', which has no widget for that property" : "', which is not below it",
               "; fix the path or the object tree - that curve is skipped");
  }
  return b;
}

// Call it after Bind, which sizes the arrays to the curves, and before the new clip's first Apply,
// which overwrites the pose to be remembered.
void ClipPlayback::Capture(ClipBinding& b) {
  Engine& e = Engine::Current();
  const auto& curves = b.clip->curves;
  for (size_t i = 0; i < curves.size(); ++i) {
    const ClipBinding::Target& t = b.targets[i];
    if (!t.ok) continue;
    if (Object* o = e.LookupObject(t.object))
      b.from[i] = Read(*o, e.LookupComponent(t.widget), curves[i].property);
  }
}

// At blend 0 the captured pose shows, at 1 the clip's alone. Curves are written in list order, so
// where two set the same property the later one wins.
void ClipPlayback::Apply(ClipBinding& b, double elapsed, float blend) {
  Engine& e = Engine::Current();
  const AnimationClip& clip = *b.clip;
  float local = clip.LocalTime(elapsed);
  for (size_t i = 0; i < clip.curves.size(); ++i) {
    const ClipBinding::Target& t = b.targets[i];
    if (!t.ok) continue;
    Object* o = e.LookupObject(t.object);
    if (!o) continue;  // removed since: nothing to pose
    Component* widget = t.widget.IsNull() ? nullptr : e.LookupComponent(t.widget);
    const ClipCurve& c = clip.curves[i];
    ClipValue v = c.Sample(local);
    // Active skips the blend and takes the clip's value at once.
    if (blend < 1.f && c.property != ClipProperty::Active) {
      if (c.property == ClipProperty::LocalEuler) {
        // Blend in rotation space: Euler angles read back from a pose wrap to [0, 360).
        o->SetLocalRotation(Lerp(AsQuat(b.from[i]), Quat::Euler(v.v[0], v.v[1], v.v[2]), blend));
        continue;
      }
      v = Mix(c.property, b.from[i], v, blend);
    }
    Write(*o, widget, c.property, v);
  }
}

void CallClipEvent(const std::vector<ClipEventHandler>& handlers, std::string_view name,
                   const char* owner) {
  // Set before the target is checked, so an event whose handler has lost its target logs the error
  // but not the "no handler" line as well.
  bool heard = false;
  // Each handler with a matching name runs, in list order. The loop walks the caller's own list,
  // so a handler must not add to it or remove from it while it runs.
  for (const ClipEventHandler& h : handlers) {
    if (h.event != name) continue;
    heard = true;
    Component* c = h.target.get();
    if (!c) {
      LOG_ERROR(owner, ": the handler of clip event '", name,
                "' points at a removed component; point it at a live one");
      continue;
    }
    Engine::Current().Invoke(*c, "clip event", [&](Component& target) { h.call(target); });
  }
  if (!heard) LOG_DEBUG(owner, ": clip event '", name, "' has no handler");
}

}  // namespace detail

}  // namespace eng
