// The set-up helpers that make interface objects, one call each.
#include "engine/ui/build.h"

#include <algorithm>

namespace eng::ui {

// Turns a placement and a few set-up values into ready interface objects. The Place functions only
// compute anchors and corner offsets, and nothing changes until Apply writes them to a
// RectTransform. Every Make function gets its object through Child, directly or by way of
// MakeImage, so the rectangle is there and placed before the widget is added.
Place Fill(float left, float bottom, float right, float top) {
  // Right and top are negated because offsetMax moves the upper-right corner: a right margin of 30
  // becomes -30, which pulls that edge inward.
  return Place{{0, 0}, {1, 1}, {left, bottom}, {-right, -top}};
}

Place Box(Vec2 anchor, Vec2 size, Vec2 offset) {
  Vec2 half = size * 0.5f;
  // Both anchors are the same point, so the size does not stretch with the parent. Size {400, 100}
  // with offset {0, -80} gives corners {-200, -130} and {200, -30}.
  return Place{anchor, anchor, offset - half, offset + half};
}

Place Span(Vec2 anchorMin, Vec2 anchorMax, Vec2 offsetMin, Vec2 offsetMax) {
  return Place{anchorMin, anchorMax, offsetMin, offsetMax};
}

void Apply(RectTransform& rt, const Place& place) {
  rt.anchorMin = place.anchorMin;
  rt.anchorMax = place.anchorMax;
  rt.offsetMin = place.offsetMin;
  rt.offsetMax = place.offsetMax;
  rt.pivot = place.pivot;
}

namespace {

ObjectRef Child(ObjectRef parent, const std::string& name, const Place& place) {
  Engine& e = Engine::Current();
  Object* p = parent.get();
  // An empty parent takes the NewObject branch, which is how MakeCanvas gets its root.
  ObjectRef o = p && p->isPrototype() ? e.NewPrototype(name, parent) : e.NewObject(name, parent);
  Apply(o->AddComponent<RectTransform>(), place);
  return o;
}

}  // namespace

ObjectRef MakeCanvas(const std::string& name, Vec2 referenceResolution, float matchWidthOrHeight,
                     int sortingOrder) {
  ObjectRef o = Child({}, name, Fill());
  auto& c = o->AddComponent<Canvas>();
  c.referenceResolution = referenceResolution;
  c.matchWidthOrHeight = matchWidthOrHeight;
  c.sortingOrder = sortingOrder;
  return o;
}

ObjectRef MakePanel(ObjectRef parent, const std::string& name, const Place& place) {
  return Child(parent, name, place);
}

Ref<Image> MakeImage(ObjectRef parent, const std::string& name, const Place& place, Color color,
                     SpriteRef sprite) {
  ObjectRef o = Child(parent, name, place);
  auto& img = o->AddComponent<Image>();
  img.color = color;
  img.sprite = std::move(sprite);
  return Ref<Image>(&img);
}

Ref<Text> MakeLabel(ObjectRef parent, const std::string& name, const Place& place,
                    const std::string& text, float fontSize, Color color, Text::Align alignment) {
  ObjectRef o = Child(parent, name, place);
  auto& t = o->AddComponent<Text>();
  t.text = text;
  t.fontSize = fontSize;
  t.color = color;
  t.alignment = alignment;
  return Ref<Text>(&t);
}

Ref<Button> MakeButton(ObjectRef parent, const std::string& name, const Place& place,
                       const std::string& label, Color color, SpriteRef sprite, float fontSize,
                       Color labelColor) {
  Ref<Image> img = MakeImage(parent, name, place, color, std::move(sprite));
  ObjectRef o = img->gameObject();
  auto& b = o->AddComponent<Button>();
  b.targetGraphic = img;
  // The button's own object is the parent, so a label under a template joins the template too.
  if (!label.empty()) MakeLabel(o, "Label", Fill(), label, fontSize, labelColor);
  return Ref<Button>(&b);
}

Ref<Slider> MakeSlider(ObjectRef parent, const std::string& name, const Place& place,
                       float minValue, float maxValue, float value, bool interactable) {
  ObjectRef o = Child(parent, name, place);
  auto& s = o->AddComponent<Slider>();
  // Range first, so the value is clamped into the range asked for, not the default one.
  s.set_maxValue(std::max(maxValue, s.maxValue()));
  s.set_minValue(minValue);
  // Lowers the maximum if the first call kept a larger one. Asked for -5 to -2 with a maximum of
  // 1, the steps are 1, then minimum -5, then maximum -2.
  s.set_maxValue(maxValue);
  s.set_value(value);
  s.interactable = interactable;
  return Ref<Slider>(&s);
}

}  // namespace eng::ui
