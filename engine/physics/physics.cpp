// The physics service: volumes gathered each step, trigger contacts found and
// delivered, overlap queries, and the character controller's move.
#include "engine/physics/physics.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/geometry.h"

namespace eng {

using geom::Aabb;
using geom::Volume;

namespace {

// Contacts whose push-out leans at most 45 degrees from the vertical are ground or
// ceiling; the rest are sides.
constexpr float kVertical = 0.7071f;
// Pushed-out volumes are left this far apart so the next test does not find them
// touching again through rounding.
constexpr float kSlop = 1e-5f;

using Xf = WorldTransform;

bool IsIdentity(Quat q) { return q.x == 0.f && q.y == 0.f && q.z == 0.f; }
bool IsOne(Vec3 v) { return v.x == 1.f && v.y == 1.f && v.z == 1.f; }

// The Rigidbody an object moves with (itself or its nearest ancestor with one), each
// object's found once per pass: a chunk's volumes share their parents.
class BodyCache {
 public:
  void Begin() { ++stamp_; }
  template <class IsBody>
  Id Get(const Object& o, const IsBody& isBody) {
    Id id = o.id();
    if (id.index < e_.size() && e_[id.index].stamp == stamp_ && e_[id.index].gen == id.gen)
      return e_[id.index].body;
    Id b = isBody(id) ? id : Id{};
    if (b.IsNull())
      if (Object* p = o.parent().get()) b = Get(*p, isBody);
    if (id.index >= e_.size()) e_.resize(id.index + 1);
    e_[id.index] = {stamp_, id.gen, b};
    return b;
  }

 private:
  struct E {
    uint64_t stamp = 0;
    uint32_t gen = 0;
    Id body{};
  };
  std::vector<E> e_;
  uint64_t stamp_ = 0;
};

struct PairKey {
  Id a, b;
  static uint64_t Key(Id id) { return (static_cast<uint64_t>(id.index) << 32) | id.gen; }
  static PairKey Make(Id x, Id y) { return Key(x) < Key(y) ? PairKey{x, y} : PairKey{y, x}; }
  bool operator<(const PairKey& o) const {
    return Key(a) != Key(o.a) ? Key(a) < Key(o.a) : Key(b) < Key(o.b);
  }
  bool operator==(const PairKey&) const = default;
};

float MaxAbs(float a, float b) { return std::max(std::fabs(a), std::fabs(b)); }

}  // namespace

struct Physics::Impl {
  struct Entry {
    Aabb box;
    Collider* c;  // valid through detection: no handler runs before delivery
    Object* o;
    Id body;
    bool trigger;
  };
  struct Event {
    Id a, b;  // colliders: a is the moving body's
    Id aObj, bObj, aBody, bBody;
  };
  struct Candidate {
    Id col;
    Volume v;
  };
  struct Capsule {
    Vec3 offset;  // centre relative to the object's position
    float r, half;
  };
  struct Mark {
    uint32_t gen = 0;
    int count = 0;
  };

  std::vector<Ref<Collider>> colliders;
  std::vector<Event> events;
  size_t holes = 0;
  std::vector<Mark> bodies;       // objects carrying an enabled Rigidbody, by object index
  std::vector<PairKey> contacts;  // overlapping pairs as of the last step, sorted
  BodyCache bodyOf;
  // Scratch, kept to avoid allocating every step.
  std::vector<Entry> movers, triggers, solids;
  std::vector<Volume> moverVolumes;
  int bodyCount = 0;
  std::vector<PairKey> current;
  std::vector<Candidate> cands;
  std::vector<Id> groundScratch;

  // ---- registry

  void Register(Collider& c) {
    if (c.slot_ >= 0 && static_cast<size_t>(c.slot_) < colliders.size() &&
        colliders[static_cast<size_t>(c.slot_)].id() == c.id())
      return;
    c.slot_ = static_cast<int>(colliders.size());
    colliders.emplace_back(&c);
  }

  void Unregister(Collider& c) {
    if (c.slot_ >= 0 && static_cast<size_t>(c.slot_) < colliders.size() &&
        colliders[static_cast<size_t>(c.slot_)].id() == c.id()) {
      colliders[static_cast<size_t>(c.slot_)].Reset();
      ++holes;
    }
    c.slot_ = -1;
    // A contact ends with its volume; coming back while overlapping is a new contact.
    Id id = c.id();
    std::erase_if(contacts, [id](const PairKey& k) { return k.a == id || k.b == id; });
  }

