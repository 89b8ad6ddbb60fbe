// Widgets: canvas scaling and layout, sliders and buttons, and routing pointer
// input to what it lands on.
#include "engine/ui/widgets.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio.h"

namespace eng {

SpriteRef FindSprite(const std::vector<SpriteRef>& list, const std::string& name) {
  for (const SpriteRef& s : list)
    if (s && s->name == name) return s;
  return {};
}

SpriteRef MakeSpriteLater(std::string name, int width, int height,
                          std::function<std::vector<uint8_t>()> make) {
  auto s = std::make_shared<Sprite>();
  s->name = std::move(name);
  s->width = std::max(width, 0);
  s->height = std::max(height, 0);
  // See-through if the drawing fails.
  s->making =
      FillLater(s, &Sprite::rgba, static_cast<size_t>(s->width) * s->height * 4, std::move(make));
  return s;
}

// ---------------------------------------------------------------- layout

float Canvas::ScaleFactor(Vec2 screen) const {
  // A minimised window or an unset reference would give zero or NaN sizes everywhere.
  if (!(screen.x > 0 && screen.y > 0 && referenceResolution.x > 0 && referenceResolution.y > 0))
    return 1.f;
  // Blending the logarithms keeps a screen twice as wide and half as tall at scale 1.
  float lw = std::log2(screen.x / referenceResolution.x);
  float lh = std::log2(screen.y / referenceResolution.y);
  float m = Clamp01(matchWidthOrHeight);
  float scale = std::exp2(lw + (lh - lw) * m);
  return fitWidth ? std::min(scale, screen.x / referenceResolution.x) : scale;
}

void Canvas::Awake() { UiSystem::Get().Register(*this); }

namespace {

Rect WholeScreen(Vec2 screen) { return {0, 0, screen.x, screen.y}; }

Rect Place(const RectTransform& rt, Rect p, float s) {
  float x0 = p.x + rt.anchorMin.x * p.w + rt.offsetMin.x * s;
  float y0 = p.y + rt.anchorMin.y * p.h + rt.offsetMin.y * s;
  float x1 = p.x + rt.anchorMax.x * p.w + rt.offsetMax.x * s;
  float y1 = p.y + rt.anchorMax.y * p.h + rt.offsetMax.y * s;
  return {x0, y0, x1 - x0, y1 - y0};
}

float ScaleAbove(const Object& o, Vec2 screen) {
  for (const Object* a = &o; a; a = a->parent().get())
    if (auto c = a->GetComponent<Canvas>()) return c->ScaleFactor(screen);
  return 1.f;
}

bool HasRect(const Object* o) { return o && o->GetComponent<RectTransform>(); }

// One step of the layout: the object's rectangle from its parent's, so a walk down the
// tree does each object once.
Rect KeepSafe(Rect r, Vec2 screen) {
  SafeInsets in = Engine::Current().input.safeInsets();
  float x0 = std::max(r.x, in.left), y0 = std::max(r.y, in.bottom);
  float x1 = std::min(r.x + r.w, screen.x - in.right), y1 = std::min(r.y + r.h, screen.y - in.top);
  // Insets wider than the screen leave an empty rectangle at the edge, not a negative one.
  return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

Rect Layout(const Object& o, const Object* parent, Rect parentRect, float scale, Vec2 screen) {
  auto rt = o.GetComponent<RectTransform>();
  Rect r = WholeScreen(screen);
  if (rt && !(o.GetComponent<Canvas>() && !HasRect(parent))) r = Place(*rt, parentRect, scale);
  if (auto safe = o.GetComponent<SafeArea>(); safe && safe->enabled()) r = KeepSafe(r, screen);
  return r;
}

}  // namespace

Rect ScreenRectOf(const Object& o, Vec2 screen) {
  Object* parent = o.parent().get();
  Rect parentRect = parent ? ScreenRectOf(*parent, screen) : WholeScreen(screen);
  return Layout(o, parent, parentRect, ScaleAbove(o, screen), screen);
}

void RectTransform::SetSizeAround(Vec2 anchor, Vec2 size) {
  anchorMin = anchorMax = anchor;
  offsetMin = {-size.x * pivot.x, -size.y * pivot.y};
  offsetMax = {size.x * (1 - pivot.x), size.y * (1 - pivot.y)};
}

Rect RectTransform::ScreenRect(Vec2 screen) const {
  Object* o = gameObject().get();
  if (!o) return Place(*this, WholeScreen(screen), 1.f);
  return ScreenRectOf(*o, screen);
}

// ---------------------------------------------------------------- slider and button

namespace {

// The listener's own target takes the blame for what goes wrong inside it; a target that
// is gone is logged against the widget that holds the listener.
template <class F>
void CallOn(const Ref<Component>& target, Id widget, const char* hook, F&& f) {
  Component* t = target.get();
  if (!t) {
    if (Component* w = LookupComponent(widget))
      LogCallbackError(*w, hook,
                       "a listener's target is unset or was removed; bind it to a live component");
    return;
  }
  Engine::Current().Invoke(*t, hook, std::forward<F>(f));
}

}  // namespace

void Slider::set_minValue(float v) {
  if (std::isnan(v)) return;
  min_ = v;
  Apply(value_);
}

void Slider::set_maxValue(float v) {
  if (std::isnan(v)) return;
  max_ = v;
  Apply(value_);
}

void Slider::set_value(float v) { Apply(v); }

void Slider::SetValueWithoutNotify(float v) { value_ = Clamped(v); }

float Slider::Clamped(float v) const {
  // Clamped as min first, then max: an inverted range (min above max) settles on one end
  // without undefined behaviour. NaN reads as the minimum.
  if (std::isnan(v) || v < min_) return min_;
  return v > max_ ? max_ : v;
}

void Slider::Apply(float v) {
  v = Clamped(v);
  if (v == value_) return;
  value_ = v;
  if (notifying_) {
    // A listener moved the slider: delivered once the current round is over, so a
    // listener never re-enters itself.
    changedAgain_ = true;
    return;
  }
  Id self = id();
  notifying_ = true;
  for (int round = 0; round < 8; ++round) {
    changedAgain_ = false;
    float sent = value_;
    std::vector<FloatListener> listeners = onValueChanged;
    for (const FloatListener& l : listeners) {
      CallOn(l.target, self, "onValueChanged", [&](Component& c) { l.call(c, sent); });
      if (!LookupComponent(self)) return;  // removed at once by a listener
    }
    if (!changedAgain_ || value_ == sent) break;
  }
  notifying_ = false;
}

void Slider::EndDrag() {
  Id self = id();
  std::vector<Listener> listeners = onEndDrag;
  for (const Listener& l : listeners)
    CallOn(l.target, self, "onEndDrag", [&](Component& c) { l.call(c); });
}

void Button::Click() {
  Id self = id();
  std::vector<Listener> listeners = onClick;  // a listener may add listeners
  for (const Listener& l : listeners)
    CallOn(l.target, self, "onClick", [&](Component& c) { l.call(c); });
}

// ---------------------------------------------------------------- routing

UiSystem& UiSystem::Get() {
  Engine& e = Engine::Current();
  if (UiSystem* s = e.GetService<UiSystem>()) return *s;
  return e.AddService<UiSystem>();
}

void UiSystem::Register(const Canvas& c) {
  std::erase_if(canvases_, [](const auto& e) { return !e.first; });
  canvases_.emplace_back(Ref<Canvas>(&c), nextCanvas_++);
}

std::vector<UiSystem::DrawItem> UiSystem::DrawList(Vec2 screen) const {
  struct Root {
    const Canvas* canvas;
    uint64_t order;
  };
  std::vector<Root> roots;
  for (const auto& [ref, order] : canvases_) {
    const Canvas* c = ref.get();
    if (!c || !c->isActiveAndEnabled()) continue;
    // A canvas inside another is drawn in its place in the outer one's walk.
    const Object& o = c->object();
    bool nested = false;
    for (const Object* a = o.parent().get(); a && !nested; a = a->parent().get())
      nested = static_cast<bool>(a->GetComponent<Canvas>());
    if (!nested) roots.push_back({c, order});
  }
  std::stable_sort(roots.begin(), roots.end(), [](const Root& a, const Root& b) {
    if (a.canvas->sortingOrder != b.canvas->sortingOrder)
      return a.canvas->sortingOrder < b.canvas->sortingOrder;
    return a.order < b.order;
  });

  std::vector<DrawItem> out;
  auto walk = [&](auto& self, const Object& o, const Object* parent, Rect parentRect,
                  float scale) -> void {
    if (!o.activeInHierarchy()) return;
    if (auto c = o.GetComponent<Canvas>(); c && c->enabled()) scale = c->ScaleFactor(screen);
    Rect r = Layout(o, parent, parentRect, scale, screen);
    out.push_back({o.ref(), r, scale});
    for (Id ch : o.children())
      if (const Object* k = LookupObject(ch)) self(self, *k, &o, r, scale);
  };
  for (const Root& root : roots) {
    const Object& o = root.canvas->object();
    const Object* parent = o.parent().get();
    Rect parentRect = parent ? ScreenRectOf(*parent, screen) : WholeScreen(screen);
    walk(walk, o, parent, parentRect, 1.f);
  }
  return out;
}

Rect UiSystem::TouchArea(const DrawItem& item) {
  Rect r = item.rect;
  const auto s = item.object->GetComponent<Slider>();
  const float h = s ? s->touchHeight * item.scale : 0;
  if (h > r.h) {
    r.y -= (h - r.h) * 0.5f;
    r.h = h;
  }
  return r;
}

UiSystem::Hit UiSystem::HitTest(Vec2 p) const {
  Hit hit;
  for (const DrawItem& item : DrawList(Engine::Current().input.screenSize())) {
    if (!TouchArea(item).Contains(p)) continue;
    const Object& o = *item.object.get();
    if (auto b = o.GetComponent<Button>(); b && b->enabled()) {
      hit = {b, {}, true};
    } else if (auto s = o.GetComponent<Slider>(); s && s->enabled() && s->interactable) {
      hit = {{}, s, true};
    } else if (auto img = o.GetComponent<Image>(); img && img->enabled() && img->raycastTarget) {
      hit = {{}, {}, true};
    }
  }
  return hit;
}

Ref<Button> UiSystem::ButtonAt(Vec2 screenPoint) const {
  Ref<Button> b = HitTest(screenPoint).button;
  Button* btn = b.get();
  return btn && btn->interactable ? b : Ref<Button>();
}

void UiSystem::DragTo(Vec2 p) {
  Slider* s = drag_.get();
  if (!s || !s->interactable || !s->isActiveAndEnabled()) {
    drag_ = {};
    return;
  }
  Rect r = ScreenRectOf(s->object(), Engine::Current().input.screenSize());
  if (!(r.w > 0)) return;
  float t = Clamp01((p.x - r.x) / r.w);
  s->set_value(s->minValue() + t * (s->maxValue() - s->minValue()));
}

void UiSystem::ReleasePress() {
  if (Button* b = pressed_.get()) b->pressed_ = false;
  pressed_ = {};
  drag_ = {};
}

void UiSystem::AfterInput() {
  const Input& in = Engine::Current().input;
  if (!in.pointerDown() && !in.pointerHeld() && !in.pointerUp()) overUi_ = false;
  Vec2 p = in.pointerPosition();

  if (in.pointerDown()) {
    ReleasePress();
    Hit hit = HitTest(p);
    overUi_ = hit.any;
    if (Button* b = hit.button.get(); b && b->interactable) {
      pressed_ = hit.button;
      b->pressed_ = true;
    }
    drag_ = hit.slider;
  }
  if (drag_ && (in.pointerHeld() || in.pointerUp())) DragTo(p);

  if (in.pointerUp()) {
    if (Slider* s = drag_.get()) s->EndDrag();
    Ref<Button> pressed = pressed_;
    ReleasePress();
    // Checked again at the release: a button that went grey or inactive meanwhile, or a
    // release over something else, is no click.
    if (pressed && ButtonAt(p) == pressed) {
      if (clickSound) AudioMixer::Get().PlayEffect(clickSound, clickVolume);
      pressed->Click();
    }
  }
}

void UiSystem::BeforeSceneUnload() {
  ReleasePress();
  overUi_ = false;
}

}  // namespace eng
