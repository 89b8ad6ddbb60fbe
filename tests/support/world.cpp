/*
 * Prepares the process-wide log and game statics before building the engine that tests step by
 * hand, then undoes the log changes once that engine is gone.
 */
#include "tests/support/world.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "content/scenes.h"
#include "engine/audio/audio.h"
#include "game/core/process_statics.h"

namespace testing_support {

TestWorld::TestWorld() {
  prefsDir_ = std::make_unique<TempDir>("barong-test");
  log_ = std::make_shared<eng::MemorySink>();
  savedLevel_ = eng::GetLog().level();
  eng::GetLog().SetLevel(eng::LogLevel::Debug);
  eng::GetLog().AddSink(log_);
  game::RestoreProcessStatics();
  engine_ = std::make_unique<eng::Engine>();
  engine_->prefs.Open(prefsDir_->path());
  // The game's mixer, as the programs have it.
  content::BuildMixer(eng::AudioMixer::Get());
}

TestWorld::~TestWorld() {
  // Goes first, while the sink is still attached and the preferences folder, deleted with the
  // members, still exists.
  engine_.reset();
  eng::GetLog().RemoveSink(log_);
  eng::GetLog().SetLevel(savedLevel_);
}

void TestWorld::Step(int frames, float dt) {
  for (int i = 0; i < frames; ++i) engine_->Tick(dt);
}

void TestWorld::StepSeconds(float seconds, float dt) {
  // Rounded, so a quotient just under 60 still gives 60 frames; less than half a dt steps none.
  Step(static_cast<int>(std::lround(seconds / dt)), dt);
}

}  // namespace testing_support
