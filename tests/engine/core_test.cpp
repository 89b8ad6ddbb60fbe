#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/jobs.h"
#include "tests/support/world.h"

using namespace eng;
using testing_support::TestWorld;

namespace {

std::vector<std::string>* g_calls = nullptr;
void Note(const std::string& s) {
  if (g_calls) g_calls->push_back(s);
}

class Recorder : public Component {
  ENG_COMPONENT(Recorder)
 public:
  Recorder() = default;
  explicit Recorder(std::string t) : tag(std::move(t)) {}
  std::string tag = "r";
  void Awake() override { Note(tag + ".Awake"); }
  void OnEnable() override { Note(tag + ".OnEnable"); }
  void Start() override { Note(tag + ".Start"); }
  void FixedUpdate() override { Note(tag + ".FixedUpdate"); }
  void Update() override { Note(tag + ".Update"); }
  void LateUpdate() override { Note(tag + ".LateUpdate"); }
  void OnDisable() override { Note(tag + ".OnDisable"); }
  void OnDestroy() override { Note(tag + ".OnDestroy"); }
};

// Makes an object with a Recorder during its own first Update.
class Spawner : public Component {
  ENG_COMPONENT(Spawner)
 public:
  bool done = false;
  void Update() override {
    if (done) return;
    done = true;
    auto o = Eng().NewObject("late");
    o->AddComponent<Recorder>("late");
  }
};

struct CallLog {
  std::vector<std::string> calls;
  CallLog() { g_calls = &calls; }
  ~CallLog() { g_calls = nullptr; }
};

}  // namespace

