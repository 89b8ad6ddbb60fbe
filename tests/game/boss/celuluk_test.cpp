// The Celuluk: entrance, conversation, throws, charges, hits, death and the win.
#include "game/boss/celuluk.h"

#include <gtest/gtest.h>

#include <cmath>

#include "content/boss/boss_templates.h"
#include "tests/game/player/run_fixture.h"

namespace {

using game::Celuluk;
using game::GameState;
using game::ItemManager;
using Dir = game::PlayerMove::DirectionInput;

size_t Warnings(const eng::MemorySink& log, std::string_view part) {
  size_t n = 0;
  for (const auto& l : log.lines())
    if (l.level == eng::LogLevel::Warning && l.text.find(part) != std::string::npos) ++n;
  return n;
}

class Boss : public testing_support::RunFixture {
 protected:
  void SetUp() override {
    RunFixture::SetUp();
    tmpl = content::boss::BuildCelulukTemplate();
    gm().Play();
    w.Step();
  }
  // As the streamer brings him in: at the template's own place.
  Celuluk& Enter() {
    boss = w.engine().Instantiate(tmpl, tmpl->position(), eng::Quat::Identity());
    return *boss->GetComponent<Celuluk>();
  }
  Celuluk& c() { return *boss->GetComponent<Celuluk>(); }
  float z() { return boss->position().z; }
  // Past the entrance, the lines and the help card: the first frame of the fight.
  Celuluk& Fight() {
    Enter();
    w.StepSeconds(2.05f);
    c().indexPercakapan = 5;
    w.Step();
    return c();
  }
  // The boss reads the hero's input as the frame's input readers left it.
  void HoldUp(bool up) { player().directInput = up ? Dir::Up : Dir::Null; }
  // His throws are parked out of the lanes, so no hit on the hero stops the clock.
  void StepHolding(Dir d, int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      c().bulletObj->SetPosition({9, 0, 60});
      c().bambuObj->SetPosition({9, 0.4f, 60});
      player().keyInput = player().touchInput = false;  // nothing resets it
      player().directInput = d;
      w.Step();
    }
  }
  eng::ObjectRef tmpl, boss;
};

TEST_F(Boss, EntranceThenConversationThenHelpThenFight) {
  Celuluk& boss = Enter();
  tiles().m_Speed = 13;
  w.StepSeconds(1.9f);
  EXPECT_FALSE(Active(ui().InfoPanel)) << "silent while he enters";
  EXPECT_EQ(tiles().speed(), 13.f) << "the street runs on through the entrance";
  EXPECT_EQ(gm().state(), GameState::Play);

  w.StepSeconds(0.2f);
  eng::ObjectRef entrance = boss.object().Find("Entrance");
  EXPECT_EQ(entrance->localPosition(), eng::Vec3(0, 0, 0)) << "landed where he stands";
  EXPECT_EQ(entrance->localScale(), eng::Vec3(1, 1, 1));
  for (int line = 0; line <= 3; ++line) {
    SCOPED_TRACE(line);
    EXPECT_TRUE(Active(ui().InfoPanel));
    EXPECT_TRUE(Active(ui().infoCelulukPanel));
    EXPECT_EQ(ui().celulukText->text, boss.percakapan[static_cast<size_t>(line)]);
    EXPECT_EQ(tiles().speed(), 0.f);
    EXPECT_TRUE(tiles().disableSpeed);
    EXPECT_FALSE(Active(ui().BtnPause));
    EXPECT_FALSE(Active(ui().btnClosePanelInfo->gameObject())) << "only next leads on";
    EXPECT_EQ(gm().state(), GameState::Play) << "he talks while the run plays";
    ui().NextPercakapanCeluluk();
    EXPECT_EQ(boss.indexPercakapan, line + 1) << "one line per click";
    w.Step();
  }
  EXPECT_FALSE(Active(ui().infoCelulukPanel));
  EXPECT_TRUE(Active(ui().infoBantuan2Panel));
  EXPECT_TRUE(Active(ui().InfoPanel));
  EXPECT_EQ(tiles().speed(), 0.f);
  EXPECT_EQ(boss.timeDelayAttack, 0.f);

  ui().NextPercakapanCeluluk();
  w.Step();
  EXPECT_FALSE(Active(ui().InfoPanel));
  EXPECT_FALSE(Active(ui().infoBantuan2Panel));
  EXPECT_TRUE(ui().btnClosePanelInfo->gameObject()->activeSelf()) << "back for the next card";
  EXPECT_EQ(tiles().speed(), 10.f);
  EXPECT_NEAR(boss.timeDelayAttack, kDt, 1e-6);
  EXPECT_TRUE(w.log().Contains("delay: 0"));
  EXPECT_TRUE(w.log().Contains("attack: 0"));
  EXPECT_TRUE(w.log().Contains("celuluk health: 5"));
  EXPECT_TRUE(w.log().Contains("click next"));
}

