#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "tests/support/world.h"

using namespace eng;
using testing_support::TestWorld;

namespace {

// A hero-like controller: a looping run, a one-pass slide that returns by exit time,
// a jump held by a bool, and a death reached from any state by a trigger.
std::shared_ptr<const AnimatorController> HeroController() {
  auto c = std::make_shared<AnimatorController>();
  c->name = "hero";
  c->states = {{"Run", 1.f, true},
               {"Slide", 0.5f, false},
               {"Jump", 0.8f, false},
               {"Die", 1.f, false},
               {"Hit", 0.25f, false}};
  c->params = {{AnimParam::Type::Bool, "jump", false},
               {AnimParam::Type::Bool, "slide", false},
               {AnimParam::Type::Trigger, "die", false},
               {AnimParam::Type::Trigger, "hit", false}};
  using M = AnimCondition::Mode;
  c->transitions = {
      {"Run", "Slide", {{M::If, "slide"}}, std::nullopt},
      {"Slide", "Run", {}, 1.f},
      {"Run", "Jump", {{M::If, "jump"}}, std::nullopt},
      {"Jump", "Run", {{M::IfNot, "jump"}}, std::nullopt},
      {"Jump", "Hit", {{M::If, "hit"}}, std::nullopt},
      {"", "Die", {{M::If, "die"}}, std::nullopt},
  };
  c->defaultState = "Run";
  return c;
}

struct AnimWorld : ::testing::Test {
  TestWorld world;
  Ref<Animator> Make(std::shared_ptr<const AnimatorController> c = HeroController()) {
    auto o = world.engine().NewObject("animated");
    auto& a = o->AddComponent<Animator>();
    a.controller = std::move(c);
    return Ref<Animator>(&a);
  }
  bool Logged(const std::string& part) {
    for (const auto& l : world.log().lines())
      if (l.text.find(part) != std::string::npos) return true;
    return false;
  }
  std::string State(const Ref<Animator>& a) {
    return std::string(a->GetCurrentAnimatorStateInfo(0).name);
  }
  float Time(const Ref<Animator>& a) { return a->GetCurrentAnimatorStateInfo(0).normalizedTime; }
};

TEST_F(AnimWorld, NormalisedTimeReachesOneAfterTheScaledLengthAndGrowsPastIt) {
  struct Case {
    const char* state;
    float speed, timeScale;
    int framesToOne;  // frames of 1/60 s until normalised time 1
  };
  const Case cases[] = {
      {"Run", 1.f, 1.f, 60},    // looping: still grows past 1
      {"Die", 1.f, 1.f, 60},    // one pass
      {"Run", 2.f, 1.f, 30},    // animator speed
      {"Run", 1.f, 0.5f, 120},  // time scale
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.state) + " speed " + std::to_string(k.speed) + " scale " +
                 std::to_string(k.timeScale));
    auto a = Make();
    a->speed = k.speed;
    world.engine().time.timeScale = k.timeScale;
    a->Play(k.state);
    world.Step(k.framesToOne - 1);
    EXPECT_EQ(State(a), k.state);
    EXPECT_LT(Time(a), 1.f);
    world.Step();
    EXPECT_GE(Time(a), 1.f);
    world.Step(k.framesToOne);
    EXPECT_EQ(State(a), k.state);
    EXPECT_NEAR(Time(a), 2.f, 1e-4f);
    world.engine().Destroy(a->gameObject());
  }
}

TEST_F(AnimWorld, StartsInTheDefaultStateAndPlayRestartsAtZero) {
  auto a = Make();
  EXPECT_EQ(State(a), "Run");
  EXPECT_EQ(Time(a), 0.f);
  world.Step(30);
  a->Play("Run");
  EXPECT_EQ(Time(a), 0.f);
  a->Play("NoSuchState");  // ignored
  EXPECT_EQ(State(a), "Run");
  // A layer the controller does not have reports nothing.
  EXPECT_EQ(a->GetCurrentAnimatorStateInfo(1).name, "");
}

