#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/allocations.h"
#include "engine/anim/animator.h"

using namespace eng;

namespace {

// The hero's shape of controller: a few states, bools, a trigger and an any-state death.
std::shared_ptr<const AnimatorController> Controller() {
  auto c = std::make_shared<AnimatorController>();
  c->states = {
      {"Run", 1.f, true}, {"Slide", 0.5f, false}, {"Jump", 0.8f, false}, {"Die", 1.f, false}};
  c->params = {{AnimParam::Type::Bool, "jump", false},
               {AnimParam::Type::Bool, "slide", false},
               {AnimParam::Type::Trigger, "die", false}};
  using M = AnimCondition::Mode;
  c->transitions = {{"Run", "Slide", {{M::If, "slide"}}, std::nullopt},
                    {"Slide", "Run", {}, 1.f},
                    {"Run", "Jump", {{M::If, "jump"}}, std::nullopt},
                    {"Jump", "Run", {{M::IfNot, "jump"}}, std::nullopt},
                    {"", "Die", {{M::If, "die"}}, std::nullopt}};
  c->defaultState = "Run";
  return c;
}

struct Scene {
  Engine engine;
  std::vector<Ref<Animator>> animators;
  explicit Scene(int n) {
    auto def = Controller();
    for (int i = 0; i < n; ++i) {
      auto& a = engine.NewObject("a")->AddComponent<Animator>();
      a.controller = def;
      animators.emplace_back(&a);
    }
    engine.Tick(1.f / 60.f);  // every animator joins the service in its first Update
  }
};

// One frame's animation advance for 100 animators, half of them flipping a bool each
// frame so transitions keep firing.
void BM_AnimatorAdvance100(benchmark::State& state) {
  Scene s(100);
  auto* service = s.engine.GetService<AnimationService>();
  bool flip = false;
  for (auto _ : state) {
    flip = !flip;
    for (size_t i = 0; i < s.animators.size(); i += 2) s.animators[i]->SetBool("jump", flip);
    service->AfterRoutines();
  }
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_AnimatorAdvance100);

// 100 rigs, each of ten parts, each animator playing a looping clip with ten curves
// (rotations, positions and a scale, four keys each): one frame's advance and pose.
void BM_Animators100x10Curves(benchmark::State& state) {
  Engine engine;
  auto clip = AnimationClip::New("run", 0.6f, true);
  for (int i = 0; i < 10; ++i) {
    std::string part = "Part" + std::to_string(i);
    auto prop = i % 3 == 0 ? ClipProperty::LocalPosition
                           : (i == 8 ? ClipProperty::LocalScale : ClipProperty::LocalEuler);
    clip->Curve(part, prop)
        .Key(0.f, {0, 1, 0})
        .Key(0.2f, {30, 1.2f, 0})
        .Key(0.4f, {-30, 0.8f, 0})
        .Key(0.6f, {0, 1, 0});
  }
  clip->AddEvent(0.5f, "Footstep");
  auto c = std::make_shared<AnimatorController>();
  c->states = {{"Run", 0.6f, true, clip}, {"Other", 1.f, true}};
  c->defaultState = "Run";
  for (int n = 0; n < 100; ++n) {
    ObjectRef rig = engine.NewObject("rig");
    for (int i = 0; i < 10; ++i) engine.NewObject("Part" + std::to_string(i), rig);
    auto& a = rig->AddComponent<Animator>();
    a.controller = c;
    a.speed = 0.9f + 0.002f * static_cast<float>(n);  // out of step, as a crowd is
  }
  for (int i = 0; i < 60; ++i) engine.Tick(1.f / 60.f);  // joined, bound, warmed up
  auto* service = engine.GetService<AnimationService>();
  unsigned long long frames = 0, allocs = 0;
  for (auto _ : state) {
    unsigned long long before = HeapAllocations();
    service->AfterRoutines();
    allocs += HeapAllocations() - before;
    ++frames;
  }
  state.counters["allocs_per_frame"] = frames ? double(allocs) / double(frames) : 0.0;
  state.counters["curves"] = 1000;
}
BENCHMARK(BM_Animators100x10Curves)->Unit(benchmark::kMicrosecond);

// A whole engine frame with 100 animators and nothing else, for scale.
void BM_FrameWith100Animators(benchmark::State& state) {
  Scene s(100);
  for (auto _ : state) s.engine.Tick(1.f / 60.f);
}
BENCHMARK(BM_FrameWith100Animators);

}  // namespace
