#pragma once
// A gameplay scene without track: the game manager, a streamer that lays nothing, a
// solid ground under the hero, the hero, the camera and the interface, all from the
// game's own set-up. The tutorial is marked complete, so the regular rules apply.
#include <gtest/gtest.h>

#include "content/hero_content.h"
#include "content/hud_content.h"
#include "engine/anim/animator.h"
#include "engine/physics/physics.h"
#include "game/core/game_manager.h"
#include "game/core/item_manager.h"
#include "game/core/player_data.h"
#include "game/player/player_move.h"
#include "game/track/tiles_move.h"
#include "game/ui/tutorial_arena.h"
#include "game/ui/ui_manager.h"
#include "tests/support/world.h"

namespace testing_support {

class RunFixture : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.f / 60.f;

  void SetUp() override {
    game::TutorialArena::hitObstacle = false;
    game::UIManager::infosliderVal = 0;
    eng::Engine& e = w.engine();
    {
      eng::Engine::BuildScope scope(e);
      e.NewObject("GameManager")->AddComponent<game::GameManager>();
      // Created before "tutorial" exists, so it lays out no track.
      streamer = e.NewObject("Streamer");
      streamer->AddComponent<game::Tiles_Move>();
      eng::ObjectRef ground = e.NewObject("HeroGround");
      ground->SetLocalPosition({0, -0.5f, 0});
      ground->AddComponent<eng::BoxCollider>().size = {6, 1, 8};
      hero = content::BuildHero();
      camera = content::BuildCamera(hero);
      canvas = content::BuildHud(streamer);
    }
    e.prefs.SetFloat(game::PlayerData::key_Tutorial, 6.f);
    w.Step();
    ASSERT_TRUE(game::PlayerMove::instace) << "the hero did not start";
    ASSERT_TRUE(game::UIManager::instance) << "the interface did not start";
  }

  game::PlayerMove& player() { return *game::PlayerMove::instace; }
  game::UIManager& ui() { return *game::UIManager::instance; }
  game::GameManager& gm() { return *game::GameManager::instance; }
  game::Tiles_Move& tiles() { return *streamer->GetComponent<game::Tiles_Move>(); }
  eng::Animator& anim() { return *hero->GetComponent<eng::Animator>(); }
  eng::CharacterController& controller() { return *hero->GetComponent<eng::CharacterController>(); }
  eng::Input& input() { return w.engine().input; }
  eng::Vec3 heroPos() { return hero->position(); }
  std::string animState() { return std::string(anim().GetCurrentAnimatorStateInfo(0).name); }

  // Plays a few frames so the hero stands grounded on the road.
  void StartPlaying(int frames = 3) {
    gm().Play();
    w.Step(frames);
  }
  // A key goes down this frame and up the next.
  void PressKey(eng::Key k) {
    input().QueueKey(k, true);
    w.Step();
    input().QueueKey(k, false);
  }
  // One frame with the key of a move held down in it (none: a plain frame).
  void StepPressing(game::motion::Press p) {
    using P = game::motion::Press;
    const eng::Key k = p == P::Left    ? eng::Key::A
                       : p == P::Right ? eng::Key::D
                       : p == P::Up    ? eng::Key::W
                                       : eng::Key::S;
    if (p != P::None) input().QueueKey(k, true);
    w.Step();
    if (p != P::None) input().QueueKey(k, false);
  }
  bool Active(const eng::ObjectRef& o) { return o->activeInHierarchy(); }

  TestWorld w;
  eng::ObjectRef streamer, hero, camera, canvas;
};

}  // namespace testing_support