TEST_F(Boss, NothingHappensOutsidePlay) {
  Celuluk& boss = Fight();
  const float delay = boss.timeDelayAttack;
  gm().Pause();
  w.StepSeconds(1.f);
  EXPECT_EQ(boss.timeDelayAttack, delay);
}

TEST_F(Boss, ThrowsFlyDownTheLanesAndComeBack) {
  Celuluk& boss = Fight();
  eng::Object& shot = *boss.bulletObj;
  eng::Object& pole = *boss.bambuObj;
  ASSERT_TRUE(shot.activeSelf());
  const float launchZ = boss.rootTransform->position().z;
  const float x = shot.position().x;
  EXPECT_TRUE(x == -1.5f || x == 0.f || x == 1.5f) << x;
  EXPECT_NEAR(shot.position().z, launchZ - 15.f * kDt, 1e-4);
  EXPECT_FALSE(pole.activeSelf()) << "the bamboo waits two seconds";
  EXPECT_NEAR(pole.position().y, 0.4f, 1e-5) << "low enough to be jumped";

  const float zBefore = shot.position().z;
  w.Step(30);
  EXPECT_NEAR(shot.position().z, zBefore - 15.f * 30 * kDt, 1e-3);

  // Past the hero and 10 behind him: back to the launch point, in some lane.
  shot.SetPosition({0, 0, -9.9f});
  w.Step();
  EXPECT_NEAR(shot.position().z, launchZ, 1e-4);
  EXPECT_EQ(shot.position().y, 0.f);

  w.StepSeconds(1.6f);  // 2 s into the throw
  ASSERT_TRUE(pole.activeSelf());
  pole.SetPosition({0, 0.4f, -9.9f});
  w.Step();
  EXPECT_FALSE(pole.activeSelf()) << "spent: it waits another two seconds";
  EXPECT_EQ(boss.timeToSpawnbambu, 0.f);
  EXPECT_NEAR(pole.position().z, launchZ, 1e-4);
  EXPECT_NEAR(pole.position().y, 0.4f, 1e-5);
}

TEST_F(Boss, ProjectilesSpeedUpAsHeWeakens) {
  struct Case {
    int health;
    float speed;
  } cases[] = {{5, 15}, {4, 15}, {3, 15}, {2, 17}, {1, 20}, {3, 20}};
  Celuluk& boss = Fight();
  for (const Case& k : cases) {
    ItemManager::celulukHealth = k.health;
    w.Step();
    EXPECT_EQ(boss.speedBullet, k.speed) << "health " << k.health;
  }
}

TEST_F(Boss, AChargeFromSeventeenFollowsItsTimetable) {
  Celuluk& boss = Fight();
  boss.object().SetPosition({0, 0, 17});
  boss.timeDelayAttack = 15.f;       // the next frame charges
  boss.bulletObj->SetActive(false);  // nothing in flight to stun the hero and stop the clock
  boss.bambuObj->SetActive(false);
  float reach = -1, strike = -1, retreat = -1, backInReach = -1, home = -1;
  for (int f = 1; f <= 400 && home < 0; ++f) {
    w.Step();
    const float t = static_cast<float>(f) * kDt;
    if (reach < 0 && z() <= 4) reach = t;
    if (strike < 0 && z() == 2.6f) strike = t;
    if (retreat < 0 && boss.back) retreat = t;
    if (retreat > 0 && backInReach < 0 && z() > 4) backInReach = t;
    if (retreat > 0 && boss.timeToAttack == 0) home = t;
  }
  EXPECT_NEAR(reach, 1.3f, 0.02f);
  EXPECT_NEAR(strike, 1.44f, 0.02f);
  EXPECT_NEAR(retreat, 4.0f, 0.02f);
  EXPECT_NEAR(backInReach - retreat, 0.14f, 0.02f);
  EXPECT_NEAR(home - retreat, 1.44f, 0.03f);
  EXPECT_FALSE(boss.celulukAnimFirst->enabled()) << "the fight moves him now";
  EXPECT_EQ(boss.timeDelayAttack, 0.f);
  EXPECT_FALSE(boss.back);
  // A new throw starts from the launch point itself, the bamboo at its own x and 0.4.
  const eng::Vec3 launch = boss.rootTransform->position();
  EXPECT_TRUE(boss.bulletObj->activeSelf());
  EXPECT_EQ(boss.bulletObj->position(), launch);
  EXPECT_NEAR(boss.bambuObj->position().y, 0.4f, 1e-5);
  EXPECT_NEAR(boss.bambuObj->position().z, launch.z, 1e-4);
  EXPECT_TRUE(Active(boss.particleShieldCeluluk));
}

