#pragma once
// The track's templates, one builder per family, as a level designer lays them out.
// Every builder makes fresh template objects in the current engine; only the art
// (meshes, sprites, clips) and the animation controllers are shared.
//
// Layout: z runs along the track (+z ahead), the hero stands at z 0, lane centres at
// x -1.5, 0 and 1.5, the road's top at y 0. A chunk spans local z 0 to 18.
#include <vector>

#include "engine/core/engine.h"
#include "game/core/layers.h"
#include "game/track/obstacle.h"

namespace content::track {

constexpr int kChunkSize = 18;
constexpr float kLaneOffset = 1.5f;
constexpr int kGongLayer = game::layers::kGong;
constexpr int kCoinLayer = game::layers::kCoin;
constexpr int kObstacleLayer = game::layers::kObstacle;

// Barricade, low wall (jump), missile, high gate (slide), bullet: easiest first.
std::vector<eng::Ref<game::Obstacle>> BuildObstacles();
eng::Ref<game::Obstacle> BuildBarricade();
eng::Ref<game::Obstacle> BuildLowWall();
eng::Ref<game::Obstacle> BuildHighGate();
eng::ObjectRef BuildCoin();
// "gong_0".."gong_6": Gong Ageng, Kempur, Kemong, Reyong, Trompong, Gangsa, Ceng-ceng.
std::vector<eng::ObjectRef> BuildGongPieces();
std::vector<eng::ObjectRef> BuildVillagers();
// One villager to save, about 1.7 tall times size.
eng::ObjectRef BuildVillager(const char* name, float size);

// What every chunk template shares.
struct ChunkKit {
  eng::ObjectRef coin;
  std::vector<eng::ObjectRef> villagers;
  std::vector<eng::Ref<game::Obstacle>> obstacles;
  std::vector<eng::ObjectRef> gongPieces;
};
eng::ObjectRef BuildFirstChunk(const ChunkKit& kit);
// Distinct chunks, each laid once after the first places.
std::vector<eng::ObjectRef> BuildChunkList(const ChunkKit& kit);

// The first run's street with its lessons (the tutorial arena); swipe hint included.
eng::ObjectRef BuildTutorialArena();

// Scene objects (not templates).
eng::ObjectRef BuildHeroGround();
eng::ObjectRef BuildRoadBehind();
eng::ObjectRef BuildMagnet();
eng::ObjectRef BuildInvicibility();
// A cheering villager, struck grey when the demon (tag "Enemy") touches its trigger.
eng::ObjectRef BuildVillageResident(const char* name, eng::Vec3 at, float turnY, float size = 1.f,
                                    float reach = 0.f);

}  // namespace content::track
