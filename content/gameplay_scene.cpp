/*
 * Describes the run as a scene definition: a name, the preparation steps and a build callback that
 * puts the objects together. The callback makes the game manager and tutorial first, then the
 * track and hero, and last what depends on them.
 */
#include "content/gameplay_scene.h"

#include "content/ads_content.h"
#include "content/art/library.h"
#include "content/hero_content.h"
#include "content/hud_content.h"
#include "content/menus/prepare.h"
#include "content/menus/village.h"
#include "content/track_content.h"
#include "game/core/game_manager.h"
#include "game/ui/tutorial.h"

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
       {"coin", "gong", "hit", "jump", "slide", "saved", "click", "boss_cry", "music"}});
  // Captures nothing, so it can safely outlive this call inside the returned definition.
  def.build = [] {
    auto& e = eng::Eng();
    auto gm = e.NewObject("GameManager");
    gm->AddComponent<game::GameManager>();
    // Before the streamer: a fresh profile gets its "tutorial" step, and so the arena.
    e.NewObject("Tutorial")->AddComponent<game::Tutorial>();
    // The track and hero come before the camera and HUD because BuildCamera takes the hero and
    // BuildHud the streamer.
    eng::ObjectRef streamer = BuildTrack();
    eng::ObjectRef hero = BuildHero();
    BuildCamera(hero);
    BuildHud(streamer);
    EnsureAds();
    BuildMusic("GameMusic", 0.6f);
  };
  return def;
}

}  // namespace content
