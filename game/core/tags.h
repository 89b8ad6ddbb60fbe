#pragma once
// The tags objects are found and told apart by: the one place they are written.
#include <array>

namespace game::tags {

inline constexpr const char* kPlayer = "Player";  // the hero
inline constexpr const char* kEnemy = "Enemy";    // the Celuluk, on the road and in the story
inline constexpr const char* kCanvas = "Canvas";  // each scene's interface canvas
inline constexpr const char* kCollectibles = "Collectibles";  // a coin line's root

inline constexpr std::array kAll{kPlayer, kEnemy, kCanvas, kCollectibles};
// A volume that lets the tutorial skip its gestures; no scene places one today.
inline constexpr const char* kTutorialSkip = "Tutorial";

}  // namespace game::tags
