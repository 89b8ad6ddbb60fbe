#pragma once
// The names of the sounds and sprites content makes and the game asks for: the one
// place each is written. A name missing here cannot be asked for; a name here that
// content cannot make fails the content test, not a run that plays silence.
#include <array>

namespace game::clips {
inline constexpr const char* kCoin = "coin";
inline constexpr const char* kGong = "gong";
inline constexpr const char* kHit = "hit";
inline constexpr const char* kJump = "jump";
inline constexpr const char* kSlide = "slide";
inline constexpr const char* kSaved = "saved";
inline constexpr const char* kClick = "click";
inline constexpr const char* kBossCry = "boss_cry";
inline constexpr const char* kLane = "lane";
inline constexpr const char* kLand = "land";
inline constexpr const char* kShield = "shield";
inline constexpr const char* kBossHit = "boss_hit";
inline constexpr const char* kBossEnter = "boss_enter";
inline constexpr const char* kWin = "win";
inline constexpr const char* kLose = "lose";
// The pieces of music.
inline constexpr const char* kMusicMenu = "music_menu";
inline constexpr const char* kMusicRun = "music_run";
inline constexpr const char* kMusicFight = "music_fight";
inline constexpr std::array kAll{kCoin,      kGong,    kHit,  kJump,      kSlide,    kSaved,
                                 kClick,     kBossCry, kLane, kLand,      kShield,   kBossHit,
                                 kBossEnter, kWin,     kLose, kMusicMenu, kMusicRun, kMusicFight};
}  // namespace game::clips

namespace game::sprites {
inline constexpr const char* kShieldGreen = "shield_green";  // the shield after a hit
inline constexpr const char* kShieldBlue = "shield_blue";    // the coin shield
inline constexpr const char* kPanel = "panel";
inline constexpr const char* kSliderFill = "slider_fill";
inline constexpr const char* kButton = "button";
inline constexpr const char* kHand = "hand";
inline constexpr const char* kLife = "life";
inline constexpr const char* kLifeKet = "life_ket";  // the other character's
inline constexpr const char* kVillager = "warga";
inline constexpr const char* kCeluluk = "celuluk";
inline constexpr const char* kWhite = "white";
inline constexpr const char* kEdgeGlow = "edge_glow";  // the red hit flash
// The gong's pieces, none to all seven.
inline constexpr std::array kGong{"gong_0", "gong_1", "gong_2", "gong_3",
                                  "gong_4", "gong_5", "gong_6"};
inline constexpr std::array kNamed{kShieldGreen, kShieldBlue, kPanel, kSliderFill,
                                   kButton,      kHand,       kLife,  kLifeKet,
                                   kVillager,    kCeluluk,    kWhite, kEdgeGlow};
}  // namespace game::sprites
