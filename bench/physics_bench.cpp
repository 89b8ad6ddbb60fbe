/*
 * Times three physics operations on a synthetic track: a full step with the chunks moving, a
 * controller move and a sphere query. Each benchmark builds its own Track, whose engine owns the
 * objects, so the raw hero pointer is good only while that Track lives. Only the step benchmark
 * calls Advance; the other two leave the chunks where they were built.
 */
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/physics/physics.h"

namespace {

// A stretch of track as the game holds it: chunks 10 long, each with obstacle
// triggers (and their solid side plates) and coins hanging under an ObjectRoot, the
// ground under the hero, and the hero's controller at the origin.
struct Track {
  std::unique_ptr<eng::Engine> engine = std::make_unique<eng::Engine>();
  std::vector<eng::ObjectRef> chunks;
  eng::CharacterController* hero = nullptr;

  explicit Track(int volumes) {
    auto& e = *engine;
    eng::ObjectRef ground = e.NewObject("HeroGround");
    ground->SetLocalPosition({0, -0.5f, 0});
    ground->AddComponent<eng::BoxCollider>().size = {6, 1, 8};
    eng::ObjectRef heroObj = e.NewObject("Barong");
    heroObj->SetLocalScale({0.3f, 0.3f, 0.3f});
    hero = &heroObj->AddComponent<eng::CharacterController>();
    hero->radius = 1.5f;
    hero->height = 6.f;
    hero->center = {0, 3, 0};
    // Starts at 1 for the ground box, so 300 volumes means 299 things in 30 chunks, the last
    // holding nine.
    int made = 1;
    for (int c = 0; made < volumes; ++c) {
      eng::ObjectRef chunk = e.NewObject("chunk");
      chunk->SetLocalPosition({0, 0, 5.f + 10.f * static_cast<float>(c)});
      eng::ObjectRef root = e.NewObject("ObjectRoot", chunk);
      chunks.push_back(chunk);
      for (int k = 0; k < 10 && made < volumes; ++k, ++made) {
        eng::ObjectRef o = e.NewObject("thing", root);
        float lane = static_cast<float>(k % 3 - 1) * 1.5f;
        o->SetLocalPosition({lane, 0.6f, static_cast<float>(k)});
        // k = 0 is a trigger box and k = 5 the thin solid plate, both on layer 10, which
        // BM_CheckSphere masks for; the other eight are coins.
        if (k % 5 == 0) {
          o->layer = 10;
          auto& b = o->AddComponent<eng::BoxCollider>();
          b.isTrigger = k != 5;  // one solid plate per chunk
          b.size = k == 5 ? eng::Vec3{0.05f, 1.2f, 0.4f} : eng::Vec3{1.3f, 1.2f, 0.4f};
        } else {
          o->layer = 9;
          auto& s = o->AddComponent<eng::SphereCollider>();
          s.isTrigger = true;
          s.radius = 0.3f;
        }
      }
    }
  }
  void Advance(float dz) {
    for (auto& c : chunks) {
      eng::Vec3 p = c->localPosition();
      p.z -= dz;
      // Jumping ahead by the whole row keeps the spacing at 10: with 30 chunks, -20.2 becomes
      // 279.8.
      if (p.z < -20.f) p.z += 10.f * static_cast<float>(chunks.size());
      c->SetLocalPosition(p);
    }
  }
};

void BM_PhysicsStep(benchmark::State& state) {
  Track t(static_cast<int>(state.range(0)));
  auto& ph = eng::Physics::Get();
  for (auto _ : state) {
    t.Advance(0.2f);
    ph.PhysicsStep();
  }
  state.counters["volumes"] = static_cast<double>(ph.colliderCount());
}
BENCHMARK(BM_PhysicsStep)->Arg(300)->Arg(1200)->Unit(benchmark::kMicrosecond);

void BM_ControllerMove(benchmark::State& state) {
  Track t(300);
  for (auto _ : state) benchmark::DoNotOptimize(t.hero->Move({0, -0.0074f, 0}));
}
BENCHMARK(BM_ControllerMove)->Unit(benchmark::kMicrosecond);

void BM_CheckSphere(benchmark::State& state) {
  Track t(300);
  auto& ph = eng::Physics::Get();
  float z = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(ph.CheckSphere({0, 0.6f, z}, 0.4f, 1u << 10));
    // Steps z by 2 up to 292, then restarts at 0, so the queries cover the row instead of one
    // spot.
    z = z > 290.f ? 0.f : z + 2.f;
  }
}
BENCHMARK(BM_CheckSphere)->Unit(benchmark::kMicrosecond);

}  // namespace
