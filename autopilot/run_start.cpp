/*
 * Saves and restores the state a run begins from, and reduces the live game to a one-byte check.
 * CaptureStart fills a Replay and ApplyStart puts it back, with the static counters going both
 * ways through one table and matched by name. StateCheck serves recorder and player alike, so a
 * change to what it hashes, or in which order, makes recordings made before it appear to diverge.
 */
#include "autopilot/run_start.h"

#include <cstring>
#include <variant>

#include "game/ads/rewarded_ad_controller.h"
#include "game/core/game_manager.h"
#include "game/core/item_manager.h"
#include "game/player/player_move.h"
#include "game/track/tiles_move.h"
#include "game/ui/tutorial_arena.h"
#include "game/ui/ui_manager.h"

namespace replay {
namespace {

using game::ItemManager;

// One row of the table: exactly one of the three pointers is set, and which one it is tells the
// counter's type.
struct Counter {
  const char* name;
  float* f;
  int* i;
  bool* b;
};

// Every static value a run reads that lives on past a scene.
const std::vector<Counter>& Counters() {
  auto& c = ItemManager::counters;
  // Built once and filled with the addresses of the live statics, so reading or writing through a
  // row touches the game itself. The names are stored in replays: after renaming one,
  // CheckCounters refuses the replays that carry the old name.
  static const std::vector<Counter> table = {
      {"CoinCollected", nullptr, &c.CoinCollected, nullptr},
      {"PowerUpCollected", nullptr, &c.PowerUpCollected, nullptr},
      {"maxPowerUpCollected", nullptr, &c.maxPowerUpCollected, nullptr},
      {"maxSliderValue", &c.maxSliderValue, nullptr, nullptr},
      {"maxSliderValueTimeObstacle", &c.maxSliderValueTimeObstacle, nullptr, nullptr},
      {"maxSliderValueTimePowerUp", &c.maxSliderValueTimePowerUp, nullptr, nullptr},
      {"PeopleSave", nullptr, &c.PeopleSave, nullptr},
      {"PlayerHealth", nullptr, &c.PlayerHealth, nullptr},
      {"MaxPeopleSave", nullptr, &c.MaxPeopleSave, nullptr},
      {"worldDistance", nullptr, &c.worldDistance, nullptr},
      {"maxAngry", nullptr, &c.maxAngry, nullptr},
      {"angryBar", &c.angryBar, nullptr, nullptr},
      {"angryLevel", &c.angryLevel, nullptr, nullptr},
      {"gong", nullptr, &c.gong, nullptr},
      {"celulukHealth", nullptr, &c.celulukHealth, nullptr},
      {"maxDistancePlayer", &c.maxDistancePlayer, nullptr, nullptr},
      {"celulukSpawnDistance", &c.celulukSpawnDistance, nullptr, nullptr},
      {"totalPeopleCollected", nullptr, &c.totalPeopleCollected, nullptr},
      {"totalPowerUpCollected", nullptr, &c.totalPowerUpCollected, nullptr},
      {"UIManager.maxLife", nullptr, &game::UIManager::maxLife, nullptr},
      {"UIManager.infosliderVal", &game::UIManager::infosliderVal, nullptr, nullptr},
      {"UIManager.infosliderMaxVal", &game::UIManager::infosliderMaxVal, nullptr, nullptr},
      {"TutorialArena.hitObstacle", nullptr, nullptr, &game::TutorialArena::hitObstacle},
      {"Tiles_Move.isSpawnCeluluk", nullptr, nullptr, &game::Tiles_Move::isSpawnCeluluk},
  };
  return table;
}

const Counter* FindCounter(const std::string& name) {
  for (const Counter& c : Counters())
    if (name == c.name) return &c;
  return nullptr;
}

struct Fnv {
  uint32_t h = 2166136261u;
  // FNV-1a, one byte at a time, so the order of the data counts as well as its content.
  void Bytes(const void* p, size_t n) {
    auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 16777619u;
  }
  template <class T>
  void Of(const T& v) {
    // Hashes the value as it lies in memory, padding included. It suits plain values only: a type
    // holding pointers would add addresses, which differ from run to run.
    Bytes(&v, sizeof v);
  }
};

}  // namespace

void CaptureStart(const eng::Engine& e, Replay& r) {
  r.rng = e.random.state();
  r.clocks = e.clocks();
  r.held = e.input.held();
  r.screenW = e.input.screenSize().x;
  r.screenH = e.input.screenSize().y;
  // The recorder captures into the same Replay again and again, so the old entries must go first.
  r.saved.clear();
  for (const auto& [k, v] : e.prefs.values()) r.saved.push_back({k, v});
  r.counters.clear();
  for (const Counter& c : Counters()) {
    if (c.f)
      r.counters.push_back({c.name, *c.f});
    else if (c.i)
      r.counters.push_back({c.name, *c.i});
    else
      r.counters.push_back({c.name, *c.b ? 1 : 0});
  }
  // Kept as a plain number; the player's ad network takes 2 to mean that an advertisement was
  // already loaded.
  if (auto* ads = game::RewardedAdController::instance.get())
    r.adStatus = static_cast<uint8_t>(ads->status());
  else
    r.adStatus = 0;
}

bool CheckCounters(const Replay& r, std::string& why) {
  for (const Named& n : r.counters) {
    const Counter* c = FindCounter(n.key);
    if (!c) {
      why = "the replay names a run counter this game does not have ('" + n.key + "')";
      return false;
    }
    // Bools are saved as 0 or 1 in an int, so int and bool rows both expect a value that is not a
    // float.
    if (std::holds_alternative<float>(n.value) != (c->f != nullptr)) {
      why = "the run counter '" + n.key + "' has the wrong type";
      return false;
    }
  }
  return true;
}

bool ApplyStart(eng::Engine& e, const Replay& r, std::string& why) {
  // Checked before anything is changed, so a refused replay leaves the engine as it was.
  if (!CheckCounters(r, why)) return false;
  e.random.set_state(r.rng);
  e.set_clocks(r.clocks);
  e.input.DropQueued();
  e.input.set_held(r.held);
  e.input.SetScreenSize({r.screenW, r.screenH});
  // Empties the saved values first, or a key the recording did not have would survive and alter
  // the run.
  e.prefs.DeleteAll();
  for (const Named& n : r.saved) {
    if (auto* f = std::get_if<float>(&n.value))
      e.prefs.SetFloat(n.key, *f);
    else
      e.prefs.SetInt(n.key, std::get<int>(n.value));
  }
  ApplyCounters(r);
  return true;
}

void ApplyCounters(const Replay& r) {
  for (const Named& n : r.counters) {
    const Counter* c = FindCounter(n.key);
    const float* f = std::get_if<float>(&n.value);
    const int* i = std::get_if<int>(&n.value);
    // Entries that are unknown or of the wrong type are passed over without a word, as reporting
    // them is up to CheckCounters. Counters the replay does not name keep their present value.
    if (c && c->f && f)
      *c->f = *f;
    else if (c && c->i && i)
      *c->i = *i;
    else if (c && c->b && i)
      *c->b = *i != 0;
  }
}

uint8_t StateCheck(const eng::Engine& e) {
  Fnv h;
  h.Of(e.activeScene());
  h.Of(e.random.state());
  h.Of(e.time.timeScale);
  h.Of(ItemManager::counters);
  // Objects that do not exist add nothing to the hash, so the check also works in scenes without a
  // run.
  if (auto* gm = game::GameManager::instance.get()) h.Of(gm->state());
  if (auto* t = game::Tiles_Move::get.get()) {
    h.Of(t->m_TotalWorldDistance);
    h.Of(t->m_Score);
    h.Of(t->m_Speed);
  }
  if (auto* hero = game::PlayerMove::instace.get()) {
    const eng::Vec3 p = hero->object().position();
    h.Of(p);
  }
  // Folds the four bytes into one: 0x12345678 gives 0x12 ^ 0x34 ^ 0x56 ^ 0x78 = 0x08. With 256
  // possible values, two different states can agree by chance, so a divergence may come to light
  // at a later check than the frame it began in.
  return static_cast<uint8_t>(h.h ^ (h.h >> 8) ^ (h.h >> 16) ^ (h.h >> 24));
}

}  // namespace replay
