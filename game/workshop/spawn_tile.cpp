#include "game/workshop/spawn_tile.h"

#include <cmath>

#include "game/core/tags.h"
#include "game/workshop/warn_once.h"

namespace game {

void SpawnTile::Start() {
  playerTransform = eng::Eng().FindWithTag(tags::kPlayer);
  for (int i = 0; i < amnTilesOnScreen; ++i) Spawn(i);
}

void SpawnTile::Spawn(int /*unused*/) {
  if (tilePrefabs.empty()) {
    WarnOnce(warnedPrefabs_, object().name, ": no tilePrefabs set; no tiles laid");
    return;
  }
  const int pick = eng::Rng().Range(0, static_cast<int>(tilePrefabs.size()));
  eng::ObjectRef tile = eng::Eng().Instantiate(tilePrefabs[static_cast<size_t>(pick)]);
  tile->SetParent(gameObject(), true);
  tile->SetPosition({0, 0, spawnZ});
  spawnZ += tileLenght;
  tiles_.push_back(tile);
}

void SpawnTile::Update() {
  const float lookAhead = tileLenght * static_cast<float>(amnTilesOnScreen);
  if (!(tileLenght > 0) || !std::isfinite(lookAhead)) {
    // The next place would never move on, and a tile would be laid every frame.
    WarnOnce(warnedLength_, object().name, ": tileLenght ", tileLenght,
             " cannot lay a row; no tiles beyond the first");
  } else if (playerTransform->position().z > spawnZ - lookAhead) {
    Spawn();
  }
  DropTilesFarBehind();
  object().Translate(-object().forward() * (speedTiles * eng::Clock().deltaTime), eng::Space::Self);
}

// A player who runs on for ever would otherwise leave a row without end behind him:
// tiles as far behind him as the look-ahead reaches in front go.
void SpawnTile::DropTilesFarBehind() {
  if (!(tileLenght > 0)) return;
  const float behind =
      playerTransform->position().z - tileLenght * static_cast<float>(amnTilesOnScreen);
  while (!tiles_.empty()) {
    const eng::ObjectRef& front = tiles_.front();
    if (front && front->position().z + tileLenght >= behind) break;
    if (front) eng::Eng().Destroy(front);
    tiles_.pop_front();
  }
}

}  // namespace game
