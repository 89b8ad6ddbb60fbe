// Every static the game holds, back to its value in a fresh process. The test world
// calls this before each test so that no test sees what an earlier one left behind.
// Values live in the run context (a new one goes in its list); what stays here are the
// instance handles, which each scene sets for itself: a new one goes in here, next to
// the others of its folder.
#include "game/core/process_statics.h"

#include "game/ads/rewarded_ad_controller.h"
#include "game/core/game_manager.h"
#include "game/core/run_context.h"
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
  RunContext::Fresh().Restore();
  // ads/
  RewardedAdController::instance = {};
  // core/
  GameManager::instance = {};
  // workshop/
  GroundManager::get = {};
  GroundManager::lastChunk = {};
  ObjectPooler::SharedInstance = {};
  // player/
  CameraFollow::instace = {};
  PlayerMove::instace = {};
  // scenes/: the music's director; a load in progress and the volumes read live on
  // their components.
  MusicDirector::instance = {};
  // track/
  Tiles_Move::get = {};
  Tiles_Move::lastChunk = {};
  TrackSegment::s_Instance = {};
  // ui/
  RunFeedback::instance = {};
  Tutorial::instance = {};
  UIManager::instance = {};
}

}  // namespace game
