#include "content/gameplay_scene.h"

#include "game/core/game_manager.h"

namespace content {

eng::SceneDef GameplayScene() {
  eng::SceneDef def;
  def.name = "Gameplay";
  def.build = [] {
    auto& e = eng::Eng();
    auto gm = e.NewObject("GameManager");
    gm->AddComponent<game::GameManager>();
  };
  return def;
}

}  // namespace content
