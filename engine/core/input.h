#pragma once
// Input state for one frame, fed by the platform layer or by a script. Pointer
// positions are pixels with the origin at the lower-left corner (y grows upwards).
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace eng {

enum class Key : uint8_t {
  A,
  D,
  W,
  S,
  Escape,
  Space,
  Return,
  Back,
  Left,
  Right,
  Up,
  Down,
  Other,
  Count
};
const char* KeyName(Key k);
bool ParseKey(std::string_view name, Key& out);

// How far the screen's edges are covered (a notch, rounded corners, a gesture bar), in
// screen pixels like the pointer. The interface keeps what must be seen inside.
struct SafeInsets {
  float left = 0, right = 0, top = 0, bottom = 0;
};

class Input {
 public:
  // Events as the platform sees them; they take effect at the next BeginFrame.
  void QueueKey(Key k, bool down);
  void QueuePointerDown(Vec2 pos);
  void QueuePointerMove(Vec2 pos);
  void QueuePointerUp(Vec2 pos);
  void QueuePointerUp();
  // The app lost focus or went to the background (the game pauses itself).
  void QueueFocusLost();
  // Events waiting for the next frame: whether anything came in since the last one.
  size_t queued() const { return queue_.size(); }

  // Frame step 3: queued events become this frame's state.
  void BeginFrame();

  bool anyKeyDown() const { return anyKeyDown_; }
  bool GetKeyDown(Key k) const { return down_[static_cast<size_t>(k)]; }
  bool GetKey(Key k) const { return held_[static_cast<size_t>(k)]; }
  bool GetKeyUp(Key k) const { return up_[static_cast<size_t>(k)]; }
  bool pointerDown() const { return pointerDown_; }
  bool pointerHeld() const { return pointerHeld_; }
  bool pointerUp() const { return pointerUp_; }
  Vec2 pointerPosition() const { return pointerPos_; }
  bool focusLost() const { return focusLost_; }

  Vec2 screenSize() const { return screen_; }
  void SetScreenSize(Vec2 s) { screen_ = s; }
  // Set by the device's backend whenever it learns them; zero where nothing is covered.
  SafeInsets safeInsets() const { return safe_; }
  void SetSafeInsets(SafeInsets s) { safe_ = s; }

  void Clear();

  // The events waiting for the next frame, as they came: a recorder reads them, a
  // player of recorded input puts its own in their place.
  struct Event {
    enum Type : uint8_t { KeyDown, KeyUp, PDown, PMove, PUp, FocusLost } type;
    Key key;
    Vec2 pos;
    bool hasPos;
  };
  const std::vector<Event>& queuedEvents() const { return queue_; }
  void Queue(const Event& e) { queue_.push_back(e); }
  void DropQueued() { queue_.clear(); }

  // What carries from one frame to the next (keys held, the pointer pressed and where).
  struct Held {
    std::array<bool, static_cast<size_t>(Key::Count)> keys{};
    bool pointerPressed = false;
    Vec2 pointerPos{};
  };
  Held held() const { return {held_, pointerPressed_, pointerPos_}; }
  void set_held(const Held& h);

 private:
  std::vector<Event> queue_;
  static constexpr size_t kKeys = static_cast<size_t>(Key::Count);
  std::array<bool, kKeys> down_{}, held_{}, up_{};
  bool anyKeyDown_ = false;
  bool pointerDown_ = false, pointerHeld_ = false, pointerUp_ = false;
  bool pointerPressed_ = false;
  bool focusLost_ = false;
  Vec2 pointerPos_{};
  Vec2 screen_{540, 960};
  SafeInsets safe_;
};

}  // namespace eng
