#include "game/track/track_segment.h"

#include <algorithm>

#include "game/core/game_manager.h"
#include "game/core/item_manager.h"
#include "game/core/player_data.h"
#include "game/track/coin.h"
#include "game/track/obstacle.h"
#include "game/track/tiles_move.h"
#include "game/track/track_path.h"

namespace game {

namespace {
constexpr float kRecycleZ = -20.f;
constexpr float kRefillBelowDistance = 300.f;  // fixed, not maxDistancePlayer

// How many obstacle kinds are in play at a distance: the list is easiest first.
int ObstacleKindsAt(int d) {
  if (d < 45) return 1;
  if (d < 100) return 2;
  if (d < 180) return 3;
  if (d < 250) return 4;
  if (d < 300) return 5;
  return 1;
}
}  // namespace

eng::Ref<TrackSegment> TrackSegment::s_Instance;

void TrackSegment::Awake() {
  filled_ = false;  // a copy of a live segment fills itself too
  s_Instance = eng::Ref<TrackSegment>(this);
  Coin::coinPool = std::make_shared<Pooler>(powerUp, k_StartingCoinPoolSize);
}

void TrackSegment::OnEnable() {
  // Filled once, right after creation; a later re-enable keeps what it carries.
  if (filled_) return;
  filled_ = true;
  ComputeWorldLength();
  auto& e = eng::Eng();
  objectRoot = e.NewObject("ObjectRoot");
  objectRoot->SetParent(gameObject(), true);
  SpawnObstacle();
  SpawnPeople();
  isDestroyWarga = false;
}

void TrackSegment::ComputeWorldLength() {
  m_WorldLength = pathParent ? track_path::WorldLength(*pathParent) : 0.f;
}

void TrackSegment::GetPointAt(float t, eng::Vec3& pos, eng::Quat& rot) const {
  track_path::PointAt(*pathParent, object(), t, pos, rot);
}

void TrackSegment::GetPointAtInWorldUnit(float wt, eng::Vec3& pos, eng::Quat& rot) const {
  track_path::PointAtDistance(*pathParent, object(), m_WorldLength, wt, pos, rot);
}

void TrackSegment::SpawnObstacle() {
  auto& e = eng::Eng();
  newObstacle = e.NewObject("Obstacles");
  newObstacle->SetParent(objectRoot, true);

  int d = ItemManager::worldDistance;
  int count = ObstacleKindsAt(d);
  if (count > static_cast<int>(possibleObstacles.size()))
    count = static_cast<int>(possibleObstacles.size());
  LOG_DEBUG("obstacle count: ", count);
  int maxObstacleCount = d <= 40 ? 1 : 2;

  if (!possibleObstacles.empty()) {
    eng::Ref<TrackSegment> self(this);
    for (float t : obstaclePositions) {
      int kind = eng::Rng().Range(0, count);
      possibleObstacles[static_cast<size_t>(kind)]->Spawn(self, newObstacle, t, maxObstacleCount);
    }
  }
  SpawnCoinAndPowerup();
}

void TrackSegment::SpawnCoinAndPowerup() {
  LOG_DEBUG("gong:", ItemManager::gong);
  auto& e = eng::Eng();
  newCollectibles = e.NewObject("Collectibles");
  newCollectibles->SetParent(objectRoot, true);

  int startLane = eng::Rng().Range(0, 3);
  int threshold = eng::Rng().Range(30, 35);
  if (!(m_WorldLength > 0)) return;

  // Coins and gong pieces move no obstacle, so one search serves every probe below.
  eng::SphereProbes probes = track_path::LaneProbes(*pathParent, laneOffset);
  for (float w = 0; w < m_WorldLength; w += 2) {
    eng::Vec3 pos;
    eng::Quat rot;
    GetPointAt(w / m_WorldLength, pos, rot);
    eng::Vec3 right = rot * eng::Vec3::Right();

    eng::Vec3 point;
    int k = track_path::FirstFreeLane(probes, pos, right, laneOffset, startLane, point);
    if (k < 0) continue;  // every lane blocked: this place stays empty

    if (ItemManager::angryLevel < static_cast<float>(threshold) && !gong.empty()) {
      ItemManager::angryLevel = static_cast<float>(ItemManager::maxAngry);
      float saved = PlayerData::Load(PlayerData::key_gong);
      int index;
      if (saved >= 6) {
        index = eng::Rng().Range(0, static_cast<int>(gong.size()));
      } else {
        // A damaged saved count must not index outside the list.
        index =
            static_cast<int>(PlayerData::Clamped(saved, 0, static_cast<float>(gong.size() - 1)));
      }
      eng::ObjectRef piece = e.Instantiate(gong[static_cast<size_t>(index)], point, rot);
      piece->SetParent(newCollectibles, true);
      LOG_DEBUG("Spawn gong");
    } else {
      eng::ObjectRef coin = Coin::coinPool->Get(point, rot);
      coin->SetParent(newCollectibles, true);
    }
    startLane = k;
  }
}

void TrackSegment::SpawnPeople() {
  if (!peoplePos || people.empty()) return;
  auto& e = eng::Eng();
  std::vector<eng::ObjectRef> spots;
  for (size_t i = 0; i < peoplePos->childCount(); ++i) spots.push_back(peoplePos->GetChild(i));
  for (const eng::ObjectRef& spot : spots) {
    int pick = eng::Rng().Range(0, static_cast<int>(people.size()));
    eng::ObjectRef v =
        e.Instantiate(people[static_cast<size_t>(pick)], spot->position(), spot->rotation());
    v->SetParent(spot, true);
  }
}

void TrackSegment::Update() {
  if (GameManager::instance->state() != GameState::Play) return;
  tutorialIndex = PlayerData::Load(PlayerData::key_Tutorial);
  // Exactly the last step, not beyond it; the road behind the hero follows the same rule.
  if (tutorialIndex == PlayerData::k_TutorialComplete) {
    object().Translate(Tiles_Move::moveVector * (Tiles_Move::get->m_Speed * eng::Clock().deltaTime),
                       eng::Space::Self);
  }
  if (static_cast<float>(ItemManager::worldDistance) > ItemManager::maxDistancePlayer &&
      !isDestroyWarga) {
    eng::Eng().Destroy(peoplePos);
    isDestroyWarga = true;
  }
}

void TrackSegment::FixedUpdate() {
  if (object().position().z >= kRecycleZ) return;
  Tiles_Move::get->DestroyChunk(eng::Ref<TrackSegment>(this));
  ClearContent();
  if (Tiles_Move::get->m_TotalWorldDistance < kRefillBelowDistance) SpawnObstacle();
}

// Empties the last fill. Coins go back to the shared pool rather than being removed
// and copied again: a pooled coin is the same inactive copy a fresh one would be.
void TrackSegment::ClearContent() {
  auto& e = eng::Eng();
  if (newCollectibles) {
    eng::Object& group = *newCollectibles;
    for (size_t i = group.childCount(); i-- > 0;) {
      eng::ObjectRef child = group.GetChild(i);
      if (child->GetComponent<Coin>() && Coin::coinPool) Coin::coinPool->Free(child);
    }
    // Off at once, so the lane probes of the refill below do not see the old fill.
    group.SetActive(false);
    e.Destroy(newCollectibles);
  }
  if (newObstacle) {
    newObstacle->SetActive(false);
    e.Destroy(newObstacle);
  }
}

void TrackSegment::Cleanup() {
  if (collectibleTransform) {
    while (collectibleTransform->childCount() > 0) {
      eng::ObjectRef child = collectibleTransform->GetChild(0);
      Coin::coinPool->Free(child);
    }
  }
  eng::Eng().Destroy(gameObject());
}

void TrackSegment::OnDestroy() {
  if (s_Instance.id() == id()) s_Instance.Reset();
}

}  // namespace game
