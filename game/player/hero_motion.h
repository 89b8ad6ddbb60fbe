#pragma once
// The hero's motion in one frame: which lane a press sends him to, the glide towards
// it, and the vertical speed the jump, the quick drop and gravity give him. The hero
// moves by it, and the autopilot's look-ahead plays it forward to plan a route, so the
// two can never drift apart. Pure: no object, no clock, inline for the look-ahead's
// inner loop.
#include <array>
#include <cstddef>
#include <cstdint>

namespace game::motion {

enum class Press : uint8_t { None, Left, Right, Up, Down };

// Lane centres, left to right: lanes are numbered -1, 0, 1.
inline constexpr std::array<float, 3> kLaneX{-1.5f, 0.f, 1.5f};

struct Params {
  std::array<float, 3> laneX = kLaneX;
  float glide = 6.f;  // share of the way to the lane per second
  float gravity = 26.7f, jump = 8.f;
  float drop = 3.f;  // a slide asked in the air pulls him down at this many jump speeds
};

// Where he is after a frame. `grounded` is what his controller said last: the hero's
// comes from the physics, the open road's from Step.
struct State {
  float x = 0, y = 0, vy = 0;
  int8_t lane = 0;  // the lane he glides to
  bool grounded = true;
};

inline float LaneCentre(const Params& p, int lane) {
  return p.laneX[static_cast<size_t>(lane + 1)];
}

// The press changes the lane he glides to at once; the road has three.
inline int8_t LaneAfter(int8_t lane, Press press) {
  if (press == Press::Left && lane > -1) return static_cast<int8_t>(lane - 1);
  if (press == Press::Right && lane < 1) return static_cast<int8_t>(lane + 1);
  return lane;
}

// One frame's glide towards `lane` (the lane held before this frame's press, so a
// change shows from the next frame).
inline float Glide(const Params& p, float x, int lane, float dt) {
  const float share = p.glide * dt;
  return x + (LaneCentre(p, lane) - x) * (share < 0.f ? 0.f : share > 1.f ? 1.f : share);
}

// The vertical speed for this frame's move: on the ground he stands (or jumps), in the
// air a slide asked pulls him down; gravity every frame.
inline float VerticalSpeed(const Params& p, float vy, bool grounded, Press press, float dt) {
  if (grounded) {
    vy = 0.f;
    if (press == Press::Up) vy += p.jump;
  } else if (press == Press::Down) {
    vy += -p.drop * p.jump;
  }
  return vy - p.gravity * dt;
}

// A whole frame on the open road, whose top is at y 0.
inline void Step(const Params& p, State& s, Press press, float dt) {
  const int8_t from = s.lane;
  s.lane = LaneAfter(s.lane, press);
  s.x = Glide(p, s.x, from, dt);
  s.vy = VerticalSpeed(p, s.vy, s.grounded, press, dt);
  s.y += s.vy * dt;
  s.grounded = s.y <= 0.f;
  if (s.grounded) s.y = 0.f;
}

}  // namespace game::motion
