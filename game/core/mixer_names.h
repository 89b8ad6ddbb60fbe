#pragma once
// The mixer's groups and the parameters exposed on them: content builds the mixer with
// these, the audio settings read and write them. The one place they are written.
#include <array>

namespace game::mixer {

inline constexpr const char* kMasterGroup = "Master";
inline constexpr const char* kMusicGroup = "Music";
inline constexpr const char* kEffectsGroup = "SFX";
inline constexpr const char* kMasterVolume = "MasterVolume";
inline constexpr const char* kMusicVolume = "MusicVolume";
inline constexpr const char* kEffectsVolume = "MasterSFXVolume";
inline constexpr std::array kParams{kMasterVolume, kMusicVolume, kEffectsVolume};

}  // namespace game::mixer