TEST_F(Boss, ThrowsInFlightWhenHeChargesFlyOnPastTheHero) {
  Celuluk& boss = Fight();
  boss.timeDelayAttack = 15.f;  // the next frame charges
  boss.bambuObj->SetActive(true);
  boss.bambuObj->SetPosition({0, 0.4f, 1.f});  // about to pass under a jumping hero
  boss.bulletObj->SetPosition({1.5f, 0, 3.f});
  w.Step();
  ASSERT_GT(boss.timeToAttack, 0.f) << "charging";
  EXPECT_LT(boss.bambuObj->position().z, 1.f) << "not left hanging where it was";
  w.StepSeconds(2.5f);  // the pole strikes the standing hero on its way: a second of stun
  EXPECT_FALSE(boss.bambuObj->activeSelf()) << "gone once well past him";
  EXPECT_FALSE(boss.bulletObj->activeSelf());
}

TEST_F(Boss, OneHitPerChargeAndOnlyWithinReach) {
  Celuluk& boss = Fight();
  boss.object().SetPosition({0, 0, 17});
  boss.timeDelayAttack = 15.f;
  StepHolding(Dir::Up, 60);  // still beyond z 4: nothing
  EXPECT_GT(z(), 4.f);
  EXPECT_EQ(ItemManager::celulukHealth, 5);
  EXPECT_TRUE(Active(boss.particleShieldCeluluk));

  StepHolding(Dir::Null, 25);  // within reach now
  ASSERT_LE(z(), 4.f);
  EXPECT_FALSE(Active(boss.particleShieldCeluluk)) << "open to a hit";
  StepHolding(Dir::Up);
  EXPECT_EQ(ItemManager::celulukHealth, 4);
  EXPECT_TRUE(boss.hit);
  EXPECT_EQ(boss.celulukAnimRoot->GetCurrentAnimatorStateInfo().name, "hit");
  // Holding the jump through the wait and the retreat, while he is still close, costs
  // him nothing more.
  StepHolding(Dir::Up, 170);
  EXPECT_TRUE(boss.back);
  EXPECT_EQ(ItemManager::celulukHealth, 4);
  StepHolding(Dir::Null, 120);
  ASSERT_EQ(boss.timeToAttack, 0.f) << "home again";
  EXPECT_FALSE(boss.back);
  EXPECT_FALSE(boss.hit);

  // The next charge can be hit again.
  boss.timeDelayAttack = 15.f;
  StepHolding(Dir::Null, 80);
  ASSERT_LE(z(), 4.f);
  StepHolding(Dir::Up);
  EXPECT_EQ(ItemManager::celulukHealth, 3);
}

