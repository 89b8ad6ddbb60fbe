/*
 * Names the states of a run and gives them fixed numbers.
 */
#pragma once
#include <cstdint>

namespace game {

enum class GameState : int32_t {
  Tutorial = 0,
  Start = 1,
  Play = 2,
  Impact = 3,
  Pause = 4,
  Dead = 5,
  Stop = 6
};

const char* GameStateName(GameState s);

}  // namespace game
