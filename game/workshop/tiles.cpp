#include "game/workshop/tiles.h"

#include <algorithm>
#include <cmath>

#include "game/core/game_manager.h"
#include "game/core/item_manager.h"
#include "game/track/tiles_move.h"
#include "game/track/track_path.h"
#include "game/workshop/warn_once.h"

namespace game {

namespace {
constexpr float kBehindZ = -20.f;
constexpr float kPlaceStep = 2.f;
constexpr float kFreeEnd = 4.f;  // the last stretch of a tile stays clear of collectibles
// Ten kilometres of path: a longer one is a set-up slip, and a line that long would
// stall the frame that fills it.
constexpr int kMaxPlaces = 5000;

bool Alive(const eng::ObjectRef& o) { return o && !o->isPendingRemoval(); }

// Moves with the main streamer in play; both tile kinds ride along the same way.
void RideStreamer(eng::Object& o) {
  if (GameManager::instance->state() != GameState::Play) return;
  o.Translate(Tiles_Move::moveVector * (Tiles_Move::get->m_Speed * eng::Clock().deltaTime),
              eng::Space::Self);
}
}  // namespace

void Tiles::OnEnable() {
  ClearFill();  // a tile enabled again starts afresh instead of stacking a second fill
  m_WorldLength = pathParent ? track_path::WorldLength(*pathParent) : 0.f;
  SpawnObstacle();
}

void Tiles::GetPointAt(float t, eng::Vec3& pos, eng::Quat& rot) const {
  track_path::PointAt(*pathParent, object(), t, pos, rot);
}

void Tiles::GetPointAtInWorldUnit(float wt, eng::Vec3& pos, eng::Quat& rot) const {
  track_path::PointAtDistance(*pathParent, object(), m_WorldLength, wt, pos, rot);
}

bool Tiles::PathUsable() {
  if (std::isfinite(m_WorldLength)) return true;
  WarnOnce(warnedLength_, object().name, ": path length ", m_WorldLength,
           " is not finite; the tile stays empty");
  return false;
}

void Tiles::SpawnObstacle() {
  LOG_DEBUG("wordl Length: ", m_WorldLength);
  m_obstacle = eng::Eng().NewObject("Obstacle");
  m_obstacle->SetParent(gameObject(), true);
  ObstacleTransform = m_obstacle;
  if (!PathUsable()) return;  // nothing could be placed anywhere sensible on it

  int count = static_cast<int>(possibleObstacles.size());
  if (ItemManager::worldDistance < 40) --count;
  LOG_DEBUG(count);
  int slots = count;
  if (slots > static_cast<int>(obstaclePositions.size())) {
    WarnOnce(warnedSlots_, object().name, ": ", count, " obstacle slots wanted but only ",
             obstaclePositions.size(), " obstaclePositions set; filling those");
    slots = static_cast<int>(obstaclePositions.size());
  }
  for (int i = 0; i < slots; ++i) {
    int pick = eng::Rng().Range(0, count);
    Spawnn(possibleObstacles[static_cast<size_t>(pick)], obstaclePositions[static_cast<size_t>(i)]);
  }
}

void Tiles::Spawnn(eng::ObjectRef obstacle, float t) {
  const int w = ItemManager::worldDistance;
  int n;
  if (w < 40) {
    k_MaxObstacleCount = 1;
    n = 1;
  } else if (w == 40) {
    n = eng::Rng().Range(k_MinObstacleCount, k_MaxObstacleCount + 1);
  } else {
    k_MaxObstacleCount = 2;
    n = eng::Rng().Range(k_MinObstacleCount, 3);
  }
  n = std::min(n, 3);  // one obstacle a lane at most, whatever the count was set to
  const int startLane = eng::Rng().Range(k_LeftMostLaneIndex, k_RightMostLaneIndex + 1);

  eng::Vec3 pos;
  eng::Quat rot;
  GetPointAt(t, pos, rot);
  auto& e = eng::Eng();
  for (int j = 0; j < n; ++j) {
    const int lane = (startLane + 1 + j) % 3 - 1;  // past the right lane comes the left
    eng::ObjectRef copy = e.Instantiate(obstacle, pos, rot);
    copy->SetPosition(copy->position() + copy->right() * (static_cast<float>(lane) * laneOffset));
    copy->SetParent(ObstacleTransform, true);
  }
  SpawnCoinAndPowerup();
}

void Tiles::SpawnCoinAndPowerup() {
  int a = eng::Rng().Range(0, 3);
  if (!PathUsable() || !(m_WorldLength - kFreeEnd > 0)) return;
  for (int place = 0;; ++place) {
    const float d = kPlaceStep * static_cast<float>(place);
    if (!(d < m_WorldLength - kFreeEnd)) break;
    if (place >= kMaxPlaces) {
      WarnOnce(warnedPlaces_, object().name, ": path of ", m_WorldLength,
               " units; collectibles stop after ", kMaxPlaces, " places");
      break;
    }
    eng::Vec3 pos;
    eng::Quat rot;
    GetPointAt(d / m_WorldLength, pos, rot);
    eng::Vec3 point;
    int lane = track_path::FirstFreeLane(pos, rot * eng::Vec3::Right(), laneOffset, a, point);
    if (lane < 0) continue;  // all three blocked: nothing here, and the line keeps its lane
    eng::ObjectRef c = Get(point, rot);
    c->SetParent(collectiblesTransform, true);
    placed_.push_back(c);
    a = lane;
  }
}

eng::ObjectRef Tiles::Get(eng::Vec3 position, eng::Quat rotation) {
  eng::ObjectRef obj;
  while (!obj && !m_FreeInstances.empty()) {
    obj = m_FreeInstances.back();
    m_FreeInstances.pop_back();
    if (!Alive(obj)) obj.Reset();
  }
  if (!obj) obj = eng::Eng().Instantiate(PowerUp);
  obj->SetActive(true);
  obj->SetPosition(position);
  obj->SetRotation(rotation);
  return obj;
}

eng::ObjectRef Tiles::Get() { return Get(eng::Vec3::Zero(), eng::Quat::Identity()); }

// The last fill goes: obstacles removed, collectibles still hanging where this tile
// put them back on the stack (one picked up and carried off elsewhere is not ours).
void Tiles::ClearFill() {
  if (Alive(m_obstacle)) {
    // Off at once, so the lane probes of the next fill do not see the old obstacles.
    m_obstacle->SetActive(false);
    eng::Eng().Destroy(m_obstacle);
  }
  for (const eng::ObjectRef& c : placed_) {
    if (!Alive(c) || !(c->parent() == collectiblesTransform)) continue;
    c->SetActive(false);
    m_FreeInstances.push_back(c);
  }
  placed_.clear();
}

void Tiles::Update() { RideStreamer(object()); }

// Refilled once each time it passes behind the hero; whoever brings it back ahead
// (a loop in the scene) arms the next refill.
void Tiles::FixedUpdate() {
  if (object().position().z >= kBehindZ) {
    behind_ = false;
    return;
  }
  if (behind_) return;
  behind_ = true;
  ClearFill();
  SpawnObstacle();
}

void FirstTiles::Update() { RideStreamer(object()); }

void FirstTiles::FixedUpdate() {
  if (object().position().z < kBehindZ) eng::Eng().Destroy(gameObject());
}

}  // namespace game
