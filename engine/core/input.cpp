// Input events queued by the platform or a script, applied at the start of a frame.
#include "engine/core/input.h"

namespace eng {

static constexpr const char* kKeyNames[] = {"A",     "D",      "W",    "S",    "Escape",
                                            "Space", "Return", "Back", "Left", "Right",
                                            "Up",    "Down",   "Other"};

const char* KeyName(Key k) {
  auto i = static_cast<size_t>(k);
  return i < static_cast<size_t>(Key::Count) ? kKeyNames[i] : "?";
}

bool ParseKey(std::string_view name, Key& out) {
  for (size_t i = 0; i < static_cast<size_t>(Key::Count); ++i) {
    if (name == kKeyNames[i]) {
      out = static_cast<Key>(i);
      return true;
    }
  }
  return false;
}

void Input::QueueKey(Key k, bool down) {
  queue_.push_back({down ? Event::KeyDown : Event::KeyUp, k, {}, false});
}
void Input::QueuePointerDown(Vec2 pos) { queue_.push_back({Event::PDown, Key::Other, pos, true}); }
void Input::QueuePointerMove(Vec2 pos) { queue_.push_back({Event::PMove, Key::Other, pos, true}); }
void Input::QueuePointerUp(Vec2 pos) { queue_.push_back({Event::PUp, Key::Other, pos, true}); }
void Input::QueuePointerUp() { queue_.push_back({Event::PUp, Key::Other, {}, false}); }
void Input::QueueFocusLost() { queue_.push_back({Event::FocusLost, Key::Other, {}, false}); }

void Input::set_held(const Held& h) {
  held_ = h.keys;
  pointerPressed_ = h.pointerPressed;
  pointerPos_ = h.pointerPos;
}

void Input::BeginFrame() {
  down_.fill(false);
  up_.fill(false);
  anyKeyDown_ = false;
  pointerDown_ = false;
  pointerUp_ = false;
  focusLost_ = false;
  for (const Event& e : queue_) {
    auto k = static_cast<size_t>(e.key);
    switch (e.type) {
      case Event::KeyDown:
        if (!held_[k]) {
          down_[k] = true;
          anyKeyDown_ = true;
        }
        held_[k] = true;
        break;
      case Event::KeyUp:
        if (held_[k]) up_[k] = true;
        held_[k] = false;
        break;
      case Event::PDown:
        pointerPos_ = e.pos;
        if (!pointerPressed_) {
          pointerDown_ = true;
          anyKeyDown_ = true;  // mouse buttons count as keys for "any key"
        }
        pointerPressed_ = true;
        break;
      case Event::PMove:
        pointerPos_ = e.pos;
        break;
      case Event::PUp:
        if (e.hasPos) pointerPos_ = e.pos;
        if (pointerPressed_) pointerUp_ = true;
        pointerPressed_ = false;
        break;
      case Event::FocusLost:
        focusLost_ = true;
        break;
    }
  }
  queue_.clear();
  // Held covers every frame from the press up to and including the release frame's
  // predecessor; a press and release in one frame still reads as down and up.
  pointerHeld_ = pointerPressed_ || (pointerDown_ && pointerUp_);
}

void Input::Clear() {
  queue_.clear();
  down_.fill(false);
  held_.fill(false);
  up_.fill(false);
  anyKeyDown_ = pointerDown_ = pointerHeld_ = pointerUp_ = pointerPressed_ = focusLost_ = false;
}

}  // namespace eng
