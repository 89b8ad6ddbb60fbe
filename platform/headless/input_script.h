#pragma once
// Timed input commands for the simulator: one a line, '#' starts a comment.
//   T key K | T down X Y | T move X Y | T up | T swipe left|right|up|down | T click NAME
#include <string>
#include <vector>

#include "engine/core/input.h"

namespace headless {

struct InputCommand {
  enum class Kind { Key, Down, Move, Up, Swipe, Click } kind;
  double t = 0;
  eng::Key key = eng::Key::Other;
  float x = 0, y = 0;
  std::string arg;  // swipe direction or widget name
  int line = 0;
};

// Returns false and sets error to "input:LINE: what is wrong" on a malformed line.
bool ParseInputScript(const std::string& text, std::vector<InputCommand>& out, std::string& error);

}  // namespace headless