TEST_F(AnimWorld, DisabledAnimatorKeepsItsLastStateAndTime) {
  for (bool deactivateObject : {false, true}) {
    SCOPED_TRACE(deactivateObject ? "object deactivated" : "component disabled");
    auto a = Make();
    a->Play("Die");
    world.Step(90);
    ASSERT_EQ(State(a), "Die");
    float before = Time(a);
    if (deactivateObject)
      a->gameObject()->SetActive(false);
    else
      a->SetEnabled(false);
    a->SetTrigger("die");
    world.Step(60);
    EXPECT_EQ(State(a), "Die");
    EXPECT_EQ(Time(a), before);
    if (deactivateObject)
      a->gameObject()->SetActive(true);
    else
      a->SetEnabled(true);
    world.Step();
    // Enabled again it goes on where it was; the held trigger fires nothing into the
    // state it is already in.
    EXPECT_EQ(State(a), "Die");
    EXPECT_GT(Time(a), before);
    world.engine().Destroy(a->gameObject());
  }
}

TEST_F(AnimWorld, BoolTransitionsAndExitTime) {
  auto a = Make();
  world.Step();
  a->SetBool("slide", true);
  world.Step();
  EXPECT_EQ(State(a), "Slide");
  EXPECT_TRUE(a->GetBool("slide"));
  // The slide returns to the run only after one full pass (0.5 s = 30 frames), held
  // bool or not; the fired frame starts the new state at 0.
  world.Step(29);
  EXPECT_EQ(State(a), "Slide");
  world.Step();
  EXPECT_EQ(State(a), "Run");
  EXPECT_EQ(Time(a), 0.f);
  // Still held: the run goes straight back into the slide next frame.
  world.Step();
  EXPECT_EQ(State(a), "Slide");

  a->Play("Run");
  a->SetBool("slide", false);
  a->SetBool("jump", true);
  world.Step();
  EXPECT_EQ(State(a), "Jump");
  world.Step(10);
  EXPECT_EQ(State(a), "Jump");  // held
  a->SetBool("jump", false);
  world.Step();
  EXPECT_EQ(State(a), "Run");  // IfNot
}

TEST_F(AnimWorld, TriggerStaysSetUntilATransitionConsumesItThenFiresOnce) {
  auto a = Make();
  // "hit" is only used from Jump: set in Run it waits.
  a->SetTrigger("hit");
  world.Step(20);
  EXPECT_EQ(State(a), "Run");
  a->SetBool("jump", true);
  world.Step();
  EXPECT_EQ(State(a), "Jump");
  world.Step();
  EXPECT_EQ(State(a), "Hit");

  // The any-state death fires once; played away, the consumed trigger does not return.
  a->SetTrigger(Animator::StringToHash("die"));
  world.Step();
  EXPECT_EQ(State(a), "Die");
  a->Play("Run");
  a->SetBool("jump", false);
  world.Step(5);
  EXPECT_EQ(State(a), "Run");

  // A reset trigger fires nothing.
  a->SetTrigger("die");
  a->ResetTrigger("die");
  world.Step();
  EXPECT_EQ(State(a), "Run");
}

TEST_F(AnimWorld, AnyStateTransitionOnAHeldBoolDoesNotRestartItsTarget) {
  auto c = std::make_shared<AnimatorController>();
  c->states = {{"Walk", 1.f, true}, {"Cheer", 2.f, true}};
  c->params = {{AnimParam::Type::Bool, "happy", false}};
  c->transitions = {{"", "Cheer", {{AnimCondition::Mode::If, "happy"}}, std::nullopt},
                    {"Cheer", "Walk", {{AnimCondition::Mode::IfNot, "happy"}}, std::nullopt}};
  c->defaultState = "Walk";
  auto a = Make(c);
  a->SetBool("happy", true);
  world.Step();
  EXPECT_EQ(State(a), "Cheer");
  world.Step(60);
  EXPECT_EQ(State(a), "Cheer");
  EXPECT_NEAR(Time(a), 0.5f, 1e-4f);
  a->SetBool("happy", false);
  world.Step();
  EXPECT_EQ(State(a), "Walk");
}

