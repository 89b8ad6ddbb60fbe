#pragma once
// One call per interface object for the scene set-up: each makes a child object with a
// RectTransform placed as asked and the widget on it. Under a template parent the new
// object is part of the template too.
#include <string>

#include "engine/ui/widgets.h"

namespace eng::ui {

// Where a rectangle sits in its parent: anchors as fractions of the parent, offsets of
// the lower-left and upper-right corners in canvas units.
struct Place {
  Vec2 anchorMin{0, 0}, anchorMax{1, 1};
  Vec2 offsetMin{0, 0}, offsetMax{0, 0};
  Vec2 pivot{0.5f, 0.5f};
};
// The whole parent, inset by margins.
Place Fill(float left = 0, float bottom = 0, float right = 0, float top = 0);
// A fixed size with its centre at `anchor` of the parent, moved by `offset`
// (Box({0.5f, 1}, {400, 100}, {0, -80}): 400 x 100, centred 80 units below the top edge).
Place Box(Vec2 anchor, Vec2 size, Vec2 offset = {});
// Anchors and corner offsets as given (a band along an edge, a stretched strip).
Place Span(Vec2 anchorMin, Vec2 anchorMax, Vec2 offsetMin = {}, Vec2 offsetMax = {});

void Apply(RectTransform& rt, const Place& place);

// A root canvas covering the screen. Tag it as the scene needs.
ObjectRef MakeCanvas(const std::string& name, Vec2 referenceResolution = {1080, 1920},
                     float matchWidthOrHeight = 0.5f, int sortingOrder = 0);
// A plain panel: an object with a rectangle, shown and hidden by activating it.
ObjectRef MakePanel(ObjectRef parent, const std::string& name, const Place& place);
// An image (a panel backdrop too): white sprite-less images draw as flat colour.
Ref<Image> MakeImage(ObjectRef parent, const std::string& name, const Place& place,
                     Color color = {1, 1, 1, 1}, SpriteRef sprite = {});
Ref<Text> MakeLabel(ObjectRef parent, const std::string& name, const Place& place,
                    const std::string& text, float fontSize = 36, Color color = {1, 1, 1, 1},
                    Text::Align alignment = Text::Align::Center);
// A button with its image (the targetGraphic) and, when the label is not empty, a child
// "Label" text filling it. Listeners:
//   button->onClick.push_back(Bind(menu, [](Menu& m) { m.Pause(); }));
Ref<Button> MakeButton(ObjectRef parent, const std::string& name, const Place& place,
                       const std::string& label = "", Color color = {1, 1, 1, 1},
                       SpriteRef sprite = {}, float fontSize = 40,
                       Color labelColor = {0.1f, 0.1f, 0.1f, 1});
// A bar. Display bars by default; pass interactable = true for one the player drags.
Ref<Slider> MakeSlider(ObjectRef parent, const std::string& name, const Place& place,
                       float minValue = 0, float maxValue = 1, float value = 0,
                       bool interactable = false);

}  // namespace eng::ui
