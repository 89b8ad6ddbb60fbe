#pragma once
// The animator states and parameters the game asks for and content builds: the one
// place each is written.
#include <array>

namespace game::anim {

namespace hero {
inline constexpr const char* kRun = "Barong|Barong_Run";
inline constexpr const char* kJump = "Barong|Barong_Jump";
inline constexpr const char* kSlide = "Barong|Barong_Slide";
inline constexpr const char* kDie = "Barong|Barong_Die";
inline constexpr std::array kStates{kRun, kJump, kSlide, kDie};
inline constexpr const char* kSlideParam = "slide";
inline constexpr const char* kJumpParam = "jump";
inline constexpr const char* kGroundedParam = "grounded";
inline constexpr const char* kDieTrigger = "die";
inline constexpr std::array kParams{kSlideParam, kJumpParam, kGroundedParam, kDieTrigger};
}  // namespace hero

namespace celuluk {
inline constexpr const char* kEntrance = "Celuluk_SpawnGameplayAnim";  // the gameplay root's
inline constexpr const char* kFight = "fight";
inline constexpr const char* kIdle = "idle";
inline constexpr const char* kHit = "hit";
inline constexpr const char* kDie = "die";
inline constexpr std::array kStates{kFight, kIdle, kHit, kDie};  // the model's
inline constexpr const char* kIdleParam = "idle";
inline constexpr const char* kHitTrigger = "hit";
inline constexpr const char* kDieTrigger = "die";
inline constexpr std::array kParams{kIdleParam, kHitTrigger, kDieTrigger};
}  // namespace celuluk

namespace villager {
inline constexpr const char* kStruck = "Warga_Struck";
inline constexpr const char* kCheer = "Warga_Cheer";
inline constexpr std::array kStates{kStruck, kCheer};
inline constexpr const char* kHappyParam = "happy";
}  // namespace villager

namespace bird {  // the flying obstacle
inline constexpr const char* kFly = "Fly";
inline constexpr const char* kDie = "Die";
inline constexpr std::array kStates{kFly, kDie};
inline constexpr const char* kDeathTrigger = "Death";
}  // namespace bird

// One-pass clips of the story and the credits, each its own controller's only state.
inline constexpr const char* kStory = "Story";
inline constexpr const char* kStorySpawn = "Celuluk_SpawnAnim";
inline constexpr const char* kCreditRoll = "CreditAnimation";

}  // namespace game::anim
