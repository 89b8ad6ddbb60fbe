// What the player hears and sees of the run: a clip for every action through the effects
// group, the Celuluk struck, the "Lompat!" cue of the first charges, the red edge of a hit
// and the fight's music.
#include "game/ui/run_feedback.h"

#include <gtest/gtest.h>

#include <functional>

#include "content/art/library.h"
#include "content/boss/boss_templates.h"
#include "content/hud/run_feedback_content.h"
#include "content/scenes.h"
#include "engine/audio/audio.h"
#include "game/boss/celuluk.h"
#include "game/scenes/music_director.h"
#include "game/track/power_up.h"
#include "tests/game/player/run_fixture.h"

namespace {

using game::Celuluk;
using game::GameState;
using game::ItemManager;
using game::RunFeedback;
using Dir = game::PlayerMove::DirectionInput;

class Feedback : public testing_support::RunFixture {
 protected:
  void SetUp() override {
    RunFixture::SetUp();
    eng::UiSystem::Get().clickSound = content::sounds::GetClip("click");
    canvasFb = content::BuildRunFeedback(ui());
    w.Step();
    ASSERT_TRUE(RunFeedback::instance);
  }
  RunFeedback& fb() { return *RunFeedback::instance; }
  eng::AudioMixer& mixer() { return eng::AudioMixer::Get(); }
  // The effects started since the last call, by clip name, each with its group.
  std::vector<std::pair<std::string, std::string>> Started() {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& v : mixer().Voices())
      if (v.oneShot) out.push_back({v.clip, v.group});
    mixer().StopAll();
    return out;
  }
  void Click(const char* name) {
    eng::ObjectRef o = w.engine().Find(name);
    ASSERT_TRUE(o) << name;
    const eng::Rect r = eng::ScreenRectOf(*o, input().screenSize());
    const eng::Vec2 at{r.x + r.w / 2, r.y + r.h / 2};
    input().QueuePointerDown(at);
    w.Step();
    input().QueuePointerUp(at);
    w.Step();
  }
  eng::ObjectRef canvasFb;
};

// Each action, done as the game does it, starts its own clip, unowned (it outlives what
// started it) and through "SFX", so the effects slider governs it.
TEST_F(Feedback, EveryActionStartsItsClipThroughTheEffectsGroup) {
  StartPlaying(10);
  Started();
  const struct {
    const char* clip;
    std::function<void()> act;
  } cases[] = {
      {"click", [&] { Click("BtnPause"); }},
      {"click", [&] { Click("BtnResume"); }},
      {"lane", [&] { PressKey(eng::Key::A); }},
      {"jump", [&] { PressKey(eng::Key::W); }},
      {"land",
       [&] {
         for (int i = 0; i < 60 && !controller().isGrounded(); ++i) w.Step();
       }},
      {"slide", [&] { PressKey(eng::Key::S); }},
      {"saved", [&] { ++ItemManager::totalPeopleCollected, w.Step(); }},
      {"shield",
       [&] { ItemManager::PowerUpCollected = ItemManager::maxPowerUpCollected, w.Step(2); }},
      {"gong",
       [&] {
         auto& piece = w.engine().NewObject("GongPiece")->AddComponent<game::GongPowerUp>();
         piece.OnTriggerEnter(hero->GetComponent<eng::Collider>());
         w.Step();
       }},
      {"boss_enter", [&] { game::Tiles_Move::isSpawnCeluluk = true, w.Step(); }},
      {"win", [&] { ui().WinStage(), w.Step(); }},
      {"lose", [&] { ItemManager::PlayerHealth = 0, w.Step(2); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.clip);
    if (std::string(c.clip) == "gong") ui().ClosePanelInfo();  // the shield's panels stay
    c.act();
    bool found = false;
    for (const auto& [clip, group] : Started()) {
      if (clip != c.clip) continue;
      found = true;
      EXPECT_EQ(group, "SFX");
    }
    EXPECT_TRUE(found);
  }
  // Only the actions: a frame where nothing happens is silent; and the loss is heard
  // once, though the last hit's stun hands the run back to play for a frame.
  gm().Play();
  w.Step(2);
  EXPECT_EQ(gm().state(), GameState::Dead);
  w.Step(5);
  EXPECT_TRUE(Started().empty());
}

// A hit reddens the screen's edge for a moment, over the street and under every panel,
// and takes no pointer: a tap during the flash still reaches the pause button.
TEST_F(Feedback, AHitFlashesTheEdgeRedWithoutTakingTaps) {
  StartPlaying();
  EXPECT_FALSE(fb().hitFlash->object().activeInHierarchy());
  ItemManager::PlayerHealth -= 1;
  w.Step();
  ASSERT_TRUE(fb().hitFlash->object().activeInHierarchy());
  EXPECT_GT(fb().hitFlash->color.a, 0.5f);
  EXPECT_GT(fb().hitFlash->color.r, 0.8f);
  Click("BtnPause");
  EXPECT_EQ(gm().state(), GameState::Pause);
  ui().Resume();
  w.StepSeconds(RunFeedback::kFlashSeconds);
  EXPECT_FALSE(fb().hitFlash->object().activeInHierarchy());
}

class Struck : public Feedback {
 protected:
  void SetUp() override {
    Feedback::SetUp();
    gm().Play();
    w.Step();
    eng::ObjectRef tmpl = content::boss::BuildCelulukTemplate();
    boss = w.engine().Instantiate(tmpl, tmpl->position(), eng::Quat::Identity());
    game::Tiles_Move::isSpawnCeluluk = true;
    ui().CelulukSpawnUI();
    w.StepSeconds(2.05f);
    c().indexPercakapan = 5;
    w.Step();
  }
  Celuluk& c() { return *boss->GetComponent<Celuluk>(); }
  // His throws parked out of the lanes; the hero's input as the boss reads it.
  void StepHolding(Dir d, int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      c().bulletObj->SetPosition({9, 0, 60});
      c().bambuObj->SetPosition({9, 0.4f, 60});
      player().keyInput = player().touchInput = false;
      player().directInput = d;
      w.Step();
    }
  }
  // Until he is within reach on his next charge.
  void ChargeIntoReach() {
    c().timeDelayAttack = Celuluk::kThrowSeconds;
    for (int i = 0; i < 600 && boss->position().z > Celuluk::kJumpReach; ++i)
      StepHolding(Dir::Null);
    StepHolding(Dir::Null);
  }
  void BackToStand() {
    for (int i = 0; i < 600 && c().charging() == false && c().timeDelayAttack > 0; ++i)
      StepHolding(Dir::Null);
    for (int i = 0; i < 900 && c().timeDelayAttack > 0; ++i) StepHolding(Dir::Null);
  }
  bool Cue() { return fb().jumpCue->activeInHierarchy(); }
  eng::ObjectRef boss;
};

