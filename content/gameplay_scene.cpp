#include "content/gameplay_scene.h"

#include "content/ads_content.h"
#include "content/art/library.h"
#include "content/hero_content.h"
#include "content/hud/run_feedback_content.h"
#include "content/hud_content.h"
#include "content/menus/prepare.h"
#include "content/menus/village.h"
#include "content/track_content.h"
#include "game/core/asset_names.h"
#include "game/core/game_manager.h"
#include "game/ui/tutorial.h"
#include "game/ui/ui_manager.h"

namespace content {

eng::SceneDef GameplayScene() {
  eng::SceneDef def;
  def.name = "Gameplay";
  def.prepare = PrepareSteps(
      {{"barong", "celuluk", "villager", "coin",   "barricade",  "low_wall", "high_gate", "missile",
        "bullet", "road",    "ground",   "penjor", "split_gate", "shrine",   "tree",      "gong_0",
        "gong_1", "gong_2",  "gong_3",   "gong_4", "gong_5",     "gong_6"},
       {"shield_green", "shield_blue", "life", "panel", "button", "gong_0", "gong_1", "gong_2",
        "gong_3", "gong_4", "gong_5", "gong_6"},
       // The rest (the feedback's, the fight's music) are handed to the background as
       // the scene is built, and made long before they are first heard.
       {game::clips::kCoin, game::clips::kGong, game::clips::kHit, game::clips::kJump,
        game::clips::kSlide, game::clips::kSaved, game::clips::kClick, game::clips::kBossCry,
        game::clips::kMusicRun}});
  def.build = [] {
    auto& e = eng::Eng();
    auto gm = e.NewObject("GameManager");
    gm->AddComponent<game::GameManager>();
    // Before the streamer: a fresh profile gets its "tutorial" step, and so the arena.
    e.NewObject("Tutorial")->AddComponent<game::Tutorial>();
    eng::ObjectRef streamer = BuildTrack();
    eng::ObjectRef hero = BuildHero();
    BuildCamera(hero);
    eng::ObjectRef hud = BuildHud(streamer);
    BuildRunFeedback(*hud->GetComponent<game::UIManager>());
    EnsureAds();
    BuildMusic("GameMusic", game::clips::kMusicRun, kRunMusicLevel);
  };
  return def;
}

}  // namespace content