  void Compact() {
    if (holes == 0) return;
    size_t w = 0;
    for (size_t i = 0; i < colliders.size(); ++i) {
      Collider* c = colliders[i].get();
      if (!c) continue;
      c->slot_ = static_cast<int>(w);
      colliders[w++] = colliders[i];
    }
    colliders.resize(w);
    holes = 0;
  }

  void AddBody(Id o) {
    if (o.index >= bodies.size()) bodies.resize(o.index + 1);
    Mark& m = bodies[o.index];
    if (m.gen != o.gen) m = {o.gen, 0};
    ++m.count;
    ++bodyCount;
  }
  void RemoveBody(Id o) {
    if (o.index < bodies.size() && bodies[o.index].gen == o.gen && bodies[o.index].count > 0) {
      --bodies[o.index].count;
      --bodyCount;
    }
  }
  bool IsBody(Id o) const {
    return bodyCount > 0 && o.index < bodies.size() && bodies[o.index].gen == o.gen &&
           bodies[o.index].count > 0;
  }
  Id BodyOf(const Object& o) {
    if (bodyCount == 0) return {};
    return bodyOf.Get(o, [this](Id id) { return IsBody(id); });
  }

  // ---- volumes

  static Capsule ControllerCapsule(const CharacterController& cc, const Xf& x) {
    Capsule c;
    c.offset = x.rotation * Scale(x.scale, cc.center);
    c.r = std::max(0.f, cc.radius * MaxAbs(x.scale.x, x.scale.z));
    c.half = std::max(cc.height * std::fabs(x.scale.y) * 0.5f, c.r);
    return c;
  }
  static Volume CapsuleAt(const Capsule& c, Vec3 pos) {
    Vec3 centre = pos + c.offset;
    Vec3 ax = Vec3::Up() * (c.half - c.r);
    return Volume::Capsule(centre - ax, centre + ax, c.r);
  }

  static Volume MakeVolume(const Collider& c, const Xf& x) {
    Vec3 centre = x.position + x.rotation * Scale(x.scale, c.center);
    switch (c.shape_) {
      case Collider::Shape::Box: {
        const auto& b = static_cast<const BoxCollider&>(c);
        return Volume::Box(centre, x.rotation, Scale(x.scale, b.size) * 0.5f);
      }
      case Collider::Shape::Sphere: {
        const auto& s = static_cast<const SphereCollider&>(c);
        float k = std::max(MaxAbs(x.scale.x, x.scale.y), std::fabs(x.scale.z));
        return Volume::Capsule(centre, centre, s.radius * k);
      }
      case Collider::Shape::Capsule: {
        const auto& s = static_cast<const CapsuleCollider&>(c);
        float r = std::max(0.f, s.radius * MaxAbs(x.scale.x, x.scale.z));
        float half = std::max(s.height * std::fabs(x.scale.y) * 0.5f, r);
        Vec3 ax = (x.rotation * Vec3::Up()) * (half - r);
        return Volume::Capsule(centre - ax, centre + ax, r);
      }
      case Collider::Shape::Controller:
        break;
    }
    Capsule cap = ControllerCapsule(static_cast<const CharacterController&>(c), x);
    return CapsuleAt(cap, x.position);
  }

