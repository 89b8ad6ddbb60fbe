#include "autopilot/lookahead.h"

#include <algorithm>
#include <cmath>

namespace headless::lookahead {

namespace {

// Of routes that touch something, the later touch is the lesser evil: more can change
// before it.
constexpr float kHitEarly = 100.f;
// Moves cost a little, so a route only moves for a reason: lane changes as early as
// they are worth it, jumps and slides as late (the longest time to see what follows).
constexpr float kLaneCost = 1.f, kLaneLater = 0.002f;
constexpr float kHopCost = 0.5f, kHopLater = -0.001f;
// Boxes are widened by this much against the hero: speeds are measured from one frame.
constexpr float kSlack = 0.06f;
// A pickup counts only when the hero passes well inside it: it is taken on the one
// frame it passes his middle, and the trigger may meet him a frame off that.
constexpr float kPickupInset = 0.05f;
constexpr float kDiscount = 0.3f;  // per second: what comes later is less certain
constexpr int kPerGroup = 3;       // routes kept per lane and posture at each decision
constexpr int kGroups = 18;
constexpr float kSettled = 0.1f;
// Jumps and slides are only tried with something to jump or slide past this soon.
constexpr int kHopWithin = 50;
constexpr int kTableBits = 10;  // open addressing, well above the children of one step
constexpr size_t kTable = size_t{1} << kTableBits;
// A route kept from the last decision stays while the new best beats it by less.
constexpr float kKeepWithin = 0.5f;

// Routes compete with those in the same lane and posture, and a hero settled in his
// lane apart from one still gliding: a route that stayed put must not lose its place
// to routes that took coins on the way to somewhere else.
int Group(const Body& body, const Hero& h) {
  const int posture = h.slideLeft > 0 ? 2 : h.grounded ? 0 : 1;
  const bool settled = std::fabs(h.x - body.laneX[static_cast<size_t>(h.lane + 1)]) < kSettled;
  return ((h.lane + 1) * 3 + posture) * 2 + (settled ? 1 : 0);
}

uint32_t Key(const Hero& h) {
  auto q = [](float v, float scale, int top) {  // rounded; anything below zero counts as zero
    return static_cast<uint32_t>(std::clamp(static_cast<int>(v * scale + 0.5f), 0, top));
  };
  uint32_t k = static_cast<uint32_t>(h.lane + 1);
  k = k * 64 + q(h.x + 1.9f, 16.f, 63);
  k = k * 2 + (h.grounded ? 1u : 0u);
  k = k * 32 + q(h.y, 16.f, 31);
  k = k * 64 + q(h.vy + 32.f, 1.f, 63);
  k = k * 32 + static_cast<uint32_t>(std::min(h.slideLeft / 2, 31));
  k = k * 2 + (h.slideAsked ? 1u : 0u);
  k = k * 2 + (h.shield > 0 ? 1u : 0u);
  return k;
}

}  // namespace

void Planner::Advance(const Body& body, Hero& h, Act act, float dt) { Move(body, h, act, dt); }

inline void Planner::Move(const Body& body, Hero& h, Act act, float dt) {
  const bool wasGrounded = h.grounded;
  game::motion::Step(body, h, act, dt);
  if (act == Act::Down) h.slideAsked = true;
  if (wasGrounded && act == Act::Up) {  // a jump ends a slide
    h.slideLeft = 0;
    h.slideAsked = false;
  }
  // Then the animation: the crouch runs its length once he is on the ground.
  if (h.slideLeft > 0) {
    ++h.slideAge;
    if (--h.slideLeft == 0) h.slideAsked = false;
  } else if (h.slideAsked && h.grounded) {
    h.slideLeft = static_cast<int16_t>(body.slideFrames + body.crouchTail);
    h.slideAge = 0;
  }
  if (h.shield > 0) --h.shield;
}

bool Planner::Touches(const Body& body, const Hero& h, const Box& b, float t, float slack,
                      float ahead) {
  const float z0 = b.z0 - b.v * t - ahead - slack, z1 = b.z1 - b.v * t - ahead + slack;
  const float dz = z0 > 0 ? z0 : z1 < 0 ? -z1 : 0;
  const float x0 = b.x0 - slack, x1 = b.x1 + slack;
  const float dx = x0 > h.x ? x0 - h.x : h.x > x1 ? h.x - x1 : 0;
  auto touches = [&](const Body::Capsule& c) {
    const float lo = h.y + c.bottom + c.r, hi = h.y + c.top - c.r;  // the capsule's axis
    const float y0 = b.y0 - slack, y1 = b.y1 + slack;
    const float dy = y0 > hi ? y0 - hi : lo > y1 ? lo - y1 : 0;
    return dx * dx + dy * dy + dz * dz < c.r * c.r;
  };
  // The collider follows the crouch a physics step late, at either end: both shapes
  // count on the edges.
  const bool crouched = h.slideLeft > 1 && h.slideAge >= 1;
  if (!crouched && touches(body.stand)) return true;
  return h.slideLeft > 0 && touches(body.slide);
}

bool Planner::Takes(const Body& body, const Hero& h, const Pickup& p, float t, float inset,
                    float ahead) {
  if (p.radius <= 0) return Touches(body, h, p.box, t, -inset, ahead);
  const Box& b = p.box;
  const float cx = 0.5f * (b.x0 + b.x1), cy = 0.5f * (b.y0 + b.y1);
  const float cz = 0.5f * (b.z0 + b.z1) - b.v * t - ahead;
  auto reaches = [&](const Body::Capsule& c) {
    const float lo = h.y + c.bottom + c.r, hi = h.y + c.top - c.r;
    const float dy = cy < lo ? lo - cy : cy > hi ? cy - hi : 0;
    const float dx = h.x - cx, reach = c.r + p.radius - inset;
    return reach > 0 && dx * dx + dy * dy + cz * cz < reach * reach;
  };
  // On the crouch's edges either capsule may be the one that meets it: both must.
  const bool crouched = h.slideLeft > 1 && h.slideAge >= 1;
  if (!crouched && !reaches(body.stand)) return false;
  return h.slideLeft == 0 || reaches(body.slide);
}

void Planner::Index(const std::vector<Box>& hazards, const std::vector<Pickup>& pickups,
                    const Options& opt) {
  hazards_ = &hazards;
  pickups_ = &pickups;
  busy_.assign(static_cast<size_t>(opt.horizon) + 1, 0);
  hazardTimes_.clear();
  ahead_.resize(busy_.size());
  for (size_t f = 0; f < ahead_.size(); ++f)
    ahead_[f] = opt.speedUp * std::max(0.f, static_cast<float>(f) * opt.dt - opt.speedUpAt);
  auto z = [&](float z0, const Box& b, int f) {
    return z0 - b.v * static_cast<float>(f) * opt.dt - ahead_[static_cast<size_t>(f)];
  };
  const float reach = 0.7f + kSlack;  // the widest capsule's radius and the slack
  for (size_t i = 0; i < hazards.size(); ++i) {
    const Box& b = hazards[i];
    int first = 1;
    while (first <= opt.horizon && z(b.z0, b, first) > reach) ++first;
    int last = first;
    while (last < opt.horizon && z(b.z1, b, last + 1) >= -reach) ++last;
    if (first > opt.horizon || z(b.z1, b, first) < -reach) continue;
    hazardTimes_.push_back({first, last, static_cast<int>(i)});
    for (int f = first; f <= last; ++f) busy_[static_cast<size_t>(f)] |= 1;
  }
  // soon_[f]: a hazard overlaps the hero within kHopWithin frames after f.
  soon_.assign(busy_.size(), 0);
  for (int f = opt.horizon, next = 1 << 20; f >= 0; --f) {
    if (busy_[static_cast<size_t>(f)] & 1) next = f;
    soon_[static_cast<size_t>(f)] = next - f <= kHopWithin ? 1 : 0;
  }
  pickupAt_.assign(pickups.size(), -1);
  for (size_t i = 0; i < pickups.size(); ++i) {
    // The frame it passes the hero's middle, or the one before if that comes closer.
    const Box& b = pickups[i].box;
    const float mid = 0.5f * (b.z0 + b.z1);
    int f = 1;
    while (f <= opt.horizon && z(mid, b, f) > 0) ++f;
    if (f > 1 && f <= opt.horizon + 1 && -z(mid, b, std::min(f, opt.horizon)) > z(mid, b, f - 1))
      --f;
    if (f > opt.horizon) continue;
    pickupAt_[i] = f;
    busy_[static_cast<size_t>(f)] |= 2;
  }
}

void Planner::Run(const Body& body, Node& n, int from, int to, Act act, const Options& opt) const {
  for (int f = from + 1; f <= to; ++f) {
    Move(body, n.h, f == from + 1 ? act : Act::None, opt.dt);
    const uint8_t busy = busy_[static_cast<size_t>(f)];
    if (!busy) continue;
    const float t = static_cast<float>(f) * opt.dt;
    const float ahead = ahead_[static_cast<size_t>(f)];
    if ((busy & 1) && (!n.hit || opt.shieldAfterHit > 0)) {
      for (const Timed& ht : hazardTimes_) {
        if (f < ht.first || f > ht.last) continue;
        const Box& b = (*hazards_)[static_cast<size_t>(ht.index)];
        if ((n.h.shield > 0 && !b.solid) || !Touches(body, n.h, b, t, kSlack, ahead)) continue;
        n.hit = true;
        n.score -= opt.hitCost + kHitEarly * static_cast<float>(opt.horizon - f) * opt.dt;
        // The world stands still through the stun, the shield goes on after it.
        if (n.h.shield == 0) n.h.shield = static_cast<int16_t>(opt.shieldAfterHit);
        break;
      }
    }
    if (busy & 2) {
      for (size_t i = 0; i < pickupAt_.size(); ++i) {
        if (pickupAt_[i] != f) continue;
        const Pickup& p = (*pickups_)[i];
        if (!Takes(body, n.h, p, t, kPickupInset, ahead)) continue;
        n.score += p.value / (1.f + kDiscount * t);
        if (p.shields && n.h.shield == 0) n.h.shield = static_cast<int16_t>(opt.shieldFrames);
      }
    }
  }
}

float Planner::Terminal(const Body& body, const Node& n, const Options& opt) const {
  const size_t lane = static_cast<size_t>(n.h.lane + 1);
  return opt.laneBonus[lane] - std::fabs(n.h.x - body.laneX[lane]);
}

namespace {
float Cost(Act a, int from) {
  const float f = static_cast<float>(from);
  switch (a) {
    case Act::None:
      return 0;
    case Act::Left:
    case Act::Right:
      return kLaneCost + kLaneLater * f;
    case Act::Up:
    case Act::Down:
      return kHopCost + kHopLater * f;
  }
  return 0;
}
}  // namespace

float Planner::Evaluate(const Body& body, const Hero& hero, const std::vector<Step>& steps,
                        const Options& opt, bool& hit) const {
  Node n{hero, 0.f, -1, Act::None, false};
  size_t next = 0;
  for (size_t d = 0; d + 1 < decisions_.size(); ++d) {
    const int from = decisions_[d];
    while (next < steps.size() && steps[next].frame < from) ++next;
    Act act = Act::None;
    if (next < steps.size() && steps[next].frame == from) act = steps[next++].act;
    n.score -= Cost(act, from);
    Run(body, n, from, decisions_[d + 1], act, opt);
  }
  hit = n.hit;
  return n.score + Terminal(body, n, opt);
}

Act Planner::Plan(const Body& body, const Hero& hero, const std::vector<Box>& hazards,
                  const std::vector<Pickup>& pickups, const Options& opt) {
  Index(hazards, pickups, opt);
  nodes_.clear();
  layerStart_.clear();
  nodes_.push_back({hero, 0.f, -1, Act::None, false});
  layerStart_.push_back(0);
  table_.resize(kTable);
  stamp_.resize(kTable);
  // Decisions every few frames at first, half as often later on, on a grid that stays
  // put from one call to the next so the kept route still fits it.
  decisions_.clear();
  for (int f = 0; f < opt.horizon;) {
    decisions_.push_back(f);
    const bool coarse = f >= opt.fine && (f / opt.every + opt.phase) % 2 == 0;
    f += coarse ? 2 * opt.every : opt.every;
  }
  decisions_.push_back(opt.horizon);
  for (size_t d = 0; d + 1 < decisions_.size(); ++d) {
    const int from = decisions_[d], to = decisions_[d + 1];
    const int begin = layerStart_.back(), end = static_cast<int>(nodes_.size());
    children_.clear();
    keys_.clear();
    if (++generation_ == 0) {  // wrapped: no stamp may look current
      std::fill(stamp_.begin(), stamp_.end(), 0u);
      generation_ = 1;
    }
    for (int p = begin; p < end; ++p) {
      const Hero& h = nodes_[static_cast<size_t>(p)].h;
      Act acts[5];
      int na = 0;
      acts[na++] = Act::None;
      if (h.lane > -1) acts[na++] = Act::Left;
      if (h.lane < 1) acts[na++] = Act::Right;
      if (soon_[static_cast<size_t>(from)]) {
        if (h.grounded) acts[na++] = Act::Up;
        if ((h.grounded && h.slideLeft == 0) || (!h.grounded && !h.slideAsked))
          acts[na++] = Act::Down;
      }
      for (int a = 0; a < na; ++a) {
        Node c = nodes_[static_cast<size_t>(p)];
        c.parent = static_cast<int16_t>(p);
        c.act = acts[a];
        c.score -= Cost(acts[a], from);
        Run(body, c, from, to, acts[a], opt);
        // The same state reached two ways: the better way stays.
        const uint32_t key = Key(c.h);
        size_t slot = (key * 2654435761u) >> (32 - kTableBits);  // the well-mixed top bits
        while (stamp_[slot] == generation_ && keys_[static_cast<size_t>(table_[slot])] != key)
          slot = (slot + 1) & (kTable - 1);
        if (stamp_[slot] != generation_) {
          stamp_[slot] = generation_;
          table_[slot] = static_cast<int>(children_.size());
          children_.push_back(c);
          keys_.push_back(key);
        } else if (c.score > children_[static_cast<size_t>(table_[slot])].score) {
          children_[static_cast<size_t>(table_[slot])] = c;
        }
      }
    }
    // The best few of each lane and posture go on, so the search keeps its options.
    int kept[kGroups][kPerGroup];
    int count[kGroups] = {};
    for (int i = 0; i < static_cast<int>(children_.size()); ++i) {
      const Node& c = children_[static_cast<size_t>(i)];
      const int g = Group(body, c.h);
      int k = count[g];
      if (k == kPerGroup && children_[static_cast<size_t>(kept[g][k - 1])].score >= c.score)
        continue;
      if (k < kPerGroup)
        ++count[g];
      else
        --k;
      while (k > 0 && children_[static_cast<size_t>(kept[g][k - 1])].score < c.score) {
        kept[g][k] = kept[g][k - 1];
        --k;
      }
      kept[g][k] = i;
    }
    layerStart_.push_back(static_cast<int>(nodes_.size()));
    for (int g = 0; g < kGroups; ++g)
      for (int k = 0; k < count[g]; ++k)
        nodes_.push_back(children_[static_cast<size_t>(kept[g][k])]);
  }

  int best = -1;
  float bestScore = -1e30f;
  for (int i = layerStart_.back(); i < static_cast<int>(nodes_.size()); ++i) {
    const float s =
        nodes_[static_cast<size_t>(i)].score + Terminal(body, nodes_[static_cast<size_t>(i)], opt);
    if (s > bestScore) {
      bestScore = s;
      best = i;
    }
  }
  route_.clear();
  routeHits_ = best >= 0 && nodes_[static_cast<size_t>(best)].hit;
  int layer = static_cast<int>(layerStart_.size()) - 1;
  for (int i = best; i > 0; i = nodes_[static_cast<size_t>(i)].parent, --layer)
    if (nodes_[static_cast<size_t>(i)].act != Act::None)
      route_.push_back(
          {decisions_[static_cast<size_t>(layer - 1)], nodes_[static_cast<size_t>(i)].act});
  std::reverse(route_.begin(), route_.end());

  // Keep to the last route while it is still about as good: two routes alike in worth
  // must not take turns, or the hero dithers between them.
  if (!previous_.empty()) {
    bool hit = false;
    const float kept = Evaluate(body, hero, previous_, opt, hit);
    if (kept >= bestScore - kKeepWithin) {
      route_ = previous_;
      routeHits_ = hit;
      bestScore = kept;
    }
  }
  score_ = bestScore;
  previous_.clear();
  for (const Step& s : route_)
    if (s.frame >= opt.every) previous_.push_back({s.frame - opt.every, s.act});
  return !route_.empty() && route_.front().frame == 0 ? route_.front().act : Act::None;
}

}  // namespace headless::lookahead
