#pragma once
// The scenes by their build index: the one place the numbers are written.
namespace game::scenes {

inline constexpr int kSplash = 0;
inline constexpr int kMainMenu = 1;
inline constexpr int kStory = 2;
inline constexpr int kGameplay = 3;
inline constexpr int kCredits = 4;
// Outside the game's own scenes: the alternative track builders side by side.
inline constexpr int kWorkshop = 5;

}  // namespace game::scenes
