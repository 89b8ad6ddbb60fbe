#include "content/gameplay_scene.h"

#include "content/art/library.h"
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
    // The street's gamelan, under the music group so the volume settings reach it.
    auto music = e.NewObject("GameMusic");
    auto& src = music->AddComponent<eng::AudioSource>();
    src.clip = sounds::GetClip("music");
    src.loop = true;
    src.outputGroup = "Music";
    src.volume = 0.6f;
    src.playOnAwake = true;
  };
  return def;
}

}  // namespace content