TEST_F(Boss, TheLastHitFellsHimThenHeSpeaksAndTheStageIsWon) {
  Celuluk& boss = Fight();
  boss.object().SetPosition({0, 0, 4});
  boss.timeDelayAttack = 15.f;
  ItemManager::celulukHealth = 1;
  StepHolding(Dir::Up);
  EXPECT_EQ(ItemManager::celulukHealth, 0);
  EXPECT_NE(boss.celulukAnimRoot->GetCurrentAnimatorStateInfo().name, "hit")
      << "the last hit is no flinch";
  StepHolding(Dir::Null);
  EXPECT_EQ(boss.celulukAnimRoot->GetCurrentAnimatorStateInfo().name, "die");
  EXPECT_FALSE(Active(boss.particleShieldCeluluk));
  w.StepSeconds(1.5f);
  EXPECT_FALSE(Active(ui().InfoPanel)) << "he falls first";

  w.StepSeconds(0.2f);
  ASSERT_EQ(boss.indexPercakapan, 5);
  for (int line = 5; line <= 7; ++line) {
    SCOPED_TRACE(line);
    EXPECT_TRUE(Active(ui().infoCelulukPanel));
    EXPECT_EQ(ui().celulukText->text, boss.percakapan[static_cast<size_t>(line)]);
    EXPECT_EQ(tiles().speed(), 0.f);
    EXPECT_FALSE(Active(ui().BtnPause));
    ui().NextPercakapanCeluluk();
    w.Step();
  }
  EXPECT_FALSE(Active(ui().InfoPanel));
  EXPECT_TRUE(Active(ui().winPanel));
  EXPECT_TRUE(Active(ui().Panel));
  EXPECT_EQ(Warnings(w.log(), "animates"), 0u) << "every clip found the parts it moves";
  EXPECT_EQ(gm().state(), GameState::Pause);
  EXPECT_EQ(w.engine().time.timeScale, 0.f);
}

TEST_F(Boss, AlreadyPastHisLastLinesTheWinFollowsTheFallAtOnce) {
  Celuluk& boss = Fight();
  boss.indexPercakapan = 8;
  ItemManager::celulukHealth = 0;
  w.StepSeconds(1.7f);
  EXPECT_TRUE(Active(ui().winPanel));
  EXPECT_EQ(gm().state(), GameState::Pause);
}

TEST_F(Boss, SetUpFaultsAreLoggedOnceAndStopNothing) {
  // Next with nobody to hear it.
  w.log().Clear();
  ui().NextPercakapanCeluluk();
  ui().NextPercakapanCeluluk();
  EXPECT_EQ(Warnings(w.log(), "no Celuluk"), 1u);

  // Three lines where eight are needed: the conversation goes on.
  tmpl->GetComponent<Celuluk>()->percakapan.resize(3);
  Celuluk& boss = Enter();
  w.StepSeconds(2.1f);
  for (int i = 0; i < 5; ++i) {
    ui().NextPercakapanCeluluk();
    w.Step(3);
  }
  EXPECT_EQ(Warnings(w.log(), "no conversation line"), 1u);
  EXPECT_EQ(boss.indexPercakapan, 5);
  EXPECT_FALSE(Active(ui().InfoPanel)) << "the fight started anyway";
}

TEST_F(Boss, HisThrowsCanBeJumped) {
  // Standing, a throw in his lane hits; jumped at the right moment, neither the fire
  // nor the bamboo does.
  struct Case {
    bool bamboo;
    bool jump;
    int wantLives;
  } cases[] = {{false, false, 2}, {false, true, 3}, {true, false, 2}, {true, true, 3}};
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "bamboo " << k.bamboo << " jump " << k.jump);
    ItemManager::PlayerHealth = 3;
    gm().Play();
    w.StepSeconds(3.5f);  // any earlier shield has ended
    ASSERT_FALSE(player().isImmune());
    Celuluk& boss = Fight();
    boss.bambuObj->SetActive(true);
    eng::Object& thrown = k.bamboo ? *boss.bambuObj : *boss.bulletObj;
    eng::Object& other = k.bamboo ? *boss.bulletObj : *boss.bambuObj;
    other.SetPosition({9, 0, 60});  // out of the way
    boss.timeToSpawnbambu = 2.f;
    thrown.SetPosition({0, thrown.position().y, 5.f});
    for (int f = 0; f < 60; ++f) {
      other.SetPosition({9, 0, 60});
      // At 15 a second, the throw is 3.5 away 0.1 s in: time to leave the ground.
      if (k.jump && f == 6) {
        PressKey(eng::Key::W);
      } else {
        w.Step();
      }
    }
    EXPECT_EQ(ItemManager::PlayerHealth, k.wantLives);
    w.engine().Destroy(boss.gameObject());
    w.StepSeconds(1.2f);
  }
}

}  // namespace
