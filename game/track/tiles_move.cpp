/*
 * Awake lays the opening stretch of track, and Update, in the Play state alone, turns frame time
 * into distance and score. That distance then raises the speed, opens the help panel and finally
 * brings in the boss. The segments move themselves at m_Speed; one that has passed the hero comes
 * back through DestroyChunk, which sets it behind lastChunk, so laying and recycling share one far
 * end.
 */
#include "game/track/tiles_move.h"

#include <cmath>

#include "game/core/game_manager.h"
#include "game/core/item_manager.h"
#include "game/core/player_data.h"
#include "game/track/track_segment.h"
#include "game/ui/ui_manager.h"

namespace game {

eng::Ref<Tiles_Move> Tiles_Move::get;
eng::Vec3 Tiles_Move::moveVector{0, 0, -1};
eng::ObjectRef Tiles_Move::lastChunk;
bool Tiles_Move::isSpawnCeluluk = false;

void Tiles_Move::Awake() {
  get = eng::Ref<Tiles_Move>(this);
  bantuanPanel = false;
  disableSpeed = false;
  auto& store = eng::Store();
  if (!store.HasKey(PlayerData::key_Tutorial)) return;  // the main menu writes it first
  float tutorial = PlayerData::Load(PlayerData::key_Tutorial);
  if (!PlayerData::TutorialComplete(tutorial)) {
    newGroundTutorial = eng::Eng().Instantiate(tutorialGround, {0, 0, 0}, eng::Quat::Identity());
    SpawnGround(true, 92, 0);
  } else {
    // 90 is where the five lead chunks end: at chunkSize 18 they stand at 0, 18, 36, 54 and 72. A
    // change of chunkSize needs this start changed with it.
    SpawnGround(false, 90, 0);
  }
}

void Tiles_Move::SpawnGround(bool isFirst, float length, float /*size*/) {
  auto& e = eng::Eng();
  if (!isFirst) {
    for (int i = 0; i < 5; ++i) {
      newGroundFirst = e.Instantiate(firstSpawnChunks, {0, 0, static_cast<float>(i * chunkSize)},
                                     eng::Quat::Identity());
    }
  }
  for (size_t i = 0; i < chunks.size(); ++i) {
    float z = length + static_cast<float>(chunkSize) * static_cast<float>(i);
    newGround = e.Instantiate(chunks[i], {0, 0, z}, eng::Quat::Identity());
    lastChunk = newGround;
  }
}

// The flag is static and outlives the scene; left true, it would stop Update from counting
// distance in the next run.
void Tiles_Move::Start() { isSpawnCeluluk = false; }

void Tiles_Move::Update() {
  if (GameManager::instance->state() != GameState::Play) return;
  float dt = eng::Clock().deltaTime;
  if (PlayerData::TutorialComplete()) {
    if (!isSpawnCeluluk) {
      // One unit per second of play whatever the world speed (the factor is 1 for
      // every speed the game uses, 0 included).
      m_TotalWorldDistance += dt * (m_Speed - (m_Speed - 1));
      ItemManager::worldDistance = static_cast<int>(std::floor(m_TotalWorldDistance));
    }
    m_Score += 0.25f;  // per frame, not per second
  }
  if (m_TotalWorldDistance > kFastFrom && !disableSpeed) m_Speed = kFastSpeed;
  if (m_TotalWorldDistance >= ItemManager::maxDistancePlayer + 10 && !bantuanPanel) {
    // Marked first: a scene without an interface then asks once, not every frame.
    bantuanPanel = true;
    UIManager::instance->OpenPanelInfo("bantuan");
  }
  if (m_TotalWorldDistance > ItemManager::celulukSpawnDistance && !isSpawnCeluluk) {
    isSpawnCeluluk = true;
    auto& e = eng::Eng();
    eng::ObjectRef holder = e.NewObject("Celuluk");
    eng::ObjectRef boss = e.Instantiate(celuluk, celuluk->position(), eng::Quat::Identity());
    boss->SetParent(holder, false);
  }
}

void Tiles_Move::DestroyChunk(eng::Ref<TrackSegment> moveElement) {
  // Read before lastChunk is replaced. Measuring from the far end, not from the segment's own
  // place, keeps the spacing exact however far it overshot: a far end at 140 gives 158.
  eng::Vec3 end = lastChunk->position();
  lastChunk = moveElement->gameObject();
  lastChunk->SetPosition({end.x, end.y, end.z + static_cast<float>(chunkSize)});
}

void Tiles_Move::DisableSpeedTiles() {
  // Without the flag, Update would write 13 back on the next frame past distance 100.
  disableSpeed = true;
  m_Speed = 0;
}

void Tiles_Move::EnableSpeedTiles() {
  disableSpeed = false;
  m_Speed = 10;
}

void Tiles_Move::AddScore(int amount) { m_Score += static_cast<float>(amount * m_Multiplier); }

// A newer streamer may already have put itself in get; the id test keeps this one from clearing
// it.
void Tiles_Move::OnDestroy() {
  // The statics describe this streamer and its track: they go with it.
  if (get.id() == id()) {
    get.Reset();
    lastChunk.Reset();
  }
}

}  // namespace game
