#include "content/gameplay_scene.h"

#include "content/hero_content.h"
#include "content/hud_content.h"
#include "content/track_content.h"
#include "game/core/game_manager.h"

namespace content {

eng::SceneDef GameplayScene() {
  eng::SceneDef def;
  def.name = "Gameplay";
  def.build = [] {
    auto& e = eng::Eng();
    auto gm = e.NewObject("GameManager");
    gm->AddComponent<game::GameManager>();
    eng::ObjectRef streamer = BuildTrack();
    eng::ObjectRef hero = BuildHero();
    BuildCamera(hero);
    BuildHud(streamer);
  };
  return def;
}

}  // namespace content
