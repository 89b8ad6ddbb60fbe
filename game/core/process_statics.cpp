// Every static the game holds, back to its value in a fresh process. The test world
// calls this before each test so that no test sees what an earlier one left behind:
// a new static goes in here, next to the others of its folder, or it leaks.
#include "game/core/process_statics.h"

#include "game/ads/rewarded_ad_controller.h"
#include "game/core/game_manager.h"
#include "game/core/item_manager.h"
#include "game/player/camera_follow.h"
#include "game/player/player_move.h"
#include "game/scenes/music_director.h"
#include "game/track/coin.h"
#include "game/track/tiles_move.h"
#include "game/track/track_segment.h"
#include "game/ui/run_feedback.h"
#include "game/ui/tutorial.h"
#include "game/ui/tutorial_arena.h"
#include "game/ui/ui_manager.h"
#include "game/workshop/ground_manager.h"
#include "game/workshop/object_pooler.h"

namespace game {

void RestoreProcessStatics() {
  // ads/
  RewardedAdController::instance = {};
  // core/
  GameManager::instance = {};
  ItemManager::RestoreProcessDefaults();
  // workshop/
  GroundManager::get = {};
  GroundManager::moveVector = {0, 0, -1};
  GroundManager::lastChunk = {};
  ObjectPooler::SharedInstance = {};
  // player/
  CameraFollow::instace = {};
  PlayerMove::instace = {};
  // scenes/: the music's director; a load in progress and the volumes read live on
  // their components.
  MusicDirector::instance = {};
  // track/
  Coin::coinPool.reset();
  Tiles_Move::get = {};
  Tiles_Move::moveVector = {0, 0, -1};
  Tiles_Move::lastChunk = {};
  Tiles_Move::isSpawnCeluluk = false;
  TrackSegment::s_Instance = {};
  // ui/
  RunFeedback::instance = {};
  Tutorial::instance = {};
  TutorialArena::hitObstacle = false;
  UIManager::instance = {};
  UIManager::maxLife = 3;
  UIManager::infosliderVal = 0;
  UIManager::infosliderMaxVal = 0;
  UIManager::infosliderName.clear();
}

}  // namespace game
