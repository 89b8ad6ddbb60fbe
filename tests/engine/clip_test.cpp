/*
 * Checks keyframe clips from the bottom up: curves and clip time are sampled on their own first,
 * then an Animator poses a small object tree, and last an Animation component poses widgets. A
 * plain Step lasts a sixtieth of a second, so the expected poses come from the frame count: 30
 * frames are 0.5 s, halfway through a one-second clip. The Rig tests share the clips and
 * controller built in SetUp and often add curves or events to them before stepping. The controller
 * holds the same clip objects, so those additions reach the running animator.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/ui/widgets.h"
#include "tests/support/world.h"

using namespace eng;
using testing_support::TestWorld;

namespace {

TEST(ClipSampling, KeysHoldOutsideTheirSpanBlendOrStepBetween) {
  ClipCurve linear{"", ClipProperty::LocalPosition, {}};
  // The first key is at 0.5 s, so time 0 falls outside the span and holds {1, 0}. At 1.0 s the
  // blend is halfway: x = 1 + (3 - 1) * 0.5 = 2 and y = 5.
  linear.Key(0.5f, {1, 0, 0}).Key(1.5f, {3, 10, 0});
  ClipCurve stepped{"", ClipProperty::LocalPosition, {}};
  // The key that opens a span decides how the span runs. At 1.5 s, between the stepped 5 and the
  // linear 7, the result is still 5, where a blend would give 6.
  stepped.Step(0.f, 1.f).Step(1.f, 5.f).Key(2.f, 7.f);
  ClipCurve single{"", ClipProperty::LocalScale, {}};
  single.Key(0.3f, {2, 2, 2});
  ClipCurve active{"", ClipProperty::Active, {}};
  active.Key(0.f, 1.f).Key(1.f, 0.f);  // never blended, even on linear keys
  // Only the first two channels are compared. Curves keyed with a single number are expected to
  // leave the second at 0.
  struct Case {
    const char* what;
    const ClipCurve* curve;
    float time;
    float x, y;
  };
  const Case cases[] = {
      {"before the first key", &linear, 0.f, 1, 0},
      {"between keys", &linear, 1.f, 2, 5},
      {"on the last key", &linear, 1.5f, 3, 10},
      {"after the last key", &linear, 9.f, 3, 10},
      {"stepped holds", &stepped, 0.99f, 1, 0},
      {"stepped changes on its key", &stepped, 1.f, 5, 0},
      {"a stepped key before a linear one holds too", &stepped, 1.5f, 5, 0},
      {"one key holds before", &single, 0.f, 2, 2},
      {"one key holds after", &single, 5.f, 2, 2},
      {"active on", &active, 0.9f, 1, 0},
      {"active off", &active, 1.f, 0, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    ClipValue v = k.curve->Sample(k.time);
    EXPECT_FLOAT_EQ(v.v[0], k.x);
    EXPECT_FLOAT_EQ(v.v[1], k.y);
  }
  // A curve without keys has nothing to hold, and must give zero instead of reading a key that
  // isn't there.
  EXPECT_FLOAT_EQ(ClipCurve{}.Sample(1.f).v[0], 0.f);
}

TEST(ClipSampling, LoopingClipsWrapAndOthersHoldTheirEnd) {
  auto loop = AnimationClip::New("loop", 2.f, true);
  auto once = AnimationClip::New("once", 2.f, false);
  struct Case {
    double elapsed;
    float looped, clamped;
  };
  // 5.5 s into a 2 s clip is two full passes plus 1.5 s. Exactly 2.0 s already counts as the next
  // pass for the loop, but as the held end for the other. Negative time gives 0 for both; the loop
  // does not wrap it backwards to 1.
  const Case cases[] = {{0.5, 0.5f, 0.5f}, {2.0, 0.f, 2.f}, {5.5, 1.5f, 2.f}, {-1, 0.f, 0.f}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.elapsed);
    EXPECT_FLOAT_EQ(loop->LocalTime(k.elapsed), k.looped);
    EXPECT_FLOAT_EQ(once->LocalTime(k.elapsed), k.clamped);
  }
}

TEST(ClipSampling, QuaternionCurvesTakeTheShortWayRound) {
  ClipCurve q{"", ClipProperty::LocalRotation, {}};
  Quat a = Quat::Euler(0, 10, 0);
  Quat b = Quat::Euler(0, 350, 0);
  // Yaws of 10 and 350 degrees are 20 apart through zero, so halfway must be no turn at all; the
  // long way round would give 180.
  q.Key(0.f, a).Key(1.f, Quat{-b.x, -b.y, -b.z, -b.w});  // the same turn, other hemisphere
  ClipValue mid = q.Sample(0.5f);
  Quat m{mid.v[0], mid.v[1], mid.v[2], mid.v[3]};
  // A quaternion and its negation are the same rotation, so a dot product of 1 or -1 is equally
  // right.
  EXPECT_NEAR(std::abs(Dot(m, Quat::Identity())), 1.f, 1e-5f);
}

// A rig of three objects: root, "Legs", "Legs/FrontLeft", and an animator on the root.
struct Rig : ::testing::Test {
  // Declared before the handles, so the engine is built first and torn down after them.
  TestWorld world;
  // Counts matching lines instead of stopping at the first, so that tests can tell a warning given
  // once from one repeated every frame.
  size_t Logged(const std::string& part) {
    size_t n = 0;
    for (const auto& l : world.log().lines()) n += l.text.find(part) != std::string::npos;
    return n;
  }
  ObjectRef root, legs, leg;
  Ref<Animator> anim;
  std::shared_ptr<AnimationClip> swing = AnimationClip::New("swing", 1.f, true);
  std::shared_ptr<AnimationClip> kneel = AnimationClip::New("kneel", 0.5f, false);

  void SetUp() override {
    // Both swing curves are linear over one second, so at clip time t the leg stands at 90 * t
    // degrees and the root at height t.
    swing->Curve("Legs/FrontLeft", ClipProperty::LocalEuler).Key(0, {0, 0, 0}).Key(1, {90, 0, 0});
    swing->Curve("", ClipProperty::LocalPosition).Key(0, {0, 0, 0}).Key(1, {0, 1, 0});
    kneel->Curve("Legs", ClipProperty::LocalScale).Key(0, {1, 1, 1}).Key(0.5f, {1, 0.5f, 1});
    kneel->Curve("Legs/FrontLeft", ClipProperty::Active).Step(0, 1.f).Step(0.25f, 0.f);
    auto c = std::make_shared<AnimatorController>();
    c->name = "rig";
    // Length and loop flag repeat those of each state's clip. "Still" has no clip, for the test
    // that such a state leaves the pose alone.
    c->states = {{"Swing", 1.f, true, swing}, {"Kneel", 0.5f, false, kneel}, {"Still", 1.f}};
    c->params = {{AnimParam::Type::Bool, "down", false}};
    // The only transition leads from Swing to Kneel. There is none back, so a test that wants
    // Swing again has to call Play.
    c->transitions = {{"Swing", "Kneel", {{AnimCondition::Mode::If, "down"}}, std::nullopt}};
    c->defaultState = "Swing";
    root = world.engine().NewObject("rig");
    legs = world.engine().NewObject("Legs", root);
    leg = world.engine().NewObject("FrontLeft", legs);
    anim = Ref<Animator>(&root->AddComponent<Animator>());
    // AddComponent on a live object runs the creation hooks before it returns, so the animator
    // gets its controller only after them.
    anim->controller = c;
  }
  float LegAngle() { return leg->localEulerAngles().x; }
};

TEST_F(Rig, StatesPoseTheirTargetsFromTheStatesTime) {
  world.Step(30);
  EXPECT_NEAR(LegAngle(), 45.f, 0.1f);
  EXPECT_NEAR(root->localPosition().y, 0.5f, 1e-4f);
  world.Step(45);  // 1.25 s: looped round
  EXPECT_NEAR(LegAngle(), 22.5f, 0.1f);
  // Kneeling: the transition switches the reported state at once and poses from 0.
  anim->SetBool("down", true);
  // The frame that takes the transition poses Kneel at time 0, so the scale is still 1 and the leg
  // still on. Kneel's time counts from the next frame.
  world.Step();
  EXPECT_EQ(anim->GetCurrentAnimatorStateInfo().name, "Kneel");
  EXPECT_FLOAT_EQ(legs->localScale().y, 1.f);
  EXPECT_TRUE(leg->activeSelf());
  world.Step(15);  // 0.25 s: the stepped active key turns the leg off
  EXPECT_FALSE(leg->activeSelf());
  EXPECT_NEAR(legs->localScale().y, 0.75f, 1e-4f);
  // 75 frames after entry are 1.25 s, or 2.5 lengths of the half-second state, hence the
  // normalised time above 2.
  world.Step(60);  // clamped: holds the last key while normalised time grows
  EXPECT_NEAR(legs->localScale().y, 0.5f, 1e-5f);
  EXPECT_GT(anim->GetCurrentAnimatorStateInfo().normalizedTime, 2.f);
  // A state without a clip leaves the pose as it was.
  anim->Play("Still");
  world.Step(10);
  EXPECT_NEAR(legs->localScale().y, 0.5f, 1e-5f);
}

TEST_F(Rig, DisabledOrPausedAnimatorWritesNothingAndKeepsItsState) {
  world.Step(30);
  // Three ways to halt the animator: disabling the component, deactivating its object, and
  // stopping game time. No frame runs between rounds, so each one starts from 0.5 s.
  for (int way = 0; way < 3; ++way) {
    SCOPED_TRACE(way);
    float angle = LegAngle();
    leg->SetLocalRotation(Quat::Euler(angle, 0, 0));
    if (way == 0) anim->SetEnabled(false);
    if (way == 1) root->SetActive(false);
    if (way == 2) world.engine().time.timeScale = 0;
    // Something else moves the leg meanwhile: the animator must not write over it.
    leg->SetLocalPosition({0, 0, 7});
    // Only the time-stop round raises the condition: with no time passing, even a transition that
    // is due must wait. It has to be lowered again before time resumes, or the next step would go
    // to Kneel.
    anim->SetBool("down", way == 2);
    world.Step(20);
    EXPECT_EQ(anim->GetCurrentAnimatorStateInfo().name, "Swing");
    EXPECT_NEAR(anim->GetCurrentAnimatorStateInfo().normalizedTime, 0.5f, 1e-4f);
    EXPECT_NEAR(LegAngle(), angle, 1e-3f);
    EXPECT_EQ(leg->localPosition().z, 7.f);
    anim->SetEnabled(true);
    root->SetActive(true);
    world.engine().time.timeScale = 1;
    anim->SetBool("down", false);
  }
  // 30 frames before the halts and 6 after make 0.6 s, so 90 * 0.6 = 54 degrees.
  world.Step(6);
  EXPECT_NEAR(LegAngle(), 54.f, 0.1f);  // goes on from where it stood
}

TEST_F(Rig, PoseBlendEasesWhatIsDrawnButNotTheReportedState) {
  anim->poseBlend = 0.1f;
  world.Step(30);  // leg at 45 degrees
  anim->SetBool("down", true);
  // Kneel gets a fixed leg angle, so the blend has to cover 90 degrees, from 45 to -45.
  kneel->Curve("Legs/FrontLeft", ClipProperty::LocalEuler).Key(0, {-45, 0, 0});
  world.Step();
  EXPECT_EQ(anim->GetCurrentAnimatorStateInfo().name, "Kneel");
  // One frame of six into the blend: close to where it was, already on its way.
  float first = leg->localRotation().EulerAngles().x;
  // An even blend over six frames would turn 15 degrees a frame and stand near 30 here. The bounds
  // also exclude a jump straight to -45 and a leg that has not moved.
  EXPECT_GT(first, 25.f);
  EXPECT_LT(first, 45.f);
  world.Step(6);
  EXPECT_NEAR(leg->localEulerAngles().x, 315.f, 0.1f);  // -45, fully the new pose
}

TEST_F(Rig, AMissingTargetIsLoggedOnceAndTheOtherCurvesStillPlay) {
  // Two different failures: a path that leads to no object, and an object that exists but lacks
  // what the property needs. Each must be reported once, although 45 frames try to pose it.
  swing->Curve("Legs/BackRight", ClipProperty::LocalScale).Key(0, {2, 2, 2});
  swing->Curve("Legs", ClipProperty::Color).Key(0, {1, 0, 0, 1});  // no widget there
  world.Step(45);
  EXPECT_EQ(Logged("'Legs/BackRight', which is not below it"), 1u);
  EXPECT_EQ(Logged("which has no widget for that property"), 1u);
  EXPECT_NEAR(root->localPosition().y, 0.75f, 1e-3f);
  // A target removed later is skipped quietly.
  world.engine().Destroy(legs);
  // Removing "Legs" takes its child along, so the leg curve loses its target too. The root's own
  // curve runs on to frame 50.
  world.Step(5);
  EXPECT_NEAR(root->localPosition().y, 50.f / 60.f, 1e-3f);
}

// Event handlers are bound to a component, which lets a template's copy call its own and lets a
// removed listener be noticed.
struct Counter : Component {
  ENG_COMPONENT(Counter)
 public:
  std::vector<std::string> heard;
  Ref<Animator> replay;  // plays this state from the handler, when set
};

TEST_F(Rig, EventsFireOncePerPassAlsoAcrossTheEndOfALongFrame) {
  // Added out of time order on purpose: they must be heard by their place in the clip.
  swing->AddEvent(0.5f, "mid");
  swing->AddEvent(0.f, "start");
  swing->AddEvent(1.f, "end");
  auto& counter = root->AddComponent<Counter>();
  for (const char* e : {"start", "mid", "end"})
    anim->clipEvents.push_back(
        OnClipEvent(e, counter, [e](Counter& c) { c.heard.emplace_back(e); }));
  world.Step();  // entering the state reaches its start
  EXPECT_EQ(counter.heard, (std::vector<std::string>{"start"}));
  world.Step(29);
  EXPECT_EQ(counter.heard.size(), 2u);  // "mid" at 0.5 s exactly
  world.Step(20);
  EXPECT_EQ(counter.heard.size(), 2u);
  // One long frame (a third of a second) from 0.833 s over the end to 1.167 s: the end,
  // the next pass's start, nothing twice.
  world.Step(1, 1.f / 3.f);
  // The frame is also the longest the engine passes on, since it clamps longer ones to a third of
  // a second.
  EXPECT_EQ(counter.heard, (std::vector<std::string>{"start", "mid", "end", "start"}));
  world.Step(20);  // 1.5 s
  EXPECT_EQ(counter.heard.back(), "mid");
  EXPECT_EQ(counter.heard.size(), 5u);

  // A one-pass clip fires its end once, however long it is held afterwards.
  kneel->AddEvent(1.f, "end");
  counter.heard.clear();
  anim->Play("Kneel");
  world.Step(120);
  EXPECT_EQ(counter.heard, (std::vector<std::string>{"end"}));
}

TEST_F(Rig, AnEventHandlerThatPlaysAnotherStateStopsTheRestOfThatPass) {
  swing->AddEvent(0.1f, "kneel");
  swing->AddEvent(0.2f, "late");
  auto& counter = root->AddComponent<Counter>();
  counter.replay = anim;
  anim->clipEvents.push_back(OnClipEvent("kneel", counter, [](Counter& c) {
    c.heard.emplace_back("kneel");
    c.replay->Play("Kneel");
  }));
  anim->clipEvents.push_back(
      OnClipEvent("late", counter, [](Counter& c) { c.heard.emplace_back("late"); }));
  // A single 0.3 s frame passes both events. The first handler leaves Swing, so "late" belongs to
  // a pass that is over and must not be heard.
  world.Step(1, 0.3f);
  EXPECT_EQ(counter.heard, (std::vector<std::string>{"kneel"}));
  EXPECT_EQ(anim->GetCurrentAnimatorStateInfo().name, "Kneel");
  // A handler on a removed component is a logged missing reference, not a crash.
  auto listener = world.engine().NewObject("listener");
  auto& gone = listener->AddComponent<Counter>();
  anim->clipEvents = {OnClipEvent("kneel", gone, [](Counter& c) { c.heard.emplace_back("x"); })};
  // Removal takes effect at the end of the next frame, while the event lies 0.1 s in, about six
  // frames on. The component is therefore gone when its handler comes due, and ten frames reach
  // the event only once.
  world.engine().Destroy(listener);
  anim->Play("Swing");
  world.Step(10);
  EXPECT_EQ(Logged("points at a removed component"), 1u);
}

TEST_F(Rig, ACopyOfATemplatePosesItsOwnPartsAndCallsItsOwnHandlers) {
  auto proto = world.engine().NewPrototype("villager");
  auto body = world.engine().NewPrototype("Legs", proto);
  // The names must spell the clip's path "Legs/FrontLeft", because each copy finds its targets by
  // path below its own root.
  world.engine().NewPrototype("FrontLeft", body);
  auto& a = proto->AddComponent<Animator>();
  // The copies share this controller and its clips; their playing state and targets must stay
  // separate.
  a.controller = anim->controller;
  auto& counter = proto->AddComponent<Counter>();
  swing->AddEvent(0.5f, "mid");
  a.clipEvents.push_back(
      OnClipEvent("mid", counter, [](Counter& c) { c.heard.emplace_back("mid"); }));
  auto one = world.engine().Instantiate(proto);
  auto two = world.engine().Instantiate(proto);
  world.Step(30);
  for (auto copy : {one, two}) {
    EXPECT_NEAR(copy->GetChild(0)->GetChild(0)->localEulerAngles().x, 45.f, 0.1f);
    EXPECT_EQ(copy->GetComponent<Counter>()->heard.size(), 1u);
  }
  EXPECT_TRUE(counter.heard.empty());  // the template itself never plays
  EXPECT_EQ(proto->GetChild(0)->GetChild(0)->localEulerAngles().x, 0.f);
}

// The clip player poses widgets: colour, alpha and the rectangle.
TEST(ClipPlayer, PlaysClipsOnWidgetsAndFiresTheirEvents) {
  TestWorld world;
  auto hint = world.engine().NewObject("SwipeHint");
  auto& rect = hint->AddComponent<RectTransform>();
  rect.SetSizeAround({0.5f, 0.5f}, {100, 100});
  auto& img = hint->AddComponent<Image>();
  auto hand = world.engine().NewObject("Hand", hint);
  auto& label = hand->AddComponent<Text>();
  auto clip = AnimationClip::New("swipe_left", 1.f, false);
  clip->Curve("", ClipProperty::AnchoredPosition).Key(0, {0, 0}).Key(1, {-200, 0});
  clip->Curve("", ClipProperty::SizeDelta).Key(0, {100, 100}).Key(1, {50, 150});
  clip->Curve("", ClipProperty::Alpha).Key(0, 0.f).Key(0.5f, 1.f);
  clip->Curve("Hand", ClipProperty::Color).Key(0, Color{1, 0, 0, 1}).Key(1, Color{0, 0, 1, 1});
  clip->AddEvent(1.f, "done");
  auto& player = hint->AddComponent<Animation>();
  player.AddClip(clip);
  int done = 0;
  auto& counter = hint->AddComponent<Counter>();
  // The count lives in a local variable; the component is there only because a handler needs one
  // to be bound to.
  player.clipEvents.push_back(OnClipEvent("done", counter, [&done](Counter&) { ++done; }));
  img.color = {0.2f, 0.3f, 0.4f, 1.f};
  ASSERT_TRUE(player.Play("swipe_left"));
  world.Step(30);
  // The size changes during the move, so the corner alone does not show the position. Halfway, the
  // width is 75 and the centre -100, which puts the left edge at -137.5.
  Vec2 centre = rect.offsetMin + rect.sizeDelta() * 0.5f;
  EXPECT_NEAR(centre.x, -100.f, 0.01f);
  EXPECT_NEAR(rect.sizeDelta().x, 75.f, 0.01f);
  EXPECT_NEAR(rect.sizeDelta().y, 125.f, 0.01f);
  EXPECT_NEAR(img.color.a, 1.f, 1e-5f);
  EXPECT_FLOAT_EQ(img.color.r, 0.2f);  // alpha alone leaves the colour
  EXPECT_NEAR(label.color.r, 0.5f, 1e-4f);
  EXPECT_NEAR(label.color.b, 0.5f, 1e-4f);
  // 70 frames in all run past the one-second end, so the player stops by itself with the last keys
  // applied.
  world.Step(40);
  EXPECT_FALSE(player.isPlaying());
  EXPECT_EQ(done, 1);
  EXPECT_NEAR(rect.offsetMin.x + rect.sizeDelta().x * 0.5f, -200.f, 0.01f);
  // Stopped, the pose stays and nothing more is written.
  rect.offsetMin = {0, 0};
  world.Step(5);
  EXPECT_EQ(rect.offsetMin.x, 0.f);
}

}  // namespace
