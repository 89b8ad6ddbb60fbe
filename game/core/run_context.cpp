/*
 * Copies the game's static values into and out of a snapshot. Capture, Fresh and Restore walk the
 * same list and differ in the lambda they pass, which decides what is copied where.
 */
#include "game/core/run_context.h"

#include <string>

#include "game/core/item_manager.h"
#include "game/track/coin.h"
#include "game/track/tiles_move.h"
#include "game/ui/tutorial_arena.h"
#include "game/ui/ui_manager.h"
#include "game/workshop/ground_manager.h"

namespace game {

struct RunContext::Values {
  ItemCounters counters;
  eng::Vec3 streetDirection, workshopDirection;
  bool celulukSpawned;
  bool tutorialHit;
  int maxLife;
  float infoSliderValue, infoSliderMax;
  std::string infoSliderName;
  decltype(Coin::coinPool) coinPool;
};

namespace {

// The one list: each static beside its slot and its value in a fresh process.
template <class V, class F>
void Each(V& v, F&& f) {
  // The counters travel as one struct, so a counter added to ItemCounters needs no line of its own
  // here.
  f(v.counters, ItemManager::counters, ItemCounters{});
  f(v.streetDirection, Tiles_Move::moveVector, eng::Vec3{0, 0, -1});
  f(v.workshopDirection, GroundManager::moveVector, eng::Vec3{0, 0, -1});
  f(v.celulukSpawned, Tiles_Move::isSpawnCeluluk, false);
  f(v.tutorialHit, TutorialArena::hitObstacle, false);
  f(v.maxLife, UIManager::maxLife, 3);
  f(v.infoSliderValue, UIManager::infosliderVal, 0.f);
  f(v.infoSliderMax, UIManager::infosliderMaxVal, 0.f);
  f(v.infoSliderName, UIManager::infosliderName, std::string());
  f(v.coinPool, Coin::coinPool, decltype(Coin::coinPool){});
}

}  // namespace

RunContext RunContext::Capture() {
  auto v = std::make_shared<Values>();
  Each(*v, [](auto& slot, const auto& live, const auto&) { slot = live; });
  RunContext c;
  // Stored as a pointer to const, so copies of a context share one snapshot that no longer
  // changes.
  c.v_ = std::move(v);
  return c;
}

RunContext RunContext::Fresh() {
  auto v = std::make_shared<Values>();
  Each(*v, [](auto& slot, const auto&, const auto& fresh) { slot = fresh; });
  RunContext c;
  c.v_ = std::move(v);
  return c;
}

void RunContext::Restore() const {
  // A default-made context holds no values and restores nothing. Otherwise the slots are read as
  // const and copied out, so one context can be restored repeatedly.
  if (v_) Each(*v_, [](const auto& slot, auto& live, const auto&) { live = slot; });
}

}  // namespace game
