#pragma once
// The physics layers of the game's volumes: the one place their numbers are written.
#include <cstdint>

namespace game::layers {

constexpr int kGong = 8;  // gong pieces
constexpr int kCoin = 9;  // coins
constexpr int kObstacle = 10;

constexpr uint32_t Mask(int layer) { return 1u << layer; }

}  // namespace game::layers