// The fight's music takes over from the run's as the fight begins.
TEST_F(Struck, TheFightBringsItsOwnMusic) {
  ASSERT_TRUE(game::MusicDirector::instance);
  EXPECT_EQ(game::MusicDirector::instance->piece(), fb().fightMusic);
}

// A jump that strikes him: his sound, a flash on him, the burst where he stands, the
// lost notch falling off his bar while it shakes; all back as they were afterwards.
TEST_F(Struck, AJumpThatStrikesHimFlashesBurstsAndShakesHisBar) {
  Started();
  auto renderers = boss->GetComponentsInChildren<eng::Renderer>();
  ASSERT_FALSE(renderers.empty());
  std::vector<eng::Color> before;
  for (auto& r : renderers) before.push_back(r->material.color);
  auto barRect = fb().bossBar->GetComponent<eng::RectTransform>();
  const eng::Vec2 barAt = barRect->offsetMin;

  ChargeIntoReach();
  EXPECT_TRUE(Cue()) << "in reach on the first charge";
  StepHolding(Dir::Up);
  ASSERT_EQ(ItemManager::celulukHealth, 4);
  bool heard = false;
  for (const auto& [clip, group] : Started()) heard |= clip == "boss_hit" && group == "SFX";
  EXPECT_TRUE(heard);
  EXPECT_FALSE(Cue()) << "struck: nothing more to ask of the player this charge";
  size_t whiter = 0;
  for (size_t i = 0; i < renderers.size(); ++i)
    whiter += renderers[i]->material.color.r + renderers[i]->material.color.g >
              before[i].r + before[i].g + 0.05f;
  EXPECT_GT(whiter, renderers.size() / 2) << "he flashes";
  eng::ObjectRef burst = w.engine().Find("StrikeBurst");
  ASSERT_TRUE(burst);
  EXPECT_TRUE(burst->GetComponent<eng::ParticleSystem>()->isPlaying());
  EXPECT_NEAR(burst->position().z, boss->position().z, 0.5f);
  ASSERT_TRUE(fb().fallingNotch->object().activeInHierarchy());
  auto notch = fb().fallingNotch->GetComponent<eng::RectTransform>();
  EXPECT_FLOAT_EQ(notch->anchorMin.x, 0.8f) << "the fifth he just lost";
  StepHolding(Dir::Null, 6);
  EXPECT_LT(notch->offsetMin.y, 0.f) << "falling";
  EXPECT_NE(barRect->offsetMin.x, barAt.x) << "the bar shakes";

  StepHolding(Dir::Null, 40);
  for (size_t i = 0; i < renderers.size(); ++i)
    EXPECT_EQ(renderers[i]->material.color, before[i]) << "his own colours back";
  EXPECT_EQ(barRect->offsetMin, barAt) << "the bar back where the HUD put it";
  EXPECT_FALSE(fb().fallingNotch->object().activeInHierarchy());
}

// "Lompat!" shows only while he charges within reach, and only for the first charges
// of the fight: a player who has had three no longer needs telling.
TEST_F(Struck, TheJumpCueShowsInReachOnTheFirstChargesOnly) {
  EXPECT_FALSE(Cue()) << "throwing";
  for (int charge = 1; charge <= fb().cuedCharges + 1; ++charge) {
    SCOPED_TRACE(charge);
    c().timeDelayAttack = Celuluk::kThrowSeconds;
    StepHolding(Dir::Null, 2);
    ASSERT_TRUE(c().charging());
    EXPECT_GT(boss->position().z, Celuluk::kJumpReach);
    EXPECT_FALSE(Cue()) << "not yet in reach";
    ChargeIntoReach();
    EXPECT_EQ(Cue(), charge <= fb().cuedCharges);
    BackToStand();
    EXPECT_FALSE(Cue());
  }
  EXPECT_EQ(ItemManager::celulukHealth, 5) << "the cue itself strikes nothing";
}

}  // namespace
