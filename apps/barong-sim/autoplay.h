#pragma once
// A built-in player that uses only the input interface: it taps through the menus and
// panels and steers the hero away from what it sees coming.
#include "engine/core/engine.h"

namespace headless {

class Autoplay {
 public:
  void Drive(eng::Engine& e, long long frame);

 private:
  void Press(eng::Engine& e, eng::Key k, long long frame);
  long long nextActionFrame_ = 0;
  long long releaseFrame_ = -1;
  bool releaseKey_ = false;
  eng::Key key_ = eng::Key::Other;
  eng::Vec2 pointer_{};
};

}  // namespace headless
