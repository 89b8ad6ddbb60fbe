#pragma once
// The page's services around the canvas: the saves folder on IndexedDB, sound through
// Web Audio from the game's mixer, the log on the browser console.
#include <string_view>
#include <vector>

#include "engine/core/log.h"

namespace eng {
class AudioMixer;
}

namespace web {

// Mounts `dir` on the browser's storage and reads it; `ready(ok)` runs once that is
// done (ok false: progress lasts only while the page is open).
void MountSaves(const char* dir, void (*ready)(int ok));
// Copies the folder to the storage; cheap to call while a copy is still running.
void SyncSaves();
// Copies that reached the storage so far (the browser tests wait on it).
int SavesSynced();
// A copy is under way (the last flush may not be in the storage yet).
bool SavesBusy();

// Sound starts with the first tap, click or key. The mixer must outlive the page.
void InstallAudio(eng::AudioMixer& mixer);
// The page goes on silently; the mixer is no longer read.
void UninstallAudio();
bool AudioRunning();
// Once a frame: mixes ahead into the audio thread's queue.
void PumpAudio();
// Gaps the player heard since sound began (the queue ran dry), and whether the sound
// leaves the main thread (an AudioWorklet) at all.
int AudioGaps();
bool AudioOffMainThread();

class ConsoleSink : public eng::LogSink {
 public:
  void Write(eng::LogLevel level, std::string_view line) override;
};

// A vibration of `count` on/off durations in ms where the browser offers one (a phone).
void Vibrate(const int* ms, int count);

// Shows `why` over the canvas (and on the console) when the game cannot go on.
void Fail(const std::string& why);
// Shows the options (?help) in place of the game.
void ShowHelp(const std::string& text);
// The first frame is on the screen: the page drops its loading note.
void Ready();
// The game has ended (its exit button): the page says so in place of the game.
void Closed();

}  // namespace web
