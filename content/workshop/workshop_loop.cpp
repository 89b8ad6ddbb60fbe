#include "content/workshop/workshop_loop.h"

#include <algorithm>
#include <string>

#include "game/core/game_manager.h"
#include "game/core/tags.h"
#include "game/track/tiles_move.h"
#include "game/workshop/object_pooler.h"

namespace content::workshop {

namespace {
constexpr float kBehindZ = -20.f;
// A tile is brought round a little after it has refilled itself at -20.
constexpr float kTileRoundZ = -24.f;
}  // namespace

void WorkshopLoop::Start() {
  game::GameManager::instance->Play();
  // No interface here to ask for help on, once a finished tutorial lets distance count.
  if (auto* streamer = game::Tiles_Move::get.get()) streamer->bantuanPanel = true;
  nextDrop_ = eng::Clock().time + dropEvery;
}

// After every update has moved its part, so a street brought round lines up with
// where its far end stands in this frame.
void WorkshopLoop::LateUpdate() {
  LoopGround();
  LoopTiles();
  if (dog && dog->position().z < dogToZ) {
    eng::Vec3 p = dog->position();
    dog->SetPosition({p.x, p.y, dogFromZ});
  }
  DropCoins();
}

// The lead-in chunks go once behind; the others go round to the far end, which is
// what the streamer's DestroyChunk is for.
void WorkshopLoop::LoopGround() {
  auto* manager = game::GroundManager::get.get();
  if (!manager) return;
  const std::string& leadIn = manager->firstSpawnChunks->name;
  for (const eng::ObjectRef& root : eng::Eng().SceneRoots(false)) {
    auto ground = root->GetComponent<game::Ground>();
    if (!ground || root->position().z >= kBehindZ) continue;
    if (root->name == leadIn)
      eng::Eng().Destroy(root);
    else
      manager->DestroyChunk(ground);
  }
}

void WorkshopLoop::LoopTiles() {
  if (tiles.empty()) return;
  for (const auto& t : tiles) {
    if (!t || t->object().position().z >= kTileRoundZ) continue;
    float farEnd = kTileRoundZ;
    for (const auto& o : tiles)
      if (o) farEnd = std::max(farEnd, o->object().position().z);
    eng::Vec3 p = t->object().position();
    t->object().SetPosition({p.x, p.y, farEnd + tileLength});
  }
}

void WorkshopLoop::DropCoins() {
  const double now = eng::Clock().time;
  while (!drops_.empty() && drops_.front().until <= now) {
    if (drops_.front().coin) drops_.front().coin->SetActive(false);  // back in the pool
    drops_.pop_front();
  }
  if (now < nextDrop_ || !dog) return;
  nextDrop_ = now + dropEvery;
  auto* pool = game::ObjectPooler::SharedInstance.get();
  if (!pool) return;
  eng::ObjectRef coin = pool->GetPooledObject(game::tags::kCollectibles);
  if (!coin) return;
  coin->SetPosition(dog->position());
  coin->SetActive(true);
  drops_.push_back({coin, now + dropFor});
}

}  // namespace content::workshop