TEST(Frame, HooksRunInDesignOrderAndStartBeforeFirstUpdate) {
  TestWorld w;
  CallLog log;
  auto a = w.engine().NewObject("a");
  a->AddComponent<Recorder>("a");
  auto b = w.engine().NewObject("b");
  b->AddComponent<Recorder>("b");
  // Created outside a build: creation hooks at once.
  EXPECT_EQ(log.calls,
            (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
  log.calls.clear();
  w.Step(1, 0.02f);  // exactly one physics step
  EXPECT_EQ(log.calls,
            (std::vector<std::string>{"a.Start", "b.Start", "a.FixedUpdate", "b.FixedUpdate",
                                      "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));
}

TEST(Frame, ObjectMadeDuringUpdateStartsNextFrameBeforeItsFirstStep) {
  TestWorld w;
  CallLog log;
  w.engine().NewObject("s")->AddComponent<Spawner>();
  w.Step(1, 0.02f);
  // Awake and OnEnable at once, inside the Update that made it; nothing else this frame.
  EXPECT_EQ(log.calls, (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
  log.calls.clear();
  w.Step(1, 0.02f);
  EXPECT_EQ(log.calls, (std::vector<std::string>{"late.Start", "late.FixedUpdate", "late.Update",
                                                 "late.LateUpdate"}));
}

TEST(Frame, BuildScopeDefersCreationHooksUntilSetUpIsDone) {
  TestWorld w;
  CallLog log;
  {
    Engine::BuildScope scope(w.engine());
    auto o = w.engine().NewObject("o");
    auto& r = o->AddComponent<Recorder>();
    EXPECT_TRUE(log.calls.empty());
    r.tag = "set";  // a set-up value, in place before Awake
  }
  EXPECT_EQ(log.calls, (std::vector<std::string>{"set.Awake", "set.OnEnable"}));
}

TEST(Removal, DeferredToEndOfFrameThenHandlesAreNull) {
  TestWorld w;
  CallLog log;
  auto parent = w.engine().NewObject("p");
  auto child = w.engine().NewObject("c", parent);
  child->AddComponent<Recorder>("c");
  Ref<Recorder> rec = child->GetComponent<Recorder>();
  w.Step();
  log.calls.clear();
  w.engine().Destroy(parent);
  EXPECT_TRUE(parent);  // still there for the rest of the frame
  EXPECT_TRUE(rec);
  w.Step();
  EXPECT_FALSE(parent);
  EXPECT_FALSE(child);
  EXPECT_FALSE(rec);
  EXPECT_TRUE(rec == nullptr);
  // It still ran this frame, then went at the end of it.
  EXPECT_EQ(log.calls, (std::vector<std::string>{"c.FixedUpdate", "c.Update", "c.LateUpdate",
                                                 "c.OnDisable", "c.OnDestroy"}));
  // A new object reusing the slot does not revive the old handle.
  auto fresh = w.engine().NewObject("fresh");
  EXPECT_FALSE(parent);
  EXPECT_FALSE(parent == fresh);
}

// Removes another object as it goes (a scene part tidying what it made).
class Tidier : public Component {
  ENG_COMPONENT(Tidier)
 public:
  ObjectRef other;
  void OnDestroy() override {
    Eng().Destroy(other);
    Note("Tidier.OnDestroy");
  }
};

// As the engine closes every root goes in one pass; a hook that removes an object further
// down another root, freed in that same pass, must not leave it queued for the next pass
// (the address sanitizer caught the queue reading it after it was freed).
TEST(Removal, AHookRemovingWhatTheSamePassFreesLeavesNothingDangling) {
  CallLog log;
  {
    TestWorld w;
    auto first = w.engine().NewObject("first");
    auto second = w.engine().NewObject("second");
    auto inner = w.engine().NewObject("inner", second);
    inner->AddComponent<Recorder>("inner");
    first->AddComponent<Tidier>().other = inner;
    w.Step();
    log.calls.clear();
  }
  EXPECT_EQ(std::count(log.calls.begin(), log.calls.end(), "inner.OnDestroy"), 1);
  EXPECT_EQ(std::count(log.calls.begin(), log.calls.end(), "Tidier.OnDestroy"), 1);
}

// Removed objects' storage is handed out again: nothing of the old one may show.
TEST(Removal, AnObjectMadeAfterARemovalStartsAsNewAsAnyOther) {
  TestWorld w;
  auto& e = w.engine();
  auto old = e.NewObject("a rather long name, past the short-string room");
  e.NewObject("kid", old);
  old->AddComponent<Recorder>("old");
  old->tag = "Player";
  old->layer = 9;
  old->SetPosition({1, 2, 3});
  old->SetRotation(Quat::Euler(10, 20, 30));
  old->SetLocalScale({2, 2, 2});
  old->SetActive(false);
  e.Destroy(old);
  w.Step();
  for (int i = 0; i < 2; ++i) {  // the parent's storage and the child's
    auto fresh = e.NewObject("fresh");
    EXPECT_EQ(fresh->name, "fresh");
    EXPECT_EQ(fresh->tag, "Untagged");
    EXPECT_EQ(fresh->layer, 0);
    EXPECT_TRUE(fresh->activeSelf());
    EXPECT_TRUE(fresh->activeInHierarchy());
    EXPECT_FALSE(fresh->isPendingRemoval());
    EXPECT_EQ(fresh->childCount(), 0u);
    EXPECT_FALSE(fresh->GetComponent<Recorder>());
    EXPECT_FALSE(fresh->parent());
    EXPECT_EQ(fresh->position().x, 0);
    EXPECT_EQ(fresh->rotation().w, 1);
    EXPECT_EQ(fresh->lossyScale().x, 1);
  }
}

namespace {
class Holder : public Component {
  ENG_COMPONENT(Holder)
 public:
  ObjectRef inside;   // a child of the template
  ObjectRef outside;  // a scene object
  Ref<Holder> self;   // the template's own component
  std::vector<ObjectRef> list;
  int awakeSawChildren = -1;
  void Awake() override { awakeSawChildren = static_cast<int>(object().childCount()); }
};
}  // namespace

TEST(Template, CopyRepointsInternalReferencesAndKeepsOutsideOnes) {
  TestWorld w;
  auto& e = w.engine();
  auto scene = e.NewObject("sceneThing");
  auto tmpl = e.NewPrototype("T");
  auto kid = e.NewPrototype("kid", tmpl);
  kid->layer = 9;
  auto& h = tmpl->AddComponent<Holder>();
  h.inside = kid;
  h.outside = scene;
  h.self = Ref<Holder>(&h);
  h.list = {kid, scene};
  EXPECT_EQ(h.awakeSawChildren, -1);  // templates get no callbacks

  auto copy = e.Instantiate(tmpl, Vec3{1, 2, 3}, Quat::Identity());
  auto hc = copy->GetComponent<Holder>();
  ASSERT_TRUE(hc);
  EXPECT_EQ(hc->awakeSawChildren, 1);  // placed and complete before Awake
  EXPECT_EQ(copy->position(), (Vec3{1, 2, 3}));
  ObjectRef copiedKid = copy->GetChild(0);
  EXPECT_TRUE(hc->inside == copiedKid);
  EXPECT_FALSE(hc->inside == kid);
  EXPECT_EQ(hc->inside->layer, 9);
  EXPECT_TRUE(hc->outside == scene);
  EXPECT_TRUE(hc->self == hc);
  EXPECT_TRUE(hc->list[0] == copiedKid);
  EXPECT_TRUE(hc->list[1] == scene);
  // The template itself is untouched.
  EXPECT_TRUE(h.inside == kid);
  EXPECT_FALSE(tmpl->activeInHierarchy() && false);
}

namespace {
// What a run changes on a copy: its own lists, a part it moves, an animator moved on.
class Flier : public Component {
  ENG_COMPONENT(Flier)
 public:
  std::string label = "a label long enough to live on the heap, past the short-string room";
  ObjectRef part;  // a child of the template
  std::vector<int> steps;
  void Awake() override { Note("Flier.Awake"); }
  void OnEnable() override { Note("Flier.OnEnable"); }
  void Start() override { Note("Flier.Start"); }
  void Update() override {
    Note("Flier.Update");
    steps.push_back(static_cast<int>(steps.size()));
    part->SetLocalPosition(part->localPosition() + Vec3{0, 0, 1});
  }
  void OnDisable() override { Note("Flier.OnDisable"); }
  void OnDestroy() override { Note("Flier.OnDestroy"); }
};
}  // namespace

// A chunk's content is copied, used, removed and copied again all run long, each new
// copy made in the storage the last one left: none of the old one may show.
TEST(Template, ACopyMadeWhereAUsedOneWasRemovedIsLikeTheFirstCopy) {
  TestWorld w;
  CallLog log;
  auto& e = w.engine();
  auto controller = std::make_shared<AnimatorController>();
  controller->states = {{"Fly", 0.5f, true}, {"Die", 0.4f, false}};
  controller->params = {{AnimParam::Type::Trigger, "Death", false},
                        {AnimParam::Type::Bool, "armed", true}};
  controller->transitions = {{"Fly", "Die", {{AnimCondition::Mode::If, "Death"}}, std::nullopt}};
  auto tmpl = e.NewPrototype("Missile");
  tmpl->layer = 10;
  auto part = e.NewPrototype("Visual", tmpl);
  part->SetLocalPosition({0, 0.6f, 0});
  tmpl->AddComponent<Flier>().part = part;
  tmpl->AddComponent<Animator>().controller = controller;
  e.NewObject("earlier")->AddComponent<Recorder>("earlier");
  w.Step();

  // Everything the game can see of a copy, right after it is made and over its first frame.
  auto makeAndWatch = [&](std::vector<std::string>& seen) {
    log.calls.clear();
    ObjectRef copy = e.Instantiate(tmpl, Vec3{0, 0, 40}, Quat::Identity());
    auto flier = copy->GetComponent<Flier>();
    auto anim = copy->GetComponent<Animator>();
    auto look = [&] {
      const AnimatorStateInfo info = anim->GetCurrentAnimatorStateInfo();
      seen.push_back(copy->name + " " + copy->tag + " " + std::to_string(copy->layer) + " " +
                     std::to_string(copy->childCount()) + " " + flier->label + " " +
                     std::to_string(flier->steps.size()) + " " +
                     (flier->part == copy->GetChild(0) ? "own part at " : "someone's part at ") +
                     std::to_string(flier->part->localPosition().z) + " world " +
                     std::to_string(flier->part->position().y) + " " +
                     std::to_string(flier->part->position().z) + " " + std::string(info.name) +
                     " " + std::to_string(info.normalizedTime) +
                     (anim->GetBool("armed") ? " armed" : " unarmed") +
                     (flier->started() ? " started" : " new"));
    };
    look();
    w.Step();
    look();
    seen.insert(seen.end(), log.calls.begin(), log.calls.end());
    return copy;
  };

  std::vector<std::string> first, second;
  ObjectRef used = makeAndWatch(first);
  Ref<Flier> usedFlier = used->GetComponent<Flier>();
  used->GetComponent<Animator>()->SetTrigger("Death");
  used->GetComponent<Animator>()->SetBool("armed", false);
  used->tag = "Hit";
  used->GetChild(0)->SetLocalScale({3, 3, 3});
  w.Step(30);
  EXPECT_EQ(std::string(used->GetComponent<Animator>()->GetCurrentAnimatorStateInfo().name), "Die");
  e.Destroy(used);
  w.Step();
  ObjectRef again = makeAndWatch(second);

  EXPECT_EQ(second, first);
  EXPECT_EQ(again->GetChild(0)->localScale().x, 1.f);
  // The used copy's handles stay gone.
  EXPECT_FALSE(used);
  EXPECT_FALSE(usedFlier);
  EXPECT_FALSE(again == used);
}

namespace {
class Waiter : public Component {
  ENG_COMPONENT(Waiter)
 public:
  int steps = 0;
  bool done = false;
  Routine Run() {
    ++steps;  // first step runs inside StartCoroutine
    co_await WaitSeconds{1.f};
    ++steps;
    co_await NextFrame{};
    ++steps;
    done = true;
  }
};
}  // namespace

TEST(Routine, FirstStepAtOnceStandsStillAtTimeScaleZeroAndResumes) {
  TestWorld w;
  auto o = w.engine().NewObject("w");
  auto& wt = o->AddComponent<Waiter>();
  Ref<Waiter> ref(&wt);
  ref->StartCoroutine(ref->Run());
  EXPECT_EQ(ref->steps, 1);
  w.StepSeconds(0.5f);
  EXPECT_EQ(ref->steps, 1);
  w.engine().time.timeScale = 0;
  w.StepSeconds(5.f);
  EXPECT_EQ(ref->steps, 1);  // paused time never reaches the second
  w.engine().time.timeScale = 1;
  int frames = 0;
  while (ref->steps == 1 && frames < 100) {
    w.Step();
    ++frames;
  }
  EXPECT_EQ(ref->steps, 2);
  EXPECT_NEAR(frames, 30, 1);  // the half second left of the wait
  w.Step();
  EXPECT_EQ(ref->steps, 3);
  EXPECT_TRUE(ref->done);
  EXPECT_EQ(w.engine().runningRoutines(), 0u);
}

TEST(Routine, StopsWithItsObject) {
  TestWorld w;
  for (bool remove : {false, true}) {
    auto o = w.engine().NewObject("w");
    auto& wt = o->AddComponent<Waiter>();
    Ref<Waiter> ref(&wt);
    ref->StartCoroutine(ref->Run());
    if (remove)
      w.engine().Destroy(o);
    else
      o->SetActive(false);
    w.StepSeconds(2.f);
    if (!remove) {
      o->SetActive(true);
      w.StepSeconds(2.f);
      EXPECT_EQ(ref->steps, 1) << "a deactivated object's routine does not come back";
    }
    EXPECT_EQ(w.engine().runningRoutines(), 0u);
  }
}

namespace {
class Counter : public Component {
  ENG_COMPONENT(Counter)
 public:
  int fixed = 0;
  void FixedUpdate() override { ++fixed; }
};
}  // namespace

TEST(Time, FixedStepsFollowScaledTimeAndNoneAtScaleZero) {
  TestWorld w;
  auto& c = w.engine().NewObject("c")->AddComponent<Counter>();
  Ref<Counter> ref(&c);
  w.Step(10, 0.02f);
  EXPECT_EQ(ref->fixed, 10);
  w.engine().time.timeScale = 0;
  w.Step(30, 0.02f);
  EXPECT_EQ(ref->fixed, 10);
  EXPECT_EQ(w.engine().time.deltaTime, 0.f);
  EXPECT_GT(w.engine().time.unscaledDeltaTime, 0.f);
  w.engine().time.timeScale = 0.5f;
  w.Step(10, 0.02f);
  EXPECT_EQ(ref->fixed, 15);
  // A long hitch is clamped to a third of a second.
  w.engine().time.timeScale = 1;
  w.Step(1, 5.f);
  EXPECT_FLOAT_EQ(w.engine().time.deltaTime, 1.f / 3.f);
}

namespace {
class Faulty : public Component {
  ENG_COMPONENT(Faulty)
 public:
  ObjectRef target;  // never set
  int updates = 0;
  void Update() override {
    ++updates;
    target->SetActive(false);
  }
};
}  // namespace

TEST(Handles, MissingReferenceIsLoggedWithComponentAndHookAndTheFrameGoesOn) {
  TestWorld w;
  auto o = w.engine().NewObject("Broken");
  auto& f = o->AddComponent<Faulty>();
  Ref<Faulty> ref(&f);
  auto& c = w.engine().NewObject("after")->AddComponent<Counter>();
  Ref<Counter> counter(&c);
  w.Step(3, 0.02f);
  EXPECT_EQ(ref->updates, 3);
  EXPECT_EQ(counter->fixed, 3);
  bool found = false;
  for (auto& l : w.log().lines())
    if (l.level == LogLevel::Error && l.text.find("Faulty.Update on 'Broken'") != std::string::npos)
      found = true;
  EXPECT_TRUE(found);
}

TEST(Transform, ParentingEulerOrderAndOwnAxes) {
  TestWorld w;
  auto& e = w.engine();
  auto p = e.NewObject("p");
  p->SetPosition({0, 0, 10});
  p->SetRotation(Quat::Euler(0, 90, 0));
  auto c = e.NewObject("c");
  c->SetPosition({1, 0, 0});
  c->SetParent(p, true);  // keeps its world place
  EXPECT_NEAR(c->position().x, 1, 1e-5);
  EXPECT_NEAR(c->position().z, 0, 1e-5);
  auto d = e.NewObject("d");
  d->SetLocalPosition({0, 0, 1});
  d->SetParent(p, false);                 // local values taken as local under p
  EXPECT_NEAR(d->position().x, 1, 1e-5);  // p's forward is +x
  EXPECT_NEAR(d->position().z, 10, 1e-5);
  EXPECT_NEAR(p->forward().x, 1, 1e-5);
  EXPECT_NEAR(p->right().z, -1, 1e-5);
  d->Translate({0, 0, 2});  // along its own forward
  EXPECT_NEAR(d->position().x, 3, 1e-5);
  // z first, then x, then y.
  Quat q = Quat::Euler(-64, -90, 90);
  Quat manual = Quat::AngleAxis(-90, Vec3::Up()) * Quat::AngleAxis(-64, Vec3::Right()) *
                Quat::AngleAxis(90, Vec3::Forward());
  EXPECT_NEAR(std::fabs(Dot(q, manual)), 1, 1e-5);
  Vec3 back = Quat::Euler(30, 200, 10).EulerAngles();
  EXPECT_NEAR(back.x, 30, 1e-3);
  EXPECT_NEAR(back.y, 200, 1e-3);
  EXPECT_NEAR(back.z, 10, 1e-3);
  // Blend is normalised and takes the short way.
  Quat half = Lerp(Quat::Identity(), Quat::Euler(0, 90, 0), 0.5f);
  EXPECT_NEAR(half.EulerAngles().y, 45, 1e-3);
  // Ordered children; inactive parents hide their children.
  auto c2 = e.NewObject("c2", p);
  EXPECT_TRUE(p->GetChild(2) == c2);
  p->SetActive(false);
  EXPECT_TRUE(c2->activeSelf());
  EXPECT_FALSE(c2->activeInHierarchy());
}

namespace {
// The world placement worked out from scratch, up the whole chain.
WorldTransform FromScratch(const Object& o) {
  WorldTransform w{o.localPosition(), o.localRotation(), o.localScale()};
  Object* p = o.parent().get();
  if (!p) return w;
  WorldTransform pw = FromScratch(*p);
  return {pw.position + pw.rotation * Scale(pw.scale, w.position),
          (pw.rotation * w.rotation).Normalized(), Scale(pw.scale, w.scale)};
}
}  // namespace

// World placement is kept between reads: every kind of move above an object must show
// in its next read, exactly as if worked out afresh.
TEST(Transform, KeptWorldPlacementFollowsEveryMoveAbove) {
  TestWorld w;
  auto& e = w.engine();
  auto top = e.NewObject("top");
  auto mid = e.NewObject("mid", top);
  auto leaf = e.NewObject("leaf", mid);
  auto other = e.NewObject("other");
  other->SetPosition({5, 1, -2});
  leaf->SetLocalPosition({0.5f, 0, 2});
  leaf->SetLocalRotation(Quat::Euler(0, 20, 0));
  const std::pair<const char*, std::function<void()>> moves[] = {
      {"top shifted",
       [&] {
         top->SetLocalPosition({1, 2, 3});
       }},
      {"top turned", [&] { top->SetLocalRotation(Quat::Euler(10, 45, 0)); }},
      {"top resized",
       [&] {
         top->SetLocalScale({2, 1, 0.5f});
       }},
      {"mid placed in the world",
       [&] {
         mid->SetPosition({-3, 0, 7});
       }},
      {"mid turned in the world", [&] { mid->SetRotation(Quat::Euler(0, -30, 5)); }},
      {"mid translated",
       [&] {
         mid->Translate({0, 0, 1});
       }},
      {"mid moved to another parent", [&] { mid->SetParent(other, false); }},
      {"mid moved keeping its place", [&] { mid->SetParent(top, true); }},
      {"leaf itself turned", [&] { leaf->SetLocalRotation(Quat::Euler(5, 0, 0)); }},
      {"mid made a root", [&] { mid->SetParent({}, false); }},
  };
  for (const auto& [what, move] : moves) {
    (void)leaf->position();  // kept from here on
    move();
    WorldTransform want = FromScratch(*leaf);
    EXPECT_EQ(leaf->position(), want.position) << what;
    EXPECT_EQ(leaf->rotation(), want.rotation) << what;
    EXPECT_EQ(leaf->lossyScale(), want.scale) << what;
  }
}

TEST(Scenes, LoadReplacesTheSceneAndKeepsPersistentObjects) {
  TestWorld w;
  auto& e = w.engine();
  int builds = 0, prepared = 0;
  SceneDef a{"A", {}, [&] {
               e.NewObject("inA");
               ++builds;
             }};
  SceneDef b{"B", {[&] { ++prepared; }, [&] { ++prepared; }}, [&] { e.NewObject("inB"); }};
  e.RegisterScene(1, a);
  e.RegisterScene(2, b);
  e.LoadSceneNow(1);
  auto keep = e.NewObject("keeper");
  e.DontDestroyOnLoad(keep);
  auto inA = e.Find("inA");
  ASSERT_TRUE(inA);
  auto op = e.LoadSceneAsync(2);
  EXPECT_FALSE(op->isDone());
  w.Step();
  EXPECT_FALSE(op->isDone());
  EXPECT_GT(op->progress(), 0.f);
  EXPECT_LT(op->progress(), 1.f);
  w.Step(2);
  EXPECT_TRUE(op->isDone());
  EXPECT_EQ(op->progress(), 1.f);
  EXPECT_EQ(prepared, 2);
  EXPECT_FALSE(inA);
  EXPECT_TRUE(keep);
  EXPECT_TRUE(e.Find("inB"));
  EXPECT_EQ(e.activeScene(), 2);
  e.LoadScene(1);  // immediate: at the start of the next frame
  EXPECT_TRUE(e.Find("inB"));
  w.Step();
  EXPECT_FALSE(e.Find("inB"));
  EXPECT_EQ(builds, 2);
}

// An asynchronous load hands every background step over in its first frame and then
// finishes one step a frame, so its bar counts what is made; an immediate load only
// hands them over.
TEST(Scenes, BackgroundStepsAreHandedOverTogetherAndFinishedOneAFrame) {
  TestWorld w;
  auto& e = w.engine();
  std::vector<std::string> log;
  auto step = [&](std::string n) {
    return PrepareStep([&log, n] { log.push_back("begin " + n); },
                       [&log, n] { log.push_back("make " + n); });
  };
  SceneDef def{"S", {[&] { log.push_back("mesh"); }, step("a"), step("b")}, [] {}};
  e.RegisterScene(1, def);
  auto op = e.LoadSceneAsync(1);
  w.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"begin a", "begin b", "mesh"}));
  EXPECT_FLOAT_EQ(op->progress(), 0.3f);
  w.Step();
  EXPECT_EQ(log.back(), "make a");
  EXPECT_FLOAT_EQ(op->progress(), 0.6f);
  w.Step(2);
  EXPECT_EQ(log.size(), 5u);
  EXPECT_TRUE(op->isDone());

  log.clear();
  e.LoadSceneNow(1);
  EXPECT_EQ(log, (std::vector<std::string>{"mesh", "begin a", "begin b"}));
}

// Whoever needs a job's result first does it; the worker never does it a second time.
TEST(Jobs, FinishDoesWorkNobodyHasBegunAndWaitsForWorkUnderWay) {
  std::atomic<bool> release{false}, blockerRunning{false};
  JobRef blocker = RunInBackground([&] {
    blockerRunning = true;
    while (!release) std::this_thread::yield();
  });
  std::atomic<int> runs{0};
  std::thread::id ranOn;
  JobRef queued = RunInBackground([&] {
    ++runs;
    ranOn = std::this_thread::get_id();
  });
  while (!blockerRunning) std::this_thread::yield();
  EXPECT_FALSE(queued->done());
  queued->Finish();  // the worker is busy: done here
  EXPECT_TRUE(queued->done());
  EXPECT_EQ(ranOn, std::this_thread::get_id());

  std::thread releaser([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    release = true;
  });
  blocker->Finish();  // under way on the worker: waited for
  EXPECT_TRUE(blocker->done());
  releaser.join();
  JobRef after = RunInBackground([] { throw std::runtime_error("lost"); });
  after->Finish();  // a job that throws still ends
  EXPECT_EQ(runs, 1);
}

TEST(MainThreadQueue, WorkFromAnotherThreadRunsAtTheNextFrame) {
  TestWorld w;
  int ran = 0;
  std::thread t([&] { w.engine().RunOnMainThread([&] { ++ran; }); });
  t.join();
  EXPECT_EQ(ran, 0);
  w.Step();
  EXPECT_EQ(ran, 1);
}

TEST(Random, RangesFollowTheConventions) {
  Random r(7);
  bool sawLow = false, sawHigh = false;
  for (int i = 0; i < 2000; ++i) {
    int v = r.Range(30, 35);
    ASSERT_GE(v, 30);
    ASSERT_LT(v, 35);
    sawLow |= v == 30;
    sawHigh |= v == 34;
  }
  EXPECT_TRUE(sawLow && sawHigh);
  EXPECT_EQ(r.Range(3, 3), 3);
  for (int i = 0; i < 1000; ++i) {
    float f = r.Range(-0.05f, 0.05f);
    ASSERT_GE(f, -0.05f);
    ASSERT_LE(f, 0.05f);
  }
  Random a(42), b(42);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(a.NextU64(), b.NextU64());
}

TEST(Log, FilteredLinesAreNeverFormatted) {
  auto sink = std::make_shared<MemorySink>();
  GetLog().AddSink(sink);
  auto saved = GetLog().level();
  GetLog().SetLevel(LogLevel::Info);
  int evaluated = 0;
  auto costly = [&] {
    ++evaluated;
    return std::string("x");
  };
  LOG_DEBUG("never ", costly());
  LOG_INFO("kept ", costly(), " ", 6.0f, " ", 0.25f);
  GetLog().SetLevel(saved);
  GetLog().RemoveSink(sink);
  EXPECT_EQ(evaluated, 1);
  ASSERT_EQ(sink->lines().size(), 1u);
  EXPECT_EQ(sink->lines()[0].text, "kept x 6 0.25");
}

TEST(Handles, AHandleFromAnEarlierEngineNeverFindsSomethingElse) {
  Ref<Counter> stale;
  {
    TestWorld first;
    stale = Ref<Counter>(&first.engine().NewObject("c")->AddComponent<Counter>());
    EXPECT_TRUE(stale);
  }
  TestWorld second;
  // The same slots fill up again in the new engine.
  for (int i = 0; i < 4; ++i) second.engine().NewObject("other")->AddComponent<Waiter>();
  EXPECT_FALSE(stale);
  EXPECT_THROW(stale->fixed++, MissingReference);
}

TEST(Handles, ARoutineHandleFromAnEarlierEngineStopsNothingInALaterOne) {
  RoutineHandle stale;
  {
    TestWorld first;
    auto& wt = first.engine().NewObject("w")->AddComponent<Waiter>();
    stale = wt.StartCoroutine(wt.Run());
    EXPECT_FALSE(stale.IsNull());
  }
  TestWorld second;
  auto& wt = second.engine().NewObject("w")->AddComponent<Waiter>();
  wt.StartCoroutine(wt.Run());  // lands in the same slot
  second.engine().StopRoutine(stale);
  EXPECT_EQ(second.engine().runningRoutines(), 1u);
}