  // The world box alone, the cheap way for the common volumes.
  static Aabb BoxOf(const Collider& c, const Xf& x) {
    if (c.shape_ == Collider::Shape::Sphere && IsOne(x.scale) && IsIdentity(x.rotation)) {
      Vec3 centre = x.position + c.center;
      float r = std::max(0.f, static_cast<const SphereCollider&>(c).radius);
      return {centre - Vec3{r, r, r}, centre + Vec3{r, r, r}};
    }
    if (c.shape_ == Collider::Shape::Box && IsIdentity(x.rotation)) {
      Vec3 centre = x.position + Scale(x.scale, c.center);
      Vec3 s = Scale(x.scale, static_cast<const BoxCollider&>(c).size) * 0.5f;
      Vec3 h{std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
      return {centre - h, centre + h};
    }
    return MakeVolume(c, x).box;
  }

  // A collider that takes part now: enabled, on an active scene object that is not
  // about to be removed (a recycled chunk's old content must not block placements).
  static Object* Live(Collider* c) {
    if (!c || !c->isActiveAndEnabled()) return nullptr;
    Object* o = c->gameObject().get();
    return o && !o->isPendingRemoval() ? o : nullptr;
  }

  // ---- contacts

  void Gather() {
    movers.clear();
    triggers.clear();
    solids.clear();
    moverVolumes.clear();
    for (const auto& ref : colliders) {
      Collider* c = ref.get();
      Object* o = Live(c);
      if (!o) continue;
      const Xf& x = o->world();
      Id body = BodyOf(*o);
      bool moving = !body.IsNull() || c->shape_ == Collider::Shape::Controller;
      Entry e{BoxOf(*c, x), c, o, body.IsNull() ? o->id() : body, c->isTrigger};
      if (moving) {
        movers.push_back(e);
        moverVolumes.push_back(MakeVolume(*c, x));
      } else {
        (e.trigger ? triggers : solids).push_back(e);
      }
    }
  }

  void Consider(size_t mi, const Entry& b, const Volume* bv, std::vector<Event>& events) {
    const Entry& a = movers[mi];
    if (!a.trigger && !b.trigger) return;
    if (a.body == b.body || a.o == b.o) return;
    if (!geom::Overlaps(a.box, b.box)) return;
    if (!geom::Overlap(moverVolumes[mi], bv ? *bv : MakeVolume(*b.c, b.o->world()))) return;
    PairKey k = PairKey::Make(a.c->id(), b.c->id());
    current.push_back(k);
    if (!std::binary_search(contacts.begin(), contacts.end(), k))
      events.push_back({a.c->id(), b.c->id(), a.o->id(), b.o->id(), a.body, b.body});
  }

  // Only moving bodies are tested, against the still volumes around them. A few
  // bodies (the hero, a projectile or two) simply walk the list; many walk only the
  // z range they cover.
  void Detect(std::vector<Event>& events) {
    current.clear();
    constexpr size_t kWalkAll = 8;
    const bool walkAll = movers.size() <= kWalkAll;
    struct ByZ {
      std::vector<std::pair<float, uint32_t>> order;
      float depth = 0;
    } trigZ, solidZ;
    auto sortZ = [](const std::vector<Entry>& list, ByZ& z) {
      for (uint32_t i = 0; i < list.size(); ++i) {
        z.order.emplace_back(list[i].box.lo.z, i);
        z.depth = std::max(z.depth, list[i].box.hi.z - list[i].box.lo.z);
      }
      std::sort(z.order.begin(), z.order.end());
    };
    if (!walkAll) {
      sortZ(triggers, trigZ);
      sortZ(solids, solidZ);
    }
    auto scan = [&](size_t mi, const std::vector<Entry>& list, const ByZ& z) {
      if (walkAll) {
        for (const Entry& e : list) Consider(mi, e, nullptr, events);
        return;
      }
      const Aabb& mb = movers[mi].box;
      auto it =
          std::lower_bound(z.order.begin(), z.order.end(), std::make_pair(mb.lo.z - z.depth, 0u));
      for (; it != z.order.end() && it->first <= mb.hi.z; ++it)
        Consider(mi, list[it->second], nullptr, events);
    };
    for (size_t i = 0; i < movers.size(); ++i) {
      scan(i, triggers, trigZ);
      if (movers[i].trigger) scan(i, solids, solidZ);
      for (size_t j = i + 1; j < movers.size(); ++j)
        Consider(i, movers[j], &moverVolumes[j], events);
    }
    std::sort(current.begin(), current.end());
    current.erase(std::unique(current.begin(), current.end()), current.end());
    contacts.swap(current);
  }

  static void Send(Id objId, const Ref<Collider>& other) {
    Object* o = LookupObject(objId);
    if (!o) return;
    // A handler may add components; walk a copy, on the stack for the usual few.
    const auto& live = o->components();
    Id local[16];
    std::vector<Id> spill;
    const Id* comps = local;
    size_t n = live.size();
    if (n <= 16) {
      std::copy(live.begin(), live.end(), local);
    } else {
      spill = live;
      comps = spill.data();
    }
    for (size_t i = 0; i < n; ++i) {
      Id cid = comps[i];
      Component* c = LookupComponent(cid);
      if (!c || !c->isActiveAndEnabled()) continue;
      Engine::Current().Invoke(*c, "OnTriggerEnter",
                               [&other](Component& x) { x.OnTriggerEnter(other); });
    }
  }

  // Handlers may deactivate or remove anything: every event re-checks its volumes,
  // and every call its receiver.
  static void Deliver(const std::vector<Event>& events) {
    for (const Event& ev : events) {
      if (!Live(static_cast<Collider*>(LookupComponent(ev.a))) ||
          !Live(static_cast<Collider*>(LookupComponent(ev.b))))
        continue;
      Ref<Collider> ra(ev.a), rb(ev.b);
      Send(ev.aObj, rb);
      if (ev.aBody != ev.aObj) Send(ev.aBody, rb);
      Send(ev.bObj, ra);
      if (ev.bBody != ev.bObj) Send(ev.bBody, ra);
    }
  }

  // ---- queries

  // Calls f(ref, collider, placement) for each live collider on a layer in mask, in
  // registration order, until f returns false.
  template <class F>
  void ForEachOn(uint32_t mask, F&& f) {
    for (const auto& ref : colliders) {
      Collider* c = ref.get();
      Object* o = Live(c);
      if (!o || o->layer < 0 || o->layer > 31) continue;
      if ((mask & (1u << o->layer)) == 0) continue;
      if (!f(ref, *c, o->world())) return;
    }
  }

  void Sphere(Vec3 centre, float radius, uint32_t mask, bool firstOnly,
              std::vector<Ref<Collider>>& out) {
    Volume q = Volume::Capsule(centre, centre, radius);
    ForEachOn(mask, [&](const Ref<Collider>& ref, const Collider& c, const Xf& x) {
      // Boxes first: most of the street is nowhere near the sphere.
      if (!geom::Overlaps(q.box, BoxOf(c, x))) return true;
      if (!geom::Overlap(q, MakeVolume(c, x))) return true;
      out.push_back(ref);
      return !firstOnly;
    });
  }
  // A yes-or-no probe's answer, kept: lane probes run dozens of times a chunk.
  std::vector<Ref<Collider>> probe;
  // The volumes an open SphereProbes found in its stretch, with their boxes.
  struct Found {
    Aabb box;
    Volume volume;
  };
  std::vector<Found> stretch;
  bool stretchOpen = false;

  // ---- the character controller

  static bool Under(const Object& o, const Object& root) {
    for (const Object* p = &o; p; p = p->parent().get())
      if (p == &root) return true;
    return false;
  }

  // The shortest level way out of solid.
  static geom::Push Aside(const Volume& cap, const Volume& solid) {
    geom::Push best;
    for (Vec3 dir : {Vec3{1, 0, 0}, Vec3{-1, 0, 0}, Vec3{0, 0, 1}, Vec3{0, 0, -1}}) {
      const float d = geom::DepthAlong(cap, solid, dir);
      if (!best.hit || d < best.depth) best = {true, dir, d};
    }
    return best;
  }

  int Move(CharacterController& cc, Vec3 delta) {
    Object* self = Live(&cc);
    if (!self) {
      cc.flags_ = 0;
      return 0;
    }
    Xf x = self->world();
    Capsule cap = ControllerCapsule(cc, x);
    bool changed = cc.hasLastShape_ && (std::fabs(cap.r - cc.lastRadius_) > 1e-6f ||
                                        std::fabs(cap.half - cc.lastHalf_) > 1e-6f ||
                                        (cap.offset - cc.lastOffset_).SqrLength() > 1e-12f);
    bool wasGrounded = cc.grounded_;
    if (changed && wasGrounded) {
      // The capsule's bottom rose: lower it back onto what it stood on. A bottom sunk into
      // the ground stood on its top, so what it sank in is no rise (and no jump is eaten).
      float rise = (cap.offset.y - cap.half) - (cc.lastOffset_.y - cc.lastHalf_);
      float sank = 0;
      for (const auto& [id, depth] : cc.sunkIn_) sank = std::max(sank, depth);
      if (rise - sank > 0) delta.y -= rise - sank;
    }

    Vec3 pos = x.position;
    Volume start = CapsuleAt(cap, pos);
    float margin = cc.skinWidth + 0.01f;
    Vec3 m{margin, margin, margin};
    Aabb sweep{Vec3{std::min(start.box.lo.x, start.box.lo.x + delta.x),
                    std::min(start.box.lo.y, start.box.lo.y + delta.y),
                    std::min(start.box.lo.z, start.box.lo.z + delta.z)} -
                   m,
               Vec3{std::max(start.box.hi.x, start.box.hi.x + delta.x),
                    std::max(start.box.hi.y, start.box.hi.y + delta.y),
                    std::max(start.box.hi.z, start.box.hi.z + delta.z)} +
                   m};
    cands.clear();
    for (const auto& ref : colliders) {
      Collider* c = ref.get();
      if (!c || c->isTrigger || c == &cc) continue;  // triggers never block
      Object* o = Live(c);
      if (!o || Under(*o, *self)) continue;
      Volume v = MakeVolume(*c, o->world());
      if (geom::Overlaps(v.box, sweep)) cands.push_back({c->id(), v});
    }
    // A new capsule reaching down into what lay below the old one (the ground it stood
    // on, or was about to land on) is not lifted out: against that volume it counts as
    // raised by the depth it sank in, so it rests, lands and leaves as before.
    if (changed) {
      float oldBottom = pos.y + cc.lastOffset_.y - cc.lastHalf_;
      std::vector<std::pair<Id, float>> sunk;
      for (const Candidate& k : cands) {
        bool wasSunk =
            std::any_of(cc.sunkIn_.begin(), cc.sunkIn_.end(),
                        [&k](const std::pair<Id, float>& s) { return s.first == k.col; });
        if (!wasSunk && oldBottom < k.v.box.hi.y - 1e-3f) continue;
        float d = geom::DepthAlong(start, k.v, Vec3::Up());
        if (d > 0) sunk.emplace_back(k.col, d);
      }
      cc.sunkIn_ = std::move(sunk);
    }
    auto against = [&cc](const Candidate& k, Volume v) {
      for (const auto& [id, d] : cc.sunkIn_)
        if (id == k.col) return v.Shifted(Vec3::Up() * d);
      return v;
    };

    int flags = 0;
    std::vector<Id>& ground = groundScratch;
    ground.clear();
    auto addGround = [&ground](Id id) {
      if (std::find(ground.begin(), ground.end(), id) == ground.end()) ground.push_back(id);
    };
    auto resolve = [&] {
      for (int iter = 0; iter < 4; ++iter) {
        bool moved = false;
        for (const Candidate& k : cands) {
          Volume now = against(k, CapsuleAt(cap, pos));
          geom::Push p = geom::PushOut(now, k.v);
          if (!p.hit) continue;
          // Standing on the ground, nothing pushes him down into it: a crouch reaches
          // into the road, so down can be the shortest way out of a post beside him,
          // and he would be left under the road. He goes aside instead.
          if (p.n.y <= -kVertical && wasGrounded && delta.y <= 0) p = Aside(now, k.v);
          if (p.n.y >= kVertical) {
            flags |= CollisionBelow;
            addGround(k.col);
          } else if (p.n.y <= -kVertical) {
            flags |= CollisionAbove;
          } else {
            flags |= CollisionSides;
          }
          pos += p.n * (p.depth + kSlop);
          moved = true;
        }
        if (!moved) break;
      }
    };

    float len = delta.Length();
    float stepLen = std::max(cap.r * 0.5f, 0.01f);
    int steps = len > 0 ? std::clamp(static_cast<int>(std::ceil(len / stepLen)), 1, 64) : 0;
    if (steps == 0) resolve();  // volumes may have moved into it since the last move
    for (int i = 0; i < steps; ++i) {
      pos += delta / static_cast<float>(steps);
      resolve();
    }

    bool grounded = (flags & CollisionBelow) != 0;
    if (!grounded) {
      Volume probe = CapsuleAt(cap, pos).Shifted(Vec3::Up() * -(cc.skinWidth + 1e-3f));
      for (const Candidate& k : cands) {
        geom::Push p = geom::PushOut(against(k, probe), k.v);
        if (p.hit && p.n.y >= kVertical) {
          grounded = true;
          addGround(k.col);
        }
      }
    }

    if (!(pos == x.position)) self->SetPosition(pos);
    cc.hasLastShape_ = true;
    cc.lastRadius_ = cap.r;
    cc.lastHalf_ = cap.half;
    cc.lastOffset_ = cap.offset;
    cc.ground_.assign(ground.begin(), ground.end());  // both keep their capacity
    cc.grounded_ = grounded;
    cc.flags_ = flags;
    return flags;
  }
};

// ---------------------------------------------------------------- components

void Collider::OnEnable() { Physics::Get().impl_->Register(*this); }

void Collider::OnDisable() {
  if (auto* p = Engine::Current().GetService<Physics>()) p->impl_->Unregister(*this);
}

void Collider::OnDestroy() {
  if (auto* p = Engine::Current().GetService<Physics>()) p->impl_->Unregister(*this);
}

Bounds Collider::bounds() const {
  Object* o = gameObject().get();
  if (!o) return {};
  Volume v = Physics::Impl::MakeVolume(*this, o->world());
  return {v.box.lo, v.box.hi};
}

void Rigidbody::OnEnable() { Physics::Get().impl_->AddBody(gameObject().id()); }

void Rigidbody::OnDisable() {
  if (auto* p = Engine::Current().GetService<Physics>()) p->impl_->RemoveBody(gameObject().id());
}

int CharacterController::Move(Vec3 delta) { return Physics::Get().impl_->Move(*this, delta); }

// ---------------------------------------------------------------- service

Physics::Physics() : impl_(std::make_unique<Impl>()) {}
Physics::~Physics() = default;

Physics& Physics::Get() {
  Engine& e = Engine::Current();
  if (auto* p = e.GetService<Physics>()) return *p;
  return e.AddService<Physics>();
}

std::vector<Ref<Collider>> Physics::OverlapSphere(Vec3 centre, float radius, uint32_t layerMask) {
  std::vector<Ref<Collider>> out;
  impl_->Sphere(centre, radius, layerMask, false, out);
  return out;
}

bool Physics::CheckSphere(Vec3 centre, float radius, uint32_t layerMask) {
  impl_->probe.clear();
  impl_->Sphere(centre, radius, layerMask, true, impl_->probe);
  return !impl_->probe.empty();
}

SphereProbes::SphereProbes(const Bounds& stretch, uint32_t layerMask)
    : physics_(Physics::Get()), stretch_(stretch), mask_(layerMask) {
  Physics::Impl& m = *physics_.impl_;
  if (m.stretchOpen) return;
  m.stretchOpen = searched_ = true;
  m.stretch.clear();
  const Aabb region{stretch.min, stretch.max};
  m.ForEachOn(layerMask, [&](const Ref<Collider>&, const Collider& c, const Xf& x) {
    const Aabb box = Physics::Impl::BoxOf(c, x);
    if (geom::Overlaps(region, box)) m.stretch.push_back({box, Physics::Impl::MakeVolume(c, x)});
    return true;
  });
}

SphereProbes::~SphereProbes() {
  if (searched_) physics_.impl_->stretchOpen = false;
}

// A volume the search left out misses the whole stretch's box, so it misses the box of
// any sphere inside it too: CheckSphere would have passed it over at its box test.
bool SphereProbes::Check(Vec3 centre, float radius) {
  const Volume q = Volume::Capsule(centre, centre, radius);
  const bool inside = searched_ && stretch_.min.x <= q.box.lo.x && stretch_.min.y <= q.box.lo.y &&
                      stretch_.min.z <= q.box.lo.z && q.box.hi.x <= stretch_.max.x &&
                      q.box.hi.y <= stretch_.max.y && q.box.hi.z <= stretch_.max.z;
  if (!inside) return physics_.CheckSphere(centre, radius, mask_);
  for (const auto& f : physics_.impl_->stretch)
    if (geom::Overlaps(q.box, f.box) && geom::Overlap(q, f.volume)) return true;
  return false;
}

size_t Physics::colliderCount() const {
  return static_cast<size_t>(
      std::count_if(impl_->colliders.begin(), impl_->colliders.end(),
                    [](const Ref<Collider>& r) { return r.get() != nullptr; }));
}

// Detection first, for every moving body; then the callbacks of the contacts that
// began, in the order found: the moving body's object hears first, then the other.
// Nothing a handler does can disturb the walk; a contact whose volume a handler has
// already switched off or removed is not delivered.
void Physics::PhysicsStep() {
  Impl& m = *impl_;
  m.bodyOf.Begin();
  m.Compact();
  m.Gather();
  m.events.clear();  // kept between steps so a quiet step allocates nothing
  m.Detect(m.events);
  Impl::Deliver(m.events);
}

}  // namespace eng
