#pragma once
// Feeds a parsed input script to the engine, frame by frame. Frame k (from 1) covers
// real time ((k-1)dt, k dt]; a command whose time falls in it is delivered at the
// start of frame k. Keys and clicks release in the next frame; a swipe is a press at
// the screen's centre, 100 pixels of travel over three frames, and a release.
#include <deque>
#include <vector>

#include "engine/core/engine.h"
#include "platform/headless/input_script.h"

namespace headless {

// Centre of the widget of an object name in screen pixels: the first object of that
// name active in the hierarchy, in scene order, with a layout rectangle.
bool WidgetCentre(eng::Engine& e, const std::string& name, eng::Vec2& out);

class ScriptPlayer {
 public:
  // `program` names who speaks in the messages about the script.
  ScriptPlayer(std::vector<InputCommand> commands, double dt, const char* program = "barong-sim");
  void Deliver(eng::Engine& e, long long frame);
  bool finished() const { return next_ >= commands_.size() && later_.empty(); }

 private:
  long long DueFrame(double t) const;
  struct Later {
    long long frame;
    enum Kind { KeyUp, PointerMove, PointerUp } kind;
    eng::Key key;
    eng::Vec2 pos;
  };
  std::vector<InputCommand> commands_;
  size_t next_ = 0;
  double dt_;
  const char* program_;
  std::vector<Later> later_;
};

}  // namespace headless