TEST_F(AnimWorld, NothingMovesAtTimeScaleZeroAndAPausedTriggerFiresOnResume) {
  auto a = Make();
  world.Step(10);
  float before = Time(a);
  world.engine().time.timeScale = 0;
  a->SetTrigger("die");
  world.Step(30);
  EXPECT_EQ(State(a), "Run");
  EXPECT_EQ(Time(a), before);
  world.engine().time.timeScale = 1;
  world.Step();
  EXPECT_EQ(State(a), "Die");
}

// Whatever order the components were made in, a parameter set in Update is seen by
// that frame's transitions, and LateUpdate reads the result.
std::vector<std::string>* g_seen = nullptr;
class SlideSetter : public Component {
  ENG_COMPONENT(SlideSetter)
 public:
  Ref<Animator> target;
  void Update() override {
    if (Clock().frameCount == 3) target->SetBool("slide", true);
  }
  void LateUpdate() override {
    if (Clock().frameCount == 3) g_seen->emplace_back(target->GetCurrentAnimatorStateInfo().name);
  }
};

TEST_F(AnimWorld, ParametersSetInUpdateAreSeenTheSameFrameWhateverTheComponentOrder) {
  std::vector<std::string> seen;
  g_seen = &seen;
  for (bool setterFirst : {true, false}) {
    auto o = world.engine().NewObject("hero");
    SlideSetter* setter = nullptr;
    if (setterFirst) setter = &o->AddComponent<SlideSetter>();
    auto& a = o->AddComponent<Animator>();
    a.controller = HeroController();
    if (!setterFirst) setter = &o->AddComponent<SlideSetter>();
    setter->target = Ref<Animator>(&a);
  }
  world.Step(3);
  g_seen = nullptr;
  EXPECT_EQ(seen, (std::vector<std::string>{"Slide", "Slide"}));
}

TEST_F(AnimWorld, SharedDefinitionKeepsEachAnimatorsOwnParametersAndCopiesCarryTheirs) {
  auto def = HeroController();
  auto a = Make(def);
  auto b = Make(def);
  a->SetBool("jump", true);
  world.Step();
  EXPECT_EQ(State(a), "Jump");
  EXPECT_EQ(State(b), "Run");
  EXPECT_FALSE(b->GetBool("jump"));

  // A template's animator: the copy gets the set-up and advances on its own.
  auto proto = world.engine().NewPrototype("villager");
  auto& pa = proto->AddComponent<Animator>();
  pa.controller = def;
  pa.SetBool("slide", true);
  auto copy = world.engine().Instantiate(proto)->GetComponent<Animator>();
  ASSERT_TRUE(copy);
  world.Step();
  EXPECT_EQ(State(copy), "Slide");
  EXPECT_EQ(pa.GetCurrentAnimatorStateInfo().name, "Run");  // templates never advance

  // A new definition starts over in its own default state.
  auto other = std::make_shared<AnimatorController>(*def);
  other->defaultState = "Jump";
  a->controller = other;
  EXPECT_EQ(State(a), "Jump");
  EXPECT_FALSE(a->GetBool("jump"));
}

TEST_F(AnimWorld, UnknownNamesAreIgnoredAndBrokenDefinitionsSayHowToFixThem) {
  auto c = std::make_shared<AnimatorController>();
  c->name = "broken";
  c->states = {{"A", 1.f, true}, {"B", 1.f, true}};
  c->params = {{AnimParam::Type::Bool, "go", false}, {AnimParam::Type::Trigger, "shot", false}};
  using M = AnimCondition::Mode;
  c->transitions = {{"A", "Nowhere", {}, std::nullopt},
                    {"A", "B", {{M::IfNot, "missing"}}, std::nullopt},
                    {"A", "B", {{M::If, "go"}}, std::nullopt}};
  c->defaultState = "Unset";
  auto a = Make(c);
  EXPECT_EQ(State(a), "A");  // unknown default: the first state
  a->SetBool("nope", true);
  a->SetTrigger("go");       // a bool, not a trigger
  a->SetBool("shot", true);  // a trigger, not a bool
  world.Step(3);
  EXPECT_EQ(State(a), "A");  // the transition on a missing parameter never fires
  EXPECT_FALSE(a->GetBool("go"));
  EXPECT_FALSE(a->GetBool("shot"));
  a->SetBool("go", true);
  world.Step();
  EXPECT_EQ(State(a), "B");
  EXPECT_TRUE(Logged("unknown state 'Nowhere'"));
  EXPECT_TRUE(Logged("unknown parameter 'missing'"));
  EXPECT_TRUE(Logged("no bool 'nope'"));

  // Without a controller it reports nothing and takes every call.
  auto bare = Make(nullptr);
  bare->SetTrigger("die");
  bare->Play("Run");
  world.Step();
  EXPECT_EQ(State(bare), "");
}

