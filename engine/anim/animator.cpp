// The animator: controllers compiled once per asset, parameters, states and their
// transitions, clips sampled onto the bound objects each frame.
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <unordered_map>

namespace eng {

namespace detail {

// A controller turned into indices once, shared by every animator that uses it.
struct CompiledController {
  struct Cond {
    int param = -1;  // -1: names no parameter, never holds
    bool want = true;
    bool trigger = false;
  };
  struct Trans {
    int to = -1;
    std::vector<Cond> conds;
    std::optional<float> exitTime;
  };
  std::shared_ptr<const AnimatorController> source;  // keeps the address from being reused
  std::vector<int> paramHash;
  std::vector<AnimParam::Type> paramType;
  std::string defaults;                       // as Animator::values_
  std::vector<std::vector<Trans>> fromState;  // by source state, in declaration order
  std::vector<Trans> fromAny;
  int defaultState = -1;
};

namespace {

int FindState(const AnimatorController& c, const std::string& name) {
  for (size_t i = 0; i < c.states.size(); ++i)
    if (c.states[i].name == name) return static_cast<int>(i);
  return -1;
}

std::shared_ptr<const CompiledController> Compile(std::shared_ptr<const AnimatorController> src) {
  auto out = std::make_shared<CompiledController>();
  const AnimatorController& c = *src;
  for (const AnimParam& p : c.params) {
    int h = Animator::StringToHash(p.name);
    for (size_t i = 0; i < out->paramHash.size(); ++i)
      if (out->paramHash[i] == h)
        LOG_WARN("animator '", c.name, "': parameter '", p.name,
                 "' is declared twice (or its hash clashes with '", c.params[i].name,
                 "'); rename one, only the first is used");
    out->paramHash.push_back(h);
    out->paramType.push_back(p.type);
    out->defaults.push_back(p.type == AnimParam::Type::Bool && p.defaultValue ? '\1' : '\0');
  }
  out->fromState.resize(c.states.size());
  for (const AnimTransition& t : c.transitions) {
    CompiledController::Trans ct;
    ct.to = FindState(c, t.to);
    if (ct.to < 0) {
      LOG_WARN("animator '", c.name, "': a transition goes to the unknown state '", t.to,
               "'; add the state or fix the name - the transition is left out");
      continue;
    }
    ct.exitTime = t.exitTime;
    for (const AnimCondition& cond : t.conditions) {
      CompiledController::Cond cc;
      cc.want = cond.mode == AnimCondition::Mode::If;
      int h = Animator::StringToHash(cond.param);
      for (size_t i = 0; i < out->paramHash.size(); ++i)
        if (out->paramHash[i] == h) {
          cc.param = static_cast<int>(i);
          cc.trigger = out->paramType[i] == AnimParam::Type::Trigger;
          break;
        }
      if (cc.param < 0)
        LOG_WARN("animator '", c.name, "': a transition to '", t.to,
                 "' tests the unknown parameter '", cond.param,
                 "'; declare it in params - until then that transition never fires");
      ct.conds.push_back(cc);
    }
    if (t.from.empty()) {
      out->fromAny.push_back(std::move(ct));
      continue;
    }
    int from = FindState(c, t.from);
    if (from < 0) {
      LOG_WARN("animator '", c.name, "': a transition comes from the unknown state '", t.from,
               "'; add the state or fix the name - the transition is left out");
      continue;
    }
    out->fromState[static_cast<size_t>(from)].push_back(std::move(ct));
  }
  out->defaultState = FindState(c, c.defaultState);
  if (out->defaultState < 0 && !c.states.empty()) {
    if (!c.defaultState.empty())
      LOG_WARN("animator '", c.name, "': the default state '", c.defaultState,
               "' is not among its states; starting in '", c.states[0].name, "'");
    out->defaultState = 0;
  }
  out->source = std::move(src);
  return out;
}

// Many animators share one definition: compile it once while any of them holds it.
std::shared_ptr<const CompiledController> Compiled(
    const std::shared_ptr<const AnimatorController>& src) {
  static std::mutex mu;
  static std::unordered_map<const AnimatorController*, std::weak_ptr<const CompiledController>>
      cache;
  std::lock_guard lock(mu);
  if (auto it = cache.find(src.get()); it != cache.end())
    if (auto live = it->second.lock()) return live;
  std::erase_if(cache, [](const auto& kv) { return kv.second.expired(); });
  auto made = Compile(src);
  cache[src.get()] = made;
  return made;
}

}  // namespace
}  // namespace detail

// ---------------------------------------------------------------- Animator

Animator::Animator(const Animator& o)
    : Component(o),
      controller(o.controller),
      speed(o.speed),
      poseBlend(o.poseBlend),
      clipEvents(o.clipEvents),
      compiled_(o.compiled_),
      values_(o.values_),
      state_(o.state_),
      elapsed_(o.elapsed_),
      fresh_(o.fresh_) {}

int Animator::StringToHash(const std::string& name) {
  // FNV-1a: the same number on every run and every machine.
  uint32_t h = 2166136261u;
  for (unsigned char ch : name) {
    h ^= ch;
    h *= 16777619u;
  }
  int out;
  std::memcpy(&out, &h, sizeof out);
  return out;
}

void Animator::Bind() const {
  const AnimatorController* want = controller.get();
  const AnimatorController* have = compiled_ ? compiled_->source.get() : nullptr;
  if (want == have) return;
  if (!want) {
    compiled_.reset();
    values_.clear();
    state_ = -1;
    elapsed_ = 0;
    return;
  }
  compiled_ = detail::Compiled(controller);
  values_ = compiled_->defaults;
  state_ = compiled_->defaultState;
  elapsed_ = 0;
  fresh_ = true;
}

int Animator::ParamIndex(int hash) const {
  Bind();
  if (!compiled_) return -1;
  const auto& hs = compiled_->paramHash;
  for (size_t i = 0; i < hs.size(); ++i)
    if (hs[i] == hash) return static_cast<int>(i);
  return -1;
}

// Unknown names and names of the other kind are ignored: a debug line says which.
void Animator::SetParam(int hash, bool trigger, bool v, const std::string& name) {
  int i = ParamIndex(hash);
  auto want = trigger ? AnimParam::Type::Trigger : AnimParam::Type::Bool;
  if (i < 0 || compiled_->paramType[static_cast<size_t>(i)] != want) {
    if (name.empty())
      LOG_DEBUG("animator: no ", trigger ? "trigger" : "bool", " with hash ", hash);
    else
      LOG_DEBUG("animator: no ", trigger ? "trigger" : "bool", " '", name, "'");
    return;
  }
  values_[static_cast<size_t>(i)] = v ? '\1' : '\0';
}

void Animator::SetBool(const std::string& name, bool v) {
  SetParam(StringToHash(name), false, v, name);
}
void Animator::SetBool(int hash, bool v) { SetParam(hash, false, v, {}); }
void Animator::SetTrigger(const std::string& name) {
  SetParam(StringToHash(name), true, true, name);
}
void Animator::SetTrigger(int hash) { SetParam(hash, true, true, {}); }
void Animator::ResetTrigger(const std::string& name) {
  SetParam(StringToHash(name), true, false, name);
}

bool Animator::GetBool(const std::string& name) const {
  int i = ParamIndex(StringToHash(name));
  return i >= 0 && values_[static_cast<size_t>(i)] != 0;
}

void Animator::Play(const std::string& stateName) {
  Bind();
  int s = compiled_ ? detail::FindState(*compiled_->source, stateName) : -1;
  if (s < 0) {
    LOG_DEBUG("animator: no state '", stateName, "' to play");
    return;
  }
  Enter(s);
}

const AnimClipRef& Animator::StateClip() const {
  return compiled_->source->states[static_cast<size_t>(state_)].clip;
}

void Animator::Enter(int state) {
  state_ = state;
  elapsed_ = 0;
  fresh_ = true;
  ++entries_;
  const AnimClipRef& clip = StateClip();
  if (!(poseBlend > 0.f) || !clip) {
    blendLeft_ = 0;
    return;
  }
  // The new pose eases in from whatever is drawn now, the old clip's pose included.
  Object* o = gameObject().get();
  if (!o) return;
  playback_.Capture(playback_.Bind(*o, clip, "animator"));
  blendLeft_ = poseBlend;
}

float Animator::Normalized() const {
  double len = compiled_->source->states[static_cast<size_t>(state_)].length;
  // A state without length has played through as soon as it is entered.
  if (!(len > 0.0)) return 1.f;
  // Elapsed time is summed in double, so a state is at 1 after exactly its length of
  // frames, whatever rounding the frame times carry.
  return static_cast<float>(elapsed_ / len);
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  Bind();
  AnimatorStateInfo info;
  if (layer != 0 || state_ < 0) return info;
  const AnimState& s = compiled_->source->states[static_cast<size_t>(state_)];
  info.name = s.name;
  info.length = s.length;
  info.normalizedTime = Normalized();
  return info;
}

void Animator::Advance(float dt) {
  Bind();
  if (state_ < 0) return;
  double before = elapsed_;
  bool fresh = fresh_;
  elapsed_ = std::max(0.0, elapsed_ + static_cast<double>(dt) * speed);
  fresh_ = false;
  const auto& c = *compiled_;
  if (const AnimClipRef& clip = StateClip()) {
    uint32_t entry = entries_;
    detail::FireClipEvents(*clip, before, elapsed_, fresh, clipEvents, "animator",
                           [&] { return entries_ == entry; });
    // A handler may have switched it off: then it writes nothing, as any disabled one.
    if (!isActiveAndEnabled()) return;
  }
  auto fires = [&](const detail::CompiledController::Trans& t) {
    if (t.exitTime && Normalized() < *t.exitTime) return false;
    for (const auto& cond : t.conds)
      if (cond.param < 0 || (values_[static_cast<size_t>(cond.param)] != 0) != cond.want)
        return false;
    return true;
  };
  auto take = [&](const detail::CompiledController::Trans& t) {
    for (const auto& cond : t.conds)
      if (cond.trigger && cond.want) values_[static_cast<size_t>(cond.param)] = '\0';
    Enter(t.to);
  };
  bool taken = false;
  for (const auto& t : c.fromState[static_cast<size_t>(state_)])
    if (!taken && fires(t)) {
      take(t);
      taken = true;
    }
  for (const auto& t : c.fromAny)
    // Skipping the state we are in keeps a held bool from restarting it every frame.
    if (!taken && t.to != state_ && fires(t)) {
      take(t);
      taken = true;
    }
  Pose(dt);
}

void Animator::Pose(float dt) {
  blendLeft_ = std::max(0.f, blendLeft_ - dt);
  const AnimClipRef& clip = StateClip();
  Object* o = gameObject().get();
  if (!clip || !o) return;
  float weight = poseBlend > 0.f ? 1.f - blendLeft_ / poseBlend : 1.f;
  playback_.Apply(playback_.Bind(*o, clip, "animator"), elapsed_, weight);
}

void Animator::Update() {
  if (enrolled_) return;
  AnimationService::Get().Enrol(*this);
  enrolled_ = true;
  // Every state's clip is resolved now, so entering a state later allocates nothing.
  Bind();
  if (!compiled_) return;
  for (const AnimState& s : compiled_->source->states)
    if (s.clip) playback_.Bind(object(), s.clip, "animator");
}

// ---------------------------------------------------------------- AnimationService

AnimationService& AnimationService::Get() {
  // Called from Update, outside every service callback, so adding the service is safe.
  Engine& e = Eng();
  if (auto* s = e.GetService<AnimationService>()) return *s;
  return e.AddService<AnimationService>();
}

void AnimationService::Enrol(const Animator& a) { animators_.emplace_back(&a); }
void AnimationService::Enrol(const Animation& a) { players_.emplace_back(&a); }

namespace {
// Advances the live ones and drops the handles of removed ones, keeping the order.
template <class T>
void AdvanceAll(std::vector<Ref<T>>& list, float dt) {
  size_t keep = 0;
  for (size_t i = 0; i < list.size(); ++i) {
    T* a = list[i].get();
    if (!a) continue;
    list[keep++] = list[i];
    if (a->isActiveAndEnabled()) a->Advance(dt);
  }
  list.resize(keep, Ref<T>());
}
}  // namespace

void AnimationService::AfterRoutines() {
  float dt = Clock().deltaTime;
  // At time scale 0 nothing moves, transitions and poses included: a trigger set during
  // a pause fires when the game resumes.
  if (!(dt > 0.f)) return;
  AdvanceAll(animators_, dt);
  AdvanceAll(players_, dt);
}

// ---------------------------------------------------------------- Animation

const AnimClipRef* Animation::FindClip(const std::string& name) const {
  for (const AnimClipRef& c : clips)
    if (c && c->name == name) return &c;
  return nullptr;
}

void Animation::AddClip(AnimClipRef c) {
  if (!c) return;
  for (AnimClipRef& have : clips)
    if (have && have->name == c->name) {
      have = std::move(c);
      return;
    }
  clips.push_back(std::move(c));
}

void Animation::OnEnable() {
  if (playAutomatically) Play();
}

void Animation::OnDisable() { Stop(); }

void Animation::Update() {
  if (enrolled_) return;
  AnimationService::Get().Enrol(*this);
  enrolled_ = true;
}

void Animation::Play() { Play(clip); }

bool Animation::Play(const std::string& name) {
  const AnimClipRef* c = FindClip(name);
  if (!c) {
    LOG_DEBUG("animation: no clip '", name, "'");
    return false;
  }
  if (!isActiveAndEnabled()) {
    LOG_DEBUG("animation: '", name, "' cannot play while the player is inactive");
    return false;
  }
  if (isPlaying() && playing_ == *c) return true;
  playing_ = *c;
  elapsed_ = 0;
  fresh_ = true;
  ++entries_;
  return true;
}

void Animation::Stop() { playing_.reset(); }

float Animation::time() const { return playing_ ? static_cast<float>(elapsed_) : 0.f; }

bool Animation::isPlaying() const {
  if (!playing_) return false;
  // The same allowance as timed waits, for frame times that do not sum exactly.
  return playing_->loop || elapsed_ + 1e-6 < playing_->length;
}

const std::string& Animation::playingClip() const {
  static const std::string none;
  return isPlaying() ? playing_->name : none;
}

void Animation::Advance(float dt) {
  if (!isPlaying()) return;
  AnimClipRef clip = playing_;  // a handler may play another clip or stop this one
  double before = elapsed_;
  bool fresh = fresh_;
  elapsed_ += dt;
  fresh_ = false;
  uint32_t entry = entries_;
  bool same = detail::FireClipEvents(*clip, before, elapsed_, fresh, clipEvents, "animation",
                                     [&] { return entries_ == entry && playing_ == clip; });
  if (!same || !isActiveAndEnabled()) return;
  if (Object* o = gameObject().get())
    playback_.Apply(playback_.Bind(*o, clip, "animation"), elapsed_, 1.f);
}

}  // namespace eng
