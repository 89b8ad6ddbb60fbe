/*
 * Holds the state of the run and ties it to the game clock. StartGame, Play and ResumeRewarded set
 * the time scale to 1 and Pause sets it to 0, while Dead changes the state and leaves the clock as
 * it was.
 */
#include "game/core/game_manager.h"

#include "game/core/item_manager.h"
#include "game/player/player_move.h"

namespace game {

eng::Ref<GameManager> GameManager::instance;

const char* GameStateName(GameState s) {
  switch (s) {
    case GameState::Tutorial:
      return "Tutorial";
    case GameState::Start:
      return "Start";
    case GameState::Play:
      return "Play";
    case GameState::Impact:
      return "Impact";
    case GameState::Pause:
      return "Pause";
    case GameState::Dead:
      return "Dead";
    case GameState::Stop:
      return "Stop";
  }
  return "?";
}

void GameManager::Awake() { state_ = GameState::Start; }

void GameManager::Start() {
  // Published in Start, not Awake, so this object is not reachable through instance during its own
  // Awake.
  instance = eng::Ref<GameManager>(this);
  state_ = GameState::Start;
}

void GameManager::Update() { gameState = GameStateName(state_); }

void GameManager::StartGame() {
  state_ = GameState::Start;
  eng::Clock().timeScale = 1;
}

void GameManager::Play() {
  state_ = GameState::Play;
  eng::Clock().timeScale = 1;
}

void GameManager::Pause() {
  state_ = GameState::Pause;
  eng::Clock().timeScale = 0;
}

void GameManager::Dead() { state_ = GameState::Dead; }

void GameManager::ResumeRewarded() {
  state_ = GameState::Play;
  eng::Clock().timeScale = 1;
  // Health of 0 becomes 1, while a player who still has health gains none.
  if (ItemManager::PlayerHealth <= 0) ItemManager::PlayerHealth += 1;
  ItemManager::angryBar = static_cast<float>(ItemManager::maxAngry);
  if (PlayerMove::instace) PlayerMove::instace->RunAnim();
}

}  // namespace game
