/*
 * Builds the audio settings panel: three volume sliders over a column of buttons, all of them
 * bound to one SettingsAudio on the panel object. Volume makes each slider at its start value, and
 * the handlers are attached only after all three exist. The caller gets the panel back hidden and
 * decides when to show it.
 */
#include "content/menus/settings_panel.h"

#include "content/menus/kit.h"
#include "content/menus/menu_texts.h"
#include "game/scenes/settings_audio.h"

namespace content {

namespace {

using eng::ui::Box;
using game::SettingsAudio;
namespace T = menu_texts;

// Places a caption and, 70 below it, its slider, in rows 170 apart: row 0 has them at -270 and
// -340, row 2 at -610 and -680.
eng::Ref<eng::Slider> Volume(eng::ObjectRef card, const char* name, const char* caption, int row) {
  const float y = -270.f - 170.f * static_cast<float>(row);
  kit::Label(card, std::string(name) + "Caption", Box({0.5f, 1}, {720, 70}, {0, y}), caption, 44,
             kit::kCream, eng::Text::Align::Left);
  // Full until the panel shows what is saved.
  auto s = eng::ui::MakeSlider(card, name, Box({0.5f, 1}, {720, 48}, {0, y - 70}), 0, 1, 1, true);
  s->fillColor = kit::kGold;
  // The bar is just 48 high, so the area that takes a press is made larger. At 145 it still fits
  // the 170 between rows; a closer spacing could make neighbouring sliders' areas overlap.
  s->touchHeight = kit::kThumb;
  return s;
}

}  // namespace

eng::ObjectRef BuildSettingsPanel(eng::ObjectRef parent, const std::string& name,
                                  bool withDeleteData) {
  eng::ObjectRef panel = eng::ui::MakePanel(parent, name, eng::ui::Fill());
  // Hidden while it is built, so showing it (not building it) reads the saved volumes.
  panel->SetActive(false);
  auto& audio = panel->AddComponent<SettingsAudio>();
  eng::ui::MakeImage(panel, "SettingsShade", eng::ui::Fill(), kit::kDim);
  // The taller card makes room for one more button: the last one sits at -1150 with the delete
  // button and at -975 without it.
  const float height = withDeleteData ? 1260.f : 1110.f;
  eng::ObjectRef card =
      kit::Card(panel, "SettingsCard", Box({0.5f, 0.5f}, {880, height}), kit::kGreen);
  kit::Label(card, "SettingsTitle", Box({0.5f, 1}, {760, 130}, {0, -110}), T::kSettings, 80,
             kit::kGoldLight);
  audio.masterSlider = Volume(card, "masterSlider", T::kMaster, 0);
  audio.musicSlider = Volume(card, "musicSlider", T::kMusic, 1);
  audio.masterSFXSlider = Volume(card, "masterSFXSlider", T::kEffects, 2);
  // Handlers after the start values: building the panel writes nothing.
  audio.masterSlider->onValueChanged.push_back(
      eng::BindFloat(audio, [](SettingsAudio& a, float v) { a.MasterVolumeChangeValue(v); }));
  audio.musicSlider->onValueChanged.push_back(
      eng::BindFloat(audio, [](SettingsAudio& a, float v) { a.MusicVolumeChangeValue(v); }));
  audio.masterSFXSlider->onValueChanged.push_back(
      eng::BindFloat(audio, [](SettingsAudio& a, float v) { a.MasterSFXVolumeChangeValue(v); }));
  // One handler serves all three sliders, since EndDrag is not told which of them was let go.
  for (auto* s : {&audio.masterSlider, &audio.musicSlider, &audio.masterSFXSlider})
    (*s)->onEndDrag.push_back(eng::Bind(audio, [](SettingsAudio& a) { a.EndDrag(); }));

  // Counts only the buttons really made, so no gap is left when the delete button is missing:
  // Close lands in row 2 with it and in row 1 without.
  int row = 0;
  kit::Button(card, "BtnResetMusic", kit::Row(row++, -800, kit::kThumb, 600), T::kResetMusic, audio,
              [](SettingsAudio& a) { a.ResetMusic(); });
  if (withDeleteData)
    kit::Button(
        card, "BtnDeleteData", kit::Row(row++, -800, kit::kThumb, 600), T::kDeleteData, audio,
        [](SettingsAudio& a) { a.DeleteData(); }, kit::kRed, 52, kit::kCream);
  kit::Button(
      card, "BtnCloseSettings", kit::Row(row, -800, kit::kThumb, 600), T::kClose, audio,
      [](SettingsAudio& a) { a.Close(); }, kit::kCream);
  return panel;
}

}  // namespace content
