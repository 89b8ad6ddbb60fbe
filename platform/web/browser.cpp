/*
 * Hands the game's requests for saves, sound, log lines and messages to the page's script
 * functions, turning strings and flags into plain C types on the way. Sound also runs the other
 * way: InstallAudio gives the page the Mix callback, which reads the mixer held in g_mixer until
 * UninstallAudio clears it.
 */
#include "platform/web/browser.h"

#include <emscripten/emscripten.h>

#include <string>

#include "engine/audio/audio.h"

extern "C" {
// platform/web/barong.js
void barong_saves_mount(const char* dir, void (*ready)(int));
void barong_saves_sync();
int barong_saves_synced();
int barong_saves_busy();
void barong_audio_install(float* (*mix)(int, int));
int barong_audio_running();
void barong_audio_pump();
int barong_audio_gaps();
int barong_audio_worklet();
void barong_console(int level, const char* text);
void barong_fail(const char* text);
void barong_help(const char* text);
void barong_ready();
void barong_closed();
void barong_vibrate(const int* ms, int count);
}

namespace web {

namespace {

eng::AudioMixer* g_mixer = nullptr;
std::vector<float> g_mix;

// The result is interleaved stereo, 128 frames giving 256 floats, in a buffer that the next call
// overwrites or moves, so it must be used up before then. Null means there is nothing to play.
float* Mix(int frames, int rate) {
  if (!g_mixer || frames <= 0 || rate <= 0) return nullptr;
  // From the first buffer on, the sound card's pace moves the voices, as on desktop.
  if (!g_mixer->deviceClock()) g_mixer->SetDeviceClock(true);
  g_mix.resize(static_cast<size_t>(frames) * 2);
  g_mixer->Mix(g_mix.data(), frames, rate, 2);
  return g_mix.data();
}

}  // namespace

void MountSaves(const char* dir, void (*ready)(int ok)) { barong_saves_mount(dir, ready); }
void SyncSaves() { barong_saves_sync(); }
int SavesSynced() { return barong_saves_synced(); }
bool SavesBusy() { return barong_saves_busy() != 0; }

void InstallAudio(eng::AudioMixer& mixer) {
  g_mixer = &mixer;
  barong_audio_install(&Mix);
}

// The page still holds Mix after this; with g_mixer null, Mix returns null and PumpAudio does
// nothing.
void UninstallAudio() {
  if (g_mixer && g_mixer->deviceClock()) g_mixer->SetDeviceClock(false);
  g_mixer = nullptr;
}

bool AudioRunning() { return barong_audio_running() != 0; }
void PumpAudio() {
  if (g_mixer) barong_audio_pump();
}
int AudioGaps() { return barong_audio_gaps(); }
bool AudioOffMainThread() { return barong_audio_worklet() != 0; }

void ConsoleSink::Write(eng::LogLevel level, std::string_view line) {
  // A string_view need not end in a zero byte, so a terminated copy is passed.
  const std::string s(line);
  barong_console(static_cast<int>(level), s.c_str());
}

void Vibrate(const int* ms, int count) { barong_vibrate(ms, count); }

void Fail(const std::string& why) { barong_fail(why.c_str()); }
void ShowHelp(const std::string& text) { barong_help(text.c_str()); }
void Ready() { barong_ready(); }
void Closed() { barong_closed(); }

}  // namespace web
