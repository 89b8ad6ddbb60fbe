/*
 * Lays a row of ground chunks and scrolls it past the hero. GroundManager builds the row in Awake
 * and remembers its far end in lastChunk, from which DestroyChunk moves a chunk to the back for
 * reuse. Each Ground sets out its obstacles once, then moves itself using the manager's shared
 * direction and speed, so GroundManager::get must be set while chunks are in play.
 */
#include "game/workshop/ground_manager.h"

#include "game/core/game_manager.h"
#include "game/workshop/warn_once.h"

namespace game {

namespace {
constexpr int kLeadInChunks = 5;
constexpr float kLeadInSpacing = 10.f;
// The lead-in chunks stand at 0, 10, 20, 30 and 40, so 50 carries on their spacing.
constexpr float kFirstChunkZ = 50.f;
constexpr float kFastAfter = 100.f;  // seconds of play
constexpr float kFastSpeed = 20.f;
constexpr float kOuterLaneX = 1.5f;

bool InPlay() { return GameManager::instance->state() == GameState::Play; }
}  // namespace

eng::Ref<GroundManager> GroundManager::get;
eng::Vec3 GroundManager::moveVector{0, 0, -1};
eng::ObjectRef GroundManager::lastChunk;

void GroundManager::Awake() {
  get = eng::Ref<GroundManager>(this);
  auto& e = eng::Eng();
  for (int i = 0; i < kLeadInChunks; ++i)
    e.Instantiate(firstSpawnChunks, {0, 0, kLeadInSpacing * static_cast<float>(i)},
                  eng::Quat::Identity());
  for (size_t i = 0; i < chunks.size(); ++i) {
    // With the default chunkSize the chunks stand at 50, 67.82, 85.64 and so on; the last one laid
    // stays in lastChunk, which DestroyChunk needs.
    float z = chunkSize * static_cast<float>(i) + kFirstChunkZ;
    lastChunk = e.Instantiate(chunks[i], {0, 0, z}, eng::Quat::Identity());
  }
}

void GroundManager::Update() {
  if (!InPlay()) return;
  m_Score += 0.25f;  // per frame, not per second
  m_TotalWorldDistance += eng::Clock().deltaTime;
  if (m_TotalWorldDistance > kFastAfter) m_Speed = kFastSpeed;
}

void GroundManager::DisableSpeedTiles() { m_Speed = 0; }
void GroundManager::EnableSpeedTiles() { m_Speed = 10; }

void GroundManager::DestroyChunk(eng::Ref<Ground> chunk) {
  // The old end is read before lastChunk is replaced, or the chunk would be placed relative to
  // itself. An end at 100 puts it at 117.82.
  eng::Vec3 end = lastChunk->position();
  end.z += chunkSize;
  lastChunk = chunk->gameObject();
  lastChunk->SetPosition(end);
}

void GroundManager::SetActiveItem(eng::ObjectRef item, bool /*missile*/) {
  // Listed before any is woken, so a child that changes the hierarchy as it wakes cannot shift the
  // indices.
  std::vector<eng::ObjectRef> kids;
  for (size_t i = 0; i < item->childCount(); ++i) kids.push_back(item->GetChild(i));
  for (const eng::ObjectRef& k : kids)
    if (k) k->SetActive(true);
}

void GroundManager::AddScore(int amount) { m_Score += static_cast<float>(amount * m_Multiplier); }

void GroundManager::OnDestroy() {
  // Only the registered manager clears the statics; if another has since taken over in Awake, its
  // registration survives.
  if (get.id() == id()) {
    get.Reset();
    lastChunk.Reset();
  }
}

// Once, before the chunk's first frame: placed every frame, the copies would pile up
// without end.
void Ground::Start() { PlaceObstacles(); }

void Ground::PlaceObstacles() {
  size_t slots = Obstacle_Position.size();
  if (Obstacle.size() < slots) {
    WarnOnce(warnedSlots_, object().name, ": ", slots, " obstacle markers but only ",
             Obstacle.size(), " Obstacle templates; filling those");
    slots = Obstacle.size();
  }
  auto& e = eng::Eng();
  for (size_t i = 0; i < slots; ++i) {
    const float x = eng::Rng().Range(0, 2) == 0 ? -kOuterLaneX : kOuterLaneX;
    const eng::Object& marker = *Obstacle_Position[i];
    eng::ObjectRef copy = e.Instantiate(Obstacle[i], marker.position(), marker.rotation());
    copy->SetParent(ObstacleTransform, false);
    // The marker's z as seen from ObstacleTransform, so the copy lands on its marker
    // wherever the chunk stands.
    const float z = ObstacleTransform->InverseTransformPoint(marker.position()).z;
    // The lane is drawn at random and the height comes from the template, so a marker decides only
    // z and rotation.
    copy->SetLocalPosition({x, Obstacle[i]->position().y, z});
  }
}

void Ground::Update() {
  if (!InPlay()) return;
  object().Translate(
      GroundManager::moveVector * (GroundManager::get->m_Speed * eng::Clock().deltaTime),
      eng::Space::Self);
}

}  // namespace game
