/*
 * Exercises two sorts of villager that switch between struck (grey, magic showing, not happy) and
 * saved (white, no magic, happy). People start struck and are saved for five seconds by the hero's
 * touch; a WargaController starts saved and is struck by the demon's. Touches are handed straight
 * to OnTriggerEnter with a tagged object, so no physics is involved. Rescues are counted in
 * ItemManager's static counters, which must stand at zero when a test begins.
 */
#include <gtest/gtest.h>

#include "game/core/item_manager.h"
#include "game/track/people.h"
#include "tests/game/track/track_fixture.h"

namespace {

using game::ItemManager;
using game::People;
using track_test::TrackWorld;

constexpr eng::Color kGrey{0.5f, 0.5f, 0.5f, 1};
constexpr eng::Color kWhite{1, 1, 1, 1};

struct Villager {
  eng::ObjectRef root, magic, save;
  eng::Ref<eng::Renderer> body;
  eng::Ref<eng::Animator> anim;
};

// Builds the object tree by hand and wires it to either component. The fields are assigned before
// the closing step, because the tests read the starting look straight after that first frame.
template <class C>
Villager MakeVillager(TrackWorld& w) {
  auto& e = w.engine();
  Villager v;
  v.root = e.NewObject("Warga");
  auto controller = std::make_shared<eng::AnimatorController>();
  controller->states = {{"Struck", 1, true}, {"Cheer", 1, true}};
  controller->params = {{eng::AnimParam::Type::Bool, "happy", false}};
  controller->defaultState = "Struck";
  auto& anim = v.root->AddComponent<eng::Animator>();
  anim.controller = controller;
  v.anim = eng::Ref<eng::Animator>(&anim);
  v.body = eng::Ref<eng::Renderer>(&e.NewObject("Visual", v.root)->AddComponent<eng::Renderer>());
  v.magic = e.NewObject("Magic", v.root);
  v.save = e.NewObject("Rescue", v.root);
  auto& c = v.root->AddComponent<C>();
  c.peopleRenderer = v.body;
  c.particlePeople_magic = v.magic;
  // Only People has this field, so the line has to vanish at compile time for WargaController;
  // there the "Rescue" object exists but is wired to nothing.
  if constexpr (std::is_same_v<C, People>) c.particlePeople_save = v.save;
  w.Step();  // its first frame
  return v;
}

// Colour, magic and animator flag have to change together. The rescue effect is left to the
// caller, as it applies to People alone.
void ExpectStruck(const Villager& v, bool struck) {
  EXPECT_EQ(v.body->material.color, struck ? kGrey : kWhite);
  EXPECT_EQ(v.magic->activeSelf(), struck);
  EXPECT_EQ(v.anim->GetBool("happy"), !struck);
}

TEST(PeopleTest, SavedForFiveSecondsThenStruckAgain) {
  TrackWorld w;
  Villager v = MakeVillager<People>(w);
  auto& p = *v.root->GetComponent<People>();
  ExpectStruck(v, true);
  EXPECT_FALSE(v.save->activeSelf());

  p.OnTriggerEnter(w.Toucher("Enemy"));
  ExpectStruck(v, true);
  EXPECT_EQ(ItemManager::PeopleSave, 0);

  auto hero = w.Toucher("Player");
  p.OnTriggerEnter(hero);
  ExpectStruck(v, false);
  EXPECT_TRUE(v.save->activeSelf());
  // 4.9 s and then 0.2 s more bracket the five-second limit: still saved at 4.9, struck again at
  // 5.1.
  w.StepSeconds(4.9f);
  ExpectStruck(v, false);
  w.StepSeconds(0.2f);
  ExpectStruck(v, true);
  EXPECT_FALSE(v.save->activeSelf());

  w.StepSeconds(1);  // 6 s after the first save
  p.OnTriggerEnter(hero);
  EXPECT_EQ(ItemManager::PeopleSave, 2);
  EXPECT_EQ(ItemManager::totalPeopleCollected, 2);
}

TEST(PeopleTest, ASecondTouchCountsAndTheFirstTimerStillEndsIt) {
  TrackWorld w;
  Villager v = MakeVillager<People>(w);
  auto& p = *v.root->GetComponent<People>();
  auto hero = w.Toucher("Player");
  p.OnTriggerEnter(hero);
  w.StepSeconds(3);
  p.OnTriggerEnter(hero);
  EXPECT_EQ(ItemManager::PeopleSave, 2);
  EXPECT_EQ(ItemManager::totalPeopleCollected, 2);
  // Only 2.1 s after the second touch. Had that touch restarted the timer, the villager would stay
  // saved until 8 s.
  w.StepSeconds(2.1f);  // 5.1 s after the first touch
  ExpectStruck(v, true);
}

TEST(PeopleTest, PausedTimeHoldsTheRescue) {
  TrackWorld w;
  Villager v = MakeVillager<People>(w);
  v.root->GetComponent<People>()->OnTriggerEnter(w.Toucher("Player"));
  w.StepSeconds(2);
  // The ten seconds at scale 0 add nothing: 2 s before and 2.9 s after make 4.9, still saved, and
  // the last 0.2 s pass the limit.
  eng::Clock().timeScale = 0;
  w.StepSeconds(10);
  ExpectStruck(v, false);
  eng::Clock().timeScale = 1;
  w.StepSeconds(2.9f);
  ExpectStruck(v, false);
  w.StepSeconds(0.2f);
  ExpectStruck(v, true);
}

TEST(PeopleTest, WargaStartsSavedAndOnlyTheDemonStrikesIt) {
  TrackWorld w;
  Villager v = MakeVillager<game::WargaController>(w);
  auto& warga = *v.root->GetComponent<game::WargaController>();
  ExpectStruck(v, false);
  warga.OnTriggerEnter(w.Toucher("Player"));
  ExpectStruck(v, false);
  warga.OnTriggerEnter(w.Toucher("Enemy"));
  ExpectStruck(v, true);
  EXPECT_EQ(ItemManager::PeopleSave, 0);
}

}  // namespace
