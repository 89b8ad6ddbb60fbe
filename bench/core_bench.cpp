// One frame of the runtime with many trivial components: the cost the engine adds to
// every component, every frame.
#include <benchmark/benchmark.h>

#include "engine/core/engine.h"

namespace {

class Spinner : public eng::Component {
  ENG_COMPONENT(Spinner)
 public:
  float angle = 0;
  void Update() override { angle += eng::Clock().deltaTime * 90.f; }
  void FixedUpdate() override { angle *= 0.999f; }
  void LateUpdate() override { benchmark::DoNotOptimize(angle); }
};

void BM_FrameWithComponents(benchmark::State& state) {
  eng::GetLog().SetLevel(eng::LogLevel::Warning);
  eng::Engine e;
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) {
    auto parent = e.NewObject("group");
    parent->AddComponent<Spinner>();
  }
  e.Tick(1.f / 60.f);
  for (auto _ : state) e.Tick(1.f / 60.f);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FrameWithComponents)->Arg(1000)->Unit(benchmark::kMicrosecond);

class Holder : public eng::Component {
  ENG_COMPONENT(Holder)
 public:
  eng::ObjectRef child;
};

// Copying a 20-object template with internal references (a chunk's worth of content).
void BM_InstantiateTemplate(benchmark::State& state) {
  eng::Engine e;
  auto tmpl = e.NewPrototype("T");
  auto& h = tmpl->AddComponent<Holder>();
  for (int i = 0; i < 20; ++i) h.child = e.NewPrototype("c", tmpl);
  for (auto _ : state) {
    auto c = e.Instantiate(tmpl, {0, 0, 0}, eng::Quat::Identity());
    e.DestroyImmediate(c);
  }
}
BENCHMARK(BM_InstantiateTemplate)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
