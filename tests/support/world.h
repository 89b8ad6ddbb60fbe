#pragma once
// A headless world for tests: a fresh engine, the log captured in memory at debug
// level, preferences in a fresh temporary folder, every game static as in a fresh process.
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "tests/support/temp_dir.h"

namespace testing_support {

class TestWorld {
 public:
  TestWorld();
  ~TestWorld();
  eng::Engine& engine() { return *engine_; }
  eng::MemorySink& log() { return *log_; }
  const std::string& prefsDir() const { return prefsDir_->path(); }

  void Step(int frames = 1, float dt = 1.f / 60.f);
  void StepSeconds(float seconds, float dt = 1.f / 60.f);

 private:
  std::unique_ptr<TempDir> prefsDir_;
  std::shared_ptr<eng::MemorySink> log_;
  std::unique_ptr<eng::Engine> engine_;
  eng::LogLevel savedLevel_;
};

}  // namespace testing_support
