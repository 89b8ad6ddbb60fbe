// Contacts, the stun, shields, the angry bar, death and revival.
#include <gtest/gtest.h>

#include "game/core/layers.h"
#include "game/track/obstacle.h"
#include "tests/game/player/run_fixture.h"

namespace {

using game::GameState;
using game::ItemManager;

// An obstacle that only counts how often it was told it was hit.
class ProbeObstacle : public game::Obstacle {
  ENG_COMPONENT(ProbeObstacle)
 public:
  int hits = 0;
  // Laying out nothing keeps the probe where the test puts it, and leaves Impacted as the one
  // thing that moves the count.
  void Spawn(eng::Ref<game::TrackSegment>, eng::ObjectRef, float, int) override {}
  void Impacted() override { ++hits; }
};

// The tests build a volume, then pass it to Touch, which calls the hero's OnTriggerEnter directly.
// A contact therefore lands at a chosen moment between frames, and what it changes at once can be
// told from what needs the next Step.
class PlayerHits : public testing_support::RunFixture {
 protected:
  // A trigger volume far down the track on a layer; contacts are delivered by hand.
  eng::Ref<eng::Collider> Volume(int layer, const char* name = "Volume") {
    eng::ObjectRef o = w.engine().NewObject(name);
    o->layer = layer;
    // At z 80 the volume is far from the hero, who stands near the origin, so physics has no
    // overlap of its own to report and the counts come from Touch alone.
    o->SetLocalPosition({0, 0.6f, 80});
    auto& c = o->AddComponent<eng::SphereCollider>();
    c.isTrigger = true;
    return eng::Ref<eng::Collider>(&c);
  }
  // An obstacle whose volume sits on a child, as the track's kinds are built.
  eng::Ref<eng::Collider> ObstacleVolume(eng::Ref<ProbeObstacle>& probe) {
    // The probe component is on the root and the collider on the child. Touch receives the child's
    // collider, so the hero's contact code has to get from there to the parent's obstacle before
    // Impacted can be counted.
    eng::ObjectRef root = w.engine().NewObject("Barricade");
    root->layer = game::layers::kObstacle;
    root->SetLocalPosition({0, 0, 80});
    probe = eng::Ref<ProbeObstacle>(&root->AddComponent<ProbeObstacle>());
    eng::ObjectRef body = w.engine().NewObject("Body", root);
    body->layer = game::layers::kObstacle;
    auto& c = body->AddComponent<eng::BoxCollider>();
    c.isTrigger = true;
    return eng::Ref<eng::Collider>(&c);
  }
  void Touch(const eng::Ref<eng::Collider>& c) { player().OnTriggerEnter(c); }
  // 6 is the value the fixture stores for a completed tutorial; the rows with 5 and 3 below run
  // under the tutorial's rules.
  void SetTutorial(float v) { w.engine().prefs.SetFloat(game::PlayerData::key_Tutorial, v); }
  eng::ObjectRef Stunned() { return player().stunnedParticle->gameObject(); }
  eng::ObjectRef Shield() { return player().shieldParticle->gameObject(); }
};

TEST_F(PlayerHits, CoinsCountTwiceInOneFrameAndVanish) {
  StartPlaying();
  auto a = Volume(9, "CoinA");
  auto b = Volume(9, "CoinB");
  // Both contacts come before any frame runs, so the counters must rise in the contact itself; a
  // flag read once per frame would count 1. The text on screen follows only in the next Step.
  Touch(a);
  Touch(b);
  EXPECT_EQ(ItemManager::PowerUpCollected, 2);
  EXPECT_EQ(ItemManager::totalPowerUpCollected, 2);
  EXPECT_EQ(ItemManager::CoinCollected, 2) << "the top counter agrees with the game-over panel";
  w.Step();
  EXPECT_EQ(ui().coin_txt->text, " 2");
  EXPECT_FALSE(a->gameObject()->activeSelf());
  EXPECT_FALSE(b->gameObject()->activeSelf());
  EXPECT_TRUE(player().pickupEffect->isPlaying());
  EXPECT_FALSE(player().isImmune()) << "coins give no shield of their own";
}

TEST_F(PlayerHits, ObstacleContactByTutorialAndImmunity) {
  struct Case {
    float tutorial;
    bool immune;
    int wantLives;
    GameState wantState;
    bool wantTutorialHit;
    const char* line;
  } cases[] = {
      {6, false, 2, GameState::Impact, false, "tutorial index playerdata: 6"},
      {6, true, 3, GameState::Play, false, "tutorial index playerdata: 6"},
      {5, false, 3, GameState::Play, true, "tutorial index playerdata: 5"},
      {3, true, 3, GameState::Play, true, "tutorial index playerdata: 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "tutorial " << c.tutorial << " immune " << c.immune);
    // Lives, the tutorial flag and the game state outlive a row. The first row ends one life down,
    // so each row sets its own start.
    ItemManager::PlayerHealth = 3;
    game::TutorialArena::hitObstacle = false;
    SetTutorial(c.tutorial);
    gm().Play();
    tiles().EnableSpeedTiles();
    // 400 frames at 1/60 s are about 6.7 s, well over the 3 s an obstacle's shield lasts.
    w.Step(400);  // any earlier shield has ended
    ASSERT_FALSE(player().isImmune());
    // The coroutine must grant immunity as it starts, since no frame runs between this line and
    // the contact.
    if (c.immune) player().StartCoroutine(player().VisiblePlayer(3.f, "obstacle"));
    eng::Ref<ProbeObstacle> probe;
    auto volume = ObstacleVolume(probe);
    // Two rows expect the same log line, so the log is emptied for the count of 1 to belong to
    // this contact alone.
    w.log().Clear();
    Touch(volume);
    EXPECT_EQ(ItemManager::PlayerHealth, c.wantLives);
    EXPECT_EQ(gm().state(), c.wantState);
    EXPECT_EQ(game::TutorialArena::hitObstacle, c.wantTutorialHit);
    EXPECT_EQ(w.log().Count(c.line), 1u);
    const bool hit = c.wantState == GameState::Impact;
    EXPECT_EQ(probe->hits, hit ? 1 : 0) << "only a hit that costs a life shows on the obstacle";
    EXPECT_EQ(tiles().speed(), hit ? 0.f : 10.f);
    EXPECT_EQ(Active(Stunned()), hit);
    // A stun still running would put the game back into play in the middle of the next row.
    w.StepSeconds(1.1f);  // past any stun
  }
}

TEST_F(PlayerHits, AThrowThatReachesTheLostHeroCostsNothing) {
  // Out of lives, and out of time with lives left: neither stuns him back into play.
  for (int lives : {0, 2}) {
    SCOPED_TRACE(testing::Message() << "lives " << lives);
    StartPlaying();
    ItemManager::PlayerHealth = lives;
    // Dead is called directly because with 2 lives left nothing else here would end the run.
    gm().Dead();
    eng::Ref<ProbeObstacle> probe;
    Touch(ObstacleVolume(probe));
    EXPECT_EQ(ItemManager::PlayerHealth, lives);
    EXPECT_EQ(gm().state(), GameState::Dead);
    EXPECT_EQ(probe->hits, 0);
    EXPECT_FALSE(player().isImmune());
    // Longer than the one-second stun, so a routine started by mistake would have had time to
    // finish and show itself in the state.
    w.StepSeconds(1.5f);
    EXPECT_EQ(gm().state(), GameState::Dead) << "no stun routine brought the run back";
    EXPECT_EQ(tiles().speed(), 10.f);
  }
}

TEST_F(PlayerHits, StunStopsTheWorldForOneSecondAndTheShieldOutlastsIt) {
  StartPlaying();
  eng::Ref<ProbeObstacle> probe;
  Touch(ObstacleVolume(probe));
  ASSERT_EQ(gm().state(), GameState::Impact);
  EXPECT_TRUE(player().isImmune());
  EXPECT_TRUE(Active(Shield()));
  EXPECT_TRUE(Active(ui().Slider_Panel));
  EXPECT_EQ(ItemManager::maxSliderValue, 3.f);
  EXPECT_EQ(ui().infoSliderImage->sprite->name, "shield_green");

  // PressKey runs a frame too, so the clock reads about 0.017 s after it, 0.92 s after the next
  // wait and 1.07 s after the one that ends the stun. The shield, counted from the same contact,
  // is checked at about 2.87 s and 3.07 s, either side of its 3 s.
  PressKey(eng::Key::A);  // stunned: no input
  w.StepSeconds(0.9f);
  EXPECT_EQ(gm().state(), GameState::Impact);
  EXPECT_EQ(tiles().speed(), 0.f);
  EXPECT_EQ(player().positionStand, game::PlayerMove::Position::Middle);

  w.StepSeconds(0.15f);
  EXPECT_EQ(gm().state(), GameState::Play);
  EXPECT_EQ(tiles().speed(), 10.f);
  EXPECT_EQ(w.engine().time.timeScale, 1.f);
  EXPECT_FALSE(Active(Stunned()));
  EXPECT_TRUE(player().isImmune()) << "the shield runs 2 s longer than the stun";

  w.StepSeconds(1.8f);
  EXPECT_TRUE(player().isImmune());
  w.StepSeconds(0.2f);
  EXPECT_FALSE(player().isImmune());
  EXPECT_FALSE(Active(Shield()));
  EXPECT_FALSE(Active(ui().Slider_Panel));
  EXPECT_EQ(w.log().Count("immune false"), 1u);
}

// Shields neither add up nor wait for each other. The coin shield of 10 s starts first and the 3 s
// one a second later; the short one ends at 4 s and takes the immunity with it, though the long
// one has 6 s to go. Both routines still run to their end, hence two "immune false" lines.
TEST_F(PlayerHits, TheFirstShieldToEndEndsTheImmunity) {
  StartPlaying();
  ItemManager::PowerUpCollected = ItemManager::maxPowerUpCollected;
  w.Step();
  EXPECT_EQ(ItemManager::PowerUpCollected, 0);
  EXPECT_TRUE(player().isImmune());
  EXPECT_EQ(ItemManager::maxSliderValue, 10.f);
  EXPECT_EQ(ui().infoSliderImage->sprite->name, "shield_blue");
  EXPECT_EQ(game::UIManager::infosliderName, "power_up");

  w.StepSeconds(1.f);
  player().StartCoroutine(player().VisiblePlayer(3.f, "obstacle"));
  w.StepSeconds(3.1f);
  EXPECT_FALSE(player().isImmune());
  EXPECT_FALSE(Active(Shield()));
  w.StepSeconds(2.f);
  EXPECT_NEAR(game::UIManager::infosliderVal, 6.1f, 0.1f) << "the coin shield keeps counting";
  // 10.6 s in all: the coin shield's count stops at its 10 s length.
  w.StepSeconds(4.5f);
  EXPECT_NEAR(game::UIManager::infosliderVal, 10.f, 0.05f);
  EXPECT_EQ(w.log().Count("immune false"), 2u);
}

TEST_F(PlayerHits, ShieldOfAnUnknownTypeKeepsColourAndIcon) {
  StartPlaying();
  // Taken before the shield starts, because the rule is that nothing changes, not that some
  // default is set.
  const eng::Color before = player().shieldParticle->startColor;
  auto icon = ui().infoSliderImage->sprite;
  player().StartCoroutine(player().VisiblePlayer(1.f, "sparkle"));
  EXPECT_EQ(ItemManager::maxSliderValue, 0.f);
  EXPECT_EQ(player().shieldParticle->startColor, before);
  EXPECT_EQ(ui().infoSliderImage->sprite, icon);
  EXPECT_TRUE(player().isImmune());
}

TEST_F(PlayerHits, GongContactShieldsOnlyWhenNotImmune) {
  StartPlaying();
  auto gong = Volume(8, "Gong");
  Touch(gong);
  EXPECT_TRUE(player().isImmune());
  // The first contact's shield is still up, so this one must start no second routine; the log
  // count shows that.
  Touch(gong);
  EXPECT_EQ(w.log().Count("immune true"), 1u);
}

TEST_F(PlayerHits, AngryBarDrainLimits) {
  struct Case {
    float tutorial, bar, distance;
    bool wantDead;
    float wantBar;
  } cases[] = {
      {6, 1.25f, 0, false, 1.0f},                                 // a bar of exactly 1 still runs
      {6, 1.24f, 0, true, 0.99f},                                 // below 1 the floor is 0
      {6, 10.f, 299, false, 9.75f}, {6, 10.f, 300, false, 10.f},  // past 300 the bar stops for good
      {5, 10.f, 0, false, 10.f},                                  // not during the tutorial
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "bar " << c.bar << " distance " << c.distance);
    SetTutorial(c.tutorial);
    // A full bar carries the plain frame below; the row before may have left the bar under 1 and
    // the hero dead.
    ItemManager::angryBar = 50;
    gm().Play();
    w.Step();
    tiles().m_TotalWorldDistance = c.distance;
    ItemManager::worldDistance = static_cast<int>(c.distance);
    ItemManager::angryBar = c.bar;
    ItemManager::angryLevel = c.bar;
    // One frame of 0.25 s drains 0.25, one unit a second: 1.25 becomes 1.0 and the run goes on,
    // 1.24 becomes 0.99 and ends it in the same frame. Distance 300 itself already stops the
    // drain, while 299 does not.
    w.Step(1, 0.25f);
    EXPECT_FLOAT_EQ(ItemManager::angryBar, c.wantBar);
    EXPECT_FLOAT_EQ(ItemManager::angryLevel, c.wantBar);
    EXPECT_EQ(gm().state() == GameState::Dead, c.wantDead);
  }
}

TEST_F(PlayerHits, DeathPlaysOnceThenTheGameOverPanelShowsTheTotals) {
  StartPlaying();
  ItemManager::totalPeopleCollected = 4;
  ItemManager::totalPowerUpCollected = 56;
  ItemManager::PlayerHealth = 0;
  w.Step();
  // Set after the death and read from the panel over a second later, so the distance must not be
  // rewritten once the hero is dead.
  ItemManager::worldDistance = 123;
  EXPECT_EQ(gm().state(), GameState::Dead);
  EXPECT_TRUE(player().isDead());
  EXPECT_EQ(animState(), "Barong|Barong_Die");
  w.StepSeconds(0.8f);
  EXPECT_FALSE(Active(ui().PanelGameOver)) << "not before the death has played";
  w.StepSeconds(0.6f);
  EXPECT_TRUE(Active(ui().PanelGameOver));
  EXPECT_TRUE(Active(ui().Panel));
  EXPECT_FALSE(Active(ui().BtnPause));
  EXPECT_EQ(ui().peopleSave_GO->text, "4");
  EXPECT_EQ(ui().distance_GO->text, "123m");
  EXPECT_EQ(ui().powerUp_GO->text, "56");
  w.StepSeconds(2.f);
  // normalizedTime counts passes of the clip and starts again from 0 when the state is entered
  // anew. A trigger set again each frame would keep it from getting past 2.
  EXPECT_GT(anim().GetCurrentAnimatorStateInfo(0).normalizedTime, 2.f)
      << "the die trigger was set once; the death never restarted";
}

// The last life lost on an obstacle: from that hit on no icon is lit and there is no pause
// button to press over the dying hero, the stun's return to play included; the continue
// brings both back.
TEST_F(PlayerHits, TheFatalHitDarkensTheLastLifeAndTakesThePauseButton) {
  const eng::Color lit{1, 1, 1, 1}, dark{0, 0, 0, 1};
  StartPlaying();
  ItemManager::PlayerHealth = 1;
  w.Step();
  ASSERT_EQ(ui().lifeImage[0]->color, lit);
  ASSERT_TRUE(Active(ui().BtnPause));
  eng::Ref<ProbeObstacle> probe;
  Touch(ObstacleVolume(probe));
  // Checked in each frame rather than at the end, since the button could come back for a single
  // frame around the 60th, when the stun ends.
  for (int frame = 0; frame < 90; ++frame) {  // 1.5 s: past the stun's end
    w.Step();
    ASSERT_FALSE(Active(ui().BtnPause)) << "frame " << frame;
  }
  ASSERT_EQ(gm().state(), GameState::Dead);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(ui().lifeImage[i]->color, dark) << i;

  gm().ResumeRewarded();
  // The continue changes the game at once, but the icons and the button are checked only after a
  // frame has let the interface catch up.
  w.Step();
  EXPECT_TRUE(Active(ui().BtnPause));
  EXPECT_EQ(ui().lifeImage[0]->color, lit);
}

TEST_F(PlayerHits, RewardedContinueRevivesUnderAFiveSecondShield) {
  StartPlaying();
  ItemManager::PlayerHealth = 0;
  w.StepSeconds(1.5f);
  ASSERT_EQ(gm().state(), GameState::Dead);
  gm().ResumeRewarded();
  // Lives, death and shield are checked before any frame runs: the continue itself must set them,
  // or the next frame would find a hero with no lives. He gets one life, not the full three.
  EXPECT_EQ(ItemManager::PlayerHealth, 1);
  EXPECT_FALSE(player().isDead());
  EXPECT_TRUE(player().isImmune());
  w.Step();
  EXPECT_EQ(gm().state(), GameState::Play);
  EXPECT_EQ(animState(), "Barong|Barong_Run");
  // With the frame above this is about 4.82 s into the 5 s shield; the next wait takes it to 5.12
  // s.
  w.StepSeconds(4.8f);
  EXPECT_TRUE(player().isImmune());
  w.StepSeconds(0.3f);
  EXPECT_FALSE(player().isImmune());
}

// The thirty villagers are spent on the life, so the count returns to 0 and the same thirty cannot
// pay twice. The fourth life shows that three is no upper limit.
TEST_F(PlayerHits, ExtraLifeAtThirtyVillagers) {
  ItemManager::PeopleSave = 30;
  w.Step();
  EXPECT_EQ(ItemManager::PeopleSave, 0);
  EXPECT_EQ(ItemManager::PlayerHealth, 4);
}

}  // namespace
