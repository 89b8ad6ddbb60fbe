#pragma once
// --start-distance and --lives: each gameplay scene starts far down the road or with
// more lives, so the end of the stage can be tested without five minutes of running.
#include <optional>

#include "engine/core/engine.h"

namespace app {

class TestingAids {
 public:
  TestingAids(std::optional<double> startDistance, std::optional<int> lives)
      : distance_(startDistance), lives_(lives) {}
  // Call after the first scene is built and after every frame: a streamer not seen
  // before is a gameplay scene that has just started.
  void Apply();

 private:
  std::optional<double> distance_;
  std::optional<int> lives_;
  eng::Id seen_{};
};

}  // namespace app
