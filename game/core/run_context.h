#pragma once
// Every value the game keeps in statics between frames and scenes (the run counters,
// the street's direction, the tutorial's and the interface's state), as one value that
// is taken whole and put back whole: a stretch that plays a run of its own (the menu's
// demonstration, a test) leaves nothing of it behind, and a new static listed once in
// run_context.cpp, with its fresh value, is covered by all three.
// The instance handles are not in it: each scene sets its own, a stale one reads null,
// and only a fresh process (the test world) needs them cleared
// (RestoreProcessStatics).
#include <memory>

namespace game {

class RunContext {
 public:
  static RunContext Capture();  // as the statics are now
  static RunContext Fresh();    // as a fresh process has them
  void Restore() const;         // every static as this holds it

  struct Values;

 private:
  std::shared_ptr<const Values> v_;
};

}  // namespace game
