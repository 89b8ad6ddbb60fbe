#include <benchmark/benchmark.h>

#include <iterator>

#include "content/art/library.h"
#include "content/scenes.h"
#include "engine/audio/audio.h"

namespace {

const char* const kSounds[] = {"coin",       "gong",      "hit",        "jump", "slide",
                               "saved",      "click",     "boss_cry",   "lane", "land",
                               "shield",     "boss_hit",  "boss_enter", "win",  "lose",
                               "music_menu", "music_run", "music_fight"};
constexpr int kSoundCount = static_cast<int>(std::size(kSounds));

// Every game sound from scratch: the background's work for the gameplay scene.
void BM_SynthesiseAllGameSounds(benchmark::State& state) {
  for (auto _ : state)
    for (const char* n : kSounds) benchmark::DoNotOptimize(content::sounds::BuildClip(n));
}
BENCHMARK(BM_SynthesiseAllGameSounds)->Unit(benchmark::kMillisecond);

// One sound: what a first play costs when the background has not made it yet (the
// effects), or how long the music plays silence on an idle second core.
void BM_SynthesiseSound(benchmark::State& state) {
  const char* name = kSounds[state.range(0)];
  state.SetLabel(name);
  for (auto _ : state) benchmark::DoNotOptimize(content::sounds::BuildClip(name));
}
BENCHMARK(BM_SynthesiseSound)->DenseRange(0, kSoundCount - 1)->Unit(benchmark::kMillisecond);

// One sprite: what a first draw waits when the background has not drawn it yet.
void BM_DrawSprite(benchmark::State& state) {
  const char* names[] = {"shield_green", "panel", "hand", "life", "warga", "celuluk", "gong_0"};
  const char* name = names[state.range(0)];
  state.SetLabel(name);
  content::art::BuildSprite(name);  // its mesh made once, as the scene's preparation does
  for (auto _ : state) benchmark::DoNotOptimize(content::art::BuildSprite(name));
}
BENCHMARK(BM_DrawSprite)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);

// One device buffer (512 stereo frames at 48 kHz) with N voices playing.
void BM_MixDeviceBuffer(benchmark::State& state) {
  eng::AudioMixer m;
  content::BuildMixer(m);
  auto music = content::sounds::GetClip("music_run");
  music->Wait();
  auto coin = content::sounds::GetClip("coin");
  m.Start({}, music, 1.f, "Music", true, false);
  // Looping, so the voices stay for every iteration.
  for (int i = 1; i < state.range(0); ++i) m.Start({}, coin, 0.5f, "SFX", true, false);
  float out[1024];
  for (auto _ : state) {
    m.Mix(out, 512, 48000, 2);
    benchmark::DoNotOptimize(out[0]);
  }
}
BENCHMARK(BM_MixDeviceBuffer)->Arg(1)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);

}  // namespace
