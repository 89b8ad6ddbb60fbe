#include "content/track_content.h"

#include "content/boss/boss_templates.h"
#include "content/track/track_templates.h"
#include "game/track/tiles_move.h"

namespace content {

eng::ObjectRef BuildTrack() {
  auto& e = eng::Eng();

  track::ChunkKit kit;
  kit.coin = track::BuildCoin();
  kit.villagers = track::BuildVillagers();
  kit.obstacles = track::BuildObstacles();
  kit.gongPieces = track::BuildGongPieces();

  // The streamer comes first, so that it runs before the segments it lays out (and
  // long before the boss it copies in; see Tiles_Move on who writes the speed last).
  eng::ObjectRef streamer = e.NewObject("Tiles_Move");
  auto& tiles = streamer->AddComponent<game::Tiles_Move>();
  tiles.tutorialGround = track::BuildTutorialArena();
  tiles.firstSpawnChunks = track::BuildFirstChunk(kit);
  tiles.chunks = track::BuildChunkList(kit);
  tiles.celuluk = boss::BuildCelulukTemplate();
  tiles.chunkSize = track::kChunkSize;

  track::BuildHeroGround();
  track::BuildRoadBehind();
  track::BuildMagnet();
  track::BuildInvicibility();
  return streamer;
}

}  // namespace content
