#include <benchmark/benchmark.h>

#include "content/art/library.h"
#include "engine/audio/audio.h"

namespace {

// Every game sound from scratch: what the first scene pays at start-up.
void BM_SynthesiseAllGameSounds(benchmark::State& state) {
  const char* names[] = {"coin",  "gong",  "hit",      "jump", "slide",
                         "saved", "click", "boss_cry", "music"};
  for (auto _ : state)
    for (const char* n : names) benchmark::DoNotOptimize(content::sounds::BuildClip(n));
}
BENCHMARK(BM_SynthesiseAllGameSounds)->Unit(benchmark::kMillisecond);

void BM_SynthesiseMusic(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(content::sounds::BuildClip("music"));
}
BENCHMARK(BM_SynthesiseMusic)->Unit(benchmark::kMillisecond);

// One device buffer (512 stereo frames at 48 kHz) with N voices playing.
void BM_MixDeviceBuffer(benchmark::State& state) {
  eng::AudioMixer m;
  auto music = content::sounds::GetClip("music");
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