TEST(AnimHash, StableAndDistinct) {
  EXPECT_EQ(Animator::StringToHash("Death"), Animator::StringToHash(std::string("Dea") + "th"));
  EXPECT_NE(Animator::StringToHash("Death"), Animator::StringToHash("Run"));
  EXPECT_NE(Animator::StringToHash("jump"), Animator::StringToHash("Jump"));
}

// ---------------------------------------------------------------- clip player

struct ClipWorld : ::testing::Test {
  TestWorld world;
  Ref<Animation> Make(bool playAutomatically = false) {
    auto o = world.engine().NewPrototype("hint");
    auto& p = o->AddComponent<Animation>();
    p.clip = "wobble";
    p.clips = {AnimationClip::New("wobble", 0.5f, false), AnimationClip::New("swipe", 1.f, true)};
    p.playAutomatically = playAutomatically;
    return world.engine().Instantiate(o)->GetComponent<Animation>();
  }
};

TEST_F(ClipWorld, NonLoopingClipStopsAfterItsLengthOfScaledTime) {
  auto p = Make();
  EXPECT_FALSE(p->isPlaying());
  p->Play();
  EXPECT_TRUE(p->isPlaying());
  EXPECT_EQ(p->playingClip(), "wobble");
  world.engine().time.timeScale = 0;
  world.Step(100);
  EXPECT_TRUE(p->isPlaying());
  world.engine().time.timeScale = 1;
  world.Step(29);
  EXPECT_TRUE(p->isPlaying());
  world.Step();
  EXPECT_FALSE(p->isPlaying());
  EXPECT_EQ(p->playingClip(), "");
}

TEST_F(ClipWorld, PlayStopAndNamedClips) {
  auto p = Make();
  EXPECT_TRUE(p->Play("swipe"));
  world.Step(20);
  float t = p->time();
  // Playing the clip already playing does not rewind it; a loop never ends.
  EXPECT_TRUE(p->Play("swipe"));
  EXPECT_FLOAT_EQ(p->time(), t);
  world.Step(200);
  EXPECT_TRUE(p->isPlaying());
  // Another clip starts from the beginning.
  p->Play();
  EXPECT_EQ(p->playingClip(), "wobble");
  EXPECT_EQ(p->time(), 0.f);
  EXPECT_FALSE(p->Play("missing"));
  EXPECT_EQ(p->playingClip(), "wobble");
  p->Stop();
  EXPECT_FALSE(p->isPlaying());

  // A clip given later can be played by name, and replaces one of the same name.
  p->AddClip(AnimationClip::New("swipe", 0.25f, false));
  p->AddClip(AnimationClip::New("tap", 1.f, false));
  EXPECT_EQ(p->clips.size(), 3u);
  EXPECT_TRUE(p->Play("swipe"));
  world.Step(15);
  EXPECT_FALSE(p->isPlaying());
}

TEST_F(ClipWorld, PlaysAutomaticallyWhenEnabledAndStopsWhenHidden) {
  auto p = Make(true);
  EXPECT_EQ(p->playingClip(), "wobble");
  p->Play("swipe");
  p->gameObject()->SetActive(false);
  EXPECT_FALSE(p->isPlaying());
  EXPECT_FALSE(p->Play("swipe"));  // an inactive player plays nothing
  p->gameObject()->SetActive(true);
  EXPECT_EQ(p->playingClip(), "wobble");
}

}  // namespace
