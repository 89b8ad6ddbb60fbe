// Build index 4: what the game is and what it is made with, rolling up over the street
// at dusk; then the way home.
#include <memory>
#include <string>

#include "content/hud/run_feedback_content.h"
#include "content/menus/kit.h"
#include "content/menus/menu_scenes.h"
#include "content/menus/menu_texts.h"
#include "content/menus/prepare.h"
#include "content/menus/story_clips.h"
#include "content/menus/village.h"
#include "engine/anim/animator.h"
#include "game/core/asset_names.h"
#include "game/core/tags.h"
#include "game/scenes/credit.h"

namespace content {

namespace {

using eng::ObjectRef;
using eng::ui::Box;
using eng::ui::Fill;
namespace T = menu_texts;

constexpr float kLine = 96;  // canvas units between the roll's lines

}  // namespace

// Returns a description, and the scene's objects are made only when build is called. The lambda
// captures nothing, so it stays valid after this function has returned.
eng::SceneDef CreditsScene() {
  eng::SceneDef def;
  def.name = "Credits";
  def.prepare = PrepareSteps({{"ground", "road", "penjor", "split_gate", "shrine", "tree"},
                              {"panel", "button"},
                              {game::clips::kMusicMenu}});
  def.build = [] {
    VillageDesign village;
    village.sky = eng::Color::RGBA8(214, 132, 96);
    BuildVillage(village);
    // The camera gets the village's own sky colour, so changing village.sky changes both together.
    BuildSceneCamera({0, 2.2f, -6}, {8, 0, 0}, village.sky);

    ObjectRef canvas = eng::ui::MakeCanvas("Canvas", {1080, 1920}, 0.5f, 0);
    canvas->tag = game::tags::kCanvas;
    auto& credit = canvas->AddComponent<game::Credit>();

    ObjectRef panel = eng::ui::MakePanel(canvas, "creditPanel", Fill());
    credit.creditPanel = panel;
    eng::ui::MakeImage(panel, "CreditShade", Fill(), eng::Color(0.05f, 0.02f, 0.02f, 0.55f));
    // Anchored to the bottom edge, with line n placed 96 * n below the roll's centre. The later
    // lines therefore start off screen and come into view as the roll rises.
    ObjectRef roll = eng::ui::MakePanel(panel, "Roll", Box({0.5f, 0}, {1000, 100}));
    int i = 0;
    for (const char* line : T::kCredits) {
      // The std::string makes this compare characters; two const char* would compare addresses.
      // The heading is found by its exact wording, so rewording that line in kCredits makes it an
      // ordinary one.
      const bool heading = i == 0 || std::string(line) == "Dibuat dengan";
      kit::Label(roll, "Line" + std::to_string(i),
                 Box({0.5f, 0.5f}, {1000, kLine}, {0, -kLine * static_cast<float>(i)}), line,
                 heading ? 64 : 46, heading ? kit::kGoldLight : kit::kCream);
      ++i;
    }
    auto& roller = canvas->AddComponent<eng::Animator>();
    // After the loop i is the number of lines, so i - 1 gaps lie between first and last: 10 lines
    // give 9 * 96 = 864 units. The list needs at least one line, or the distance turns negative.
    roller.controller = OneState("Credits", CreditRollState(kLine * static_cast<float>(i - 1)));
    credit.creditAnim = eng::Ref<eng::Animator>(&roller);

    credit.btnHome = kit::Button(
        canvas, "btnHome", Box({0.5f, 0}, {560, kit::kThumb}, {0, 200}), T::kHome, credit,
        [](game::Credit& c) { c.Home(); }, kit::kGoldLight, 60);
    // Made after the roll and the home button so that it covers them. Credit receives the panel,
    // slider and label separately to show the loading progress.
    kit::LoadingParts loading = kit::LoadingPanel(canvas, "LoadingPanel");
    credit.LoadingPanel = loading.panel;
    credit.slider = loading.slider;
    credit.progressValue = loading.label;

    BuildMusic("CreditMusic", game::clips::kMusicMenu, kMenuMusicLevel);
  };
  return def;
}

}  // namespace content
