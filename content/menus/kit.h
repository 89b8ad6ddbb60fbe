#pragma once
// The interface kit the menus share: temple colours, lacquered cards, buttons bound to
// a component's operation, labels.
#include <string>

#include "content/art/library.h"
#include "engine/ui/build.h"
#include "game/core/asset_names.h"

namespace content::kit {

// Gold leaf, lacquer red, banyan green, palm-leaf cream.
inline const eng::Color kGold = eng::Color::RGBA8(232, 178, 48);
inline const eng::Color kGoldLight = eng::Color::RGBA8(252, 222, 128);
inline const eng::Color kRed = eng::Color::RGBA8(168, 30, 28);
inline const eng::Color kRedDark = eng::Color::RGBA8(104, 16, 18);
inline const eng::Color kGreen = eng::Color::RGBA8(22, 96, 58);
inline const eng::Color kGreenDark = eng::Color::RGBA8(10, 54, 34);
inline const eng::Color kCream = eng::Color::RGBA8(255, 244, 218);
inline const eng::Color kInk = eng::Color::RGBA8(48, 24, 10);
inline const eng::Color kDim = eng::Color(0.f, 0.f, 0.f, 0.62f);

// What a thumb needs, 48 CSS pixels on a 360 x 800 phone, in the units of a 1080 x 1920
// canvas (a third of a CSS pixel each when it is fitted to the width, a little more when
// it blends width and height): the height of a button, or of the area a slider takes a
// press in.
inline constexpr float kThumb = 145;

// A framed card: gold rim, then the face colour, so panels read as lacquered boards.
// Its children keep "Panel" out of their names: only real panels carry it.
eng::ObjectRef Card(eng::ObjectRef parent, const std::string& name, const eng::ui::Place& place,
                    eng::Color face);

eng::Ref<eng::Text> Label(eng::ObjectRef parent, const std::string& name,
                          const eng::ui::Place& place, const std::string& text, float size,
                          eng::Color color, eng::Text::Align align = eng::Text::Align::Center);

// A gold button calling op(target) when clicked.
template <class T, class F>
eng::Ref<eng::Button> Button(eng::ObjectRef parent, const std::string& name,
                             const eng::ui::Place& place, const std::string& label, const T& target,
                             F op, eng::Color color = kGold, float fontSize = 52,
                             eng::Color labelColor = kInk) {
  auto b = eng::ui::MakeButton(parent, name, place, label, color,
                               art::GetSprite(game::sprites::kButton), fontSize, labelColor);
  b->onClick.push_back(eng::Bind(target, op));
  return b;
}

// A column of buttons from the top of a card down.
inline eng::ui::Place Row(int i, float top = -300, float height = kThumb, float width = 560) {
  return eng::ui::Box({0.5f, 1.f}, {width, height},
                      {0.f, top - static_cast<float>(i) * (height + 30)});
}

// A loading panel: a dark screen, a caption, the bar and the percentage label.
struct LoadingParts {
  eng::ObjectRef panel;
  eng::Ref<eng::Slider> slider;
  eng::Ref<eng::Text> label;
};
LoadingParts LoadingPanel(eng::ObjectRef parent, const std::string& name);

}  // namespace content::kit
