#pragma once
// The autopilot's look-ahead: the hero's own motion, frame by frame (the game's motion
// unit for the lane glide and the jump's arc; the slide's crouch as his animator runs
// it, the capsule he collides with), played against the boxes coming down the track,
// to find the route of lane changes, jumps and slides over the next few seconds that
// stays clear of them and collects the most.
#include <cstdint>
#include <vector>

#include "game/player/hero_motion.h"

namespace headless::lookahead {

using Act = game::motion::Press;

// How the hero moves, filled in from the game's own hero.
struct Body : game::motion::Params {
  int slideFrames = 48;
  // Frames the crouched capsule outlasts the slide: the request ends on the physics
  // step after the slide ran out, the animation leaves it a frame after that.
  int crouchTail = 2;
  // The capsule, relative to the feet: radius, lowest and highest point.
  struct Capsule {
    float r, bottom, top;
  };
  Capsule stand{0.45f, 0.f, 1.8f}, slide{0.6f, -1.35f, 0.45f};
};

// The hero as the last frame left him.
struct Hero : game::motion::State {
  bool slideAsked = false;  // asked in the air: he slides once he lands
  int16_t slideLeft = 0;    // frames the crouch still lasts
  int16_t slideAge = 0;     // frames since it began
  int16_t shield = 0;       // frames he is still immune
};

// A volume on its way to the hero: its world box now and its closing speed.
struct Box {
  float x0, x1, y0, y1, z0, z1;
  float v;
  bool solid = false;  // it bumps him back even through a shield
};

struct Pickup {
  Box box;
  float value;
  bool shields;      // taking it shields the hero (a gong piece)
  float radius = 0;  // a round trigger: the ball in the box; 0: the box itself
};

struct Step {
  int frame;  // from now
  Act act;
};

struct Options {
  float dt = 1.f / 60;
  int every = 4;      // frames between decisions
  int horizon = 168;  // frames looked ahead
  int fine = 72;      // frames decided every few frames; beyond, half as often
  int phase = 0;      // calls since some fixed frame, modulo 2: keeps the sparse grid in place
  int shieldFrames = 180;
  // What a hit costs (a life; on the last one, the run), and the frames of shield it
  // leaves once its stun is over (none: the run ends with it).
  float hitCost = 1e5f;
  int shieldAfterHit = 0;
  // The street speeds up by speedUp units a second speedUpAt seconds from now: what
  // rides on it then comes that much faster.
  float speedUpAt = 1e9f, speedUp = 0;
  // Added at the horizon for ending in each lane: the hint's lane, a gong piece further on.
  std::array<float, 3> laneBonus{};
};

class Planner {
 public:
  // The best route from hero; returns the first move (None to wait) and keeps the
  // route, which the next call prefers while it is still as good.
  Act Plan(const Body& body, const Hero& hero, const std::vector<Box>& hazards,
           const std::vector<Pickup>& pickups, const Options& opt);

  // The route kept from the last call is for a call exactly opt.every frames later;
  // anything else (a pause, a tap, a stun) must drop it first.
  void Forget() { previous_.clear(); }

  const std::vector<Step>& route() const { return route_; }
  bool routeHits() const { return routeHits_; }
  // The route's score (for tests and traces).
  float score() const { return score_; }

  // One frame of the hero's motion with act pressed in it, as the game moves him.
  static void Advance(const Body& body, Hero& h, Act act, float dt);
  // Whether the hero's capsule touches box moved t seconds on and ahead units more
  // (the street's speed-up); slack widens the box.
  static bool Touches(const Body& body, const Hero& h, const Box& b, float t, float slack,
                      float ahead = 0);
  // Whether he surely takes the pickup t seconds (and ahead units) on, whichever capsule
  // he has then; a round one by its ball (its box's corners reach further), inset
  // narrows it.
  static bool Takes(const Body& body, const Hero& h, const Pickup& p, float t, float inset,
                    float ahead = 0);

 private:
  struct Node {
    Hero h;
    float score;
    int16_t parent;
    Act act;
    bool hit;
  };
  static void Move(const Body& body, Hero& h, Act act, float dt);
  struct Timed {
    int first, last;  // frames it overlaps the hero's depth
    int index;
  };
  void Index(const std::vector<Box>& hazards, const std::vector<Pickup>& pickups,
             const Options& opt);
  // Runs frames [from, to) with act pressed in the first; false: not worth it.
  void Run(const Body& body, Node& n, int from, int to, Act act, const Options& opt) const;
  float Evaluate(const Body& body, const Hero& hero, const std::vector<Step>& steps,
                 const Options& opt, bool& hit) const;
  float Terminal(const Body& body, const Node& n, const Options& opt) const;

  const std::vector<Box>* hazards_ = nullptr;
  const std::vector<Pickup>* pickups_ = nullptr;
  std::vector<Timed> hazardTimes_;
  std::vector<int> pickupAt_;  // per pickup, the frame it passes the hero, or -1
  std::vector<uint8_t> busy_;  // per frame: 1 a hazard overlaps, 2 a pickup passes
  std::vector<uint8_t> soon_;
  std::vector<float> ahead_;  // per frame: how much further the speed-up has brought things
  std::vector<Node> nodes_, children_;
  std::vector<int> layerStart_;
  std::vector<int> decisions_;  // frames from now where a move may start, and the horizon
  std::vector<int> table_;
  std::vector<uint32_t> stamp_;  // a slot of table_ is in use when it holds generation_
  uint32_t generation_ = 0;
  std::vector<uint32_t> keys_;
  std::vector<Step> route_, previous_;
  bool routeHits_ = false;
  float score_ = 0;
};

}  // namespace headless::lookahead
