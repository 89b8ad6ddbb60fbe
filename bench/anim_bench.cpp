#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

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

// A whole engine frame with 100 animators and nothing else, for scale.
void BM_FrameWith100Animators(benchmark::State& state) {
  Scene s(100);
  for (auto _ : state) s.engine.Tick(1.f / 60.f);
}
BENCHMARK(BM_FrameWith100Animators);

}  // namespace
