/*
 * Builds the menus' shared pieces from plain engine widgets, in the kit's colours and panel
 * sprite. Card stacks two images under one panel, and Label hands its arguments straight to
 * MakeLabel. LoadingPanel joins a shade, a caption, a bar and a percentage, and returns the parts
 * its caller has to update.
 */
#include "content/menus/kit.h"

#include "content/menus/menu_texts.h"
#include "game/core/asset_names.h"

namespace content::kit {

eng::ObjectRef Card(eng::ObjectRef parent, const std::string& name, const eng::ui::Place& place,
                    eng::Color face) {
  eng::ObjectRef card = eng::ui::MakePanel(parent, name, place);
  eng::ui::MakeImage(card, "Rim", eng::ui::Fill(), kGold, art::GetSprite(game::sprites::kPanel));
  // Made after the rim so it lies over it; the 12-unit inset leaves that much gold showing on each
  // side.
  eng::ui::MakeImage(card, "Face", eng::ui::Fill(12, 12, 12, 12), face,
                     art::GetSprite(game::sprites::kPanel));
  return card;
}

eng::Ref<eng::Text> Label(eng::ObjectRef parent, const std::string& name,
                          const eng::ui::Place& place, const std::string& text, float size,
                          eng::Color color, eng::Text::Align align) {
  return eng::ui::MakeLabel(parent, name, place, text, size, color, align);
}

LoadingParts LoadingPanel(eng::ObjectRef parent, const std::string& name) {
  using eng::ui::Box;
  LoadingParts p;
  p.panel = eng::ui::MakePanel(parent, name, eng::ui::Fill());
  eng::ui::MakeImage(p.panel, "LoadingShade", eng::ui::Fill(), kGreenDark);
  Label(p.panel, "LoadingCaption", Box({0.5f, 0.5f}, {900, 120}, {0, 140}), menu_texts::kLoading,
        64, kGoldLight);
  // Runs from 0 to 1 and starts at 0, to agree with the "0%" label below.
  p.slider = eng::ui::MakeSlider(p.panel, "slider", Box({0.5f, 0.5f}, {800, 44}), 0, 1, 0);
  p.slider->fillColor = kGold;
  p.label =
      Label(p.panel, "progressValue", Box({0.5f, 0.5f}, {600, 90}, {0, -100}), "0%", 56, kCream);
  return p;
}

}  // namespace content::kit
