/*
 * Declares the component that owns the game state, which others reach through the static instance.
 */
#pragma once
#include <string>

#include "engine/core/engine.h"
#include "game/core/game_state.h"

namespace game {

class GameManager : public eng::Component {
  ENG_COMPONENT(GameManager)
 public:
  static eng::Ref<GameManager> instance;

  std::string gameState;

  GameState state() const { return state_; }
  // Changes the state alone; unlike Play or Pause it leaves the time scale untouched.
  void set_state(GameState s) { state_ = s; }

  void StartGame();
  void Play();
  void Pause();
  void Dead();
  void ResumeRewarded();

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  GameState state_ = GameState::Start;
};

}  // namespace game
