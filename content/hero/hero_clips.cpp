#include "content/hero/hero_clips.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "content/art/library.h"
#include "game/core/anim_names.h"

namespace content {

namespace {

using eng::ClipProperty;
using eng::Vec3;

constexpr const char* kVisual = "BarongVisual";

// Paths from the hero's root to each part, and the parts' rest joints.
struct Rig {
  struct Part {
    std::string name, path;
    Vec3 rest;
  };
  std::vector<Part> parts;
  const Part& Get(const std::string& name) const {
    for (const Part& p : parts)
      if (p.name == name) return p;
    throw std::logic_error("Barong has no part '" + name + "': see art::BarongRig");
  }
};

const Rig& HeroRig() {
  static const Rig rig = [] {
    Rig r;
    for (const auto& p : art::BarongRig()) {
      std::string parent = p.parent.empty() ? std::string(kVisual) : r.Get(p.parent).path;
      r.parts.push_back({p.name, parent + "/" + p.name, p.joint});
    }
    return r;
  }();
  return rig;
}

// Keys of an Euler curve, one angle triple per time.
void Turn(eng::AnimationClip& c, const std::string& part,
          std::initializer_list<std::pair<float, Vec3>> keys) {
  auto& curve = c.Curve(HeroRig().Get(part).path, ClipProperty::LocalEuler);
  for (auto [t, e] : keys) curve.Key(t, e);
}

// Keys of a position curve as offsets from the part's rest joint.
void Shift(eng::AnimationClip& c, const std::string& part,
           std::initializer_list<std::pair<float, Vec3>> keys) {
  auto& curve = c.Curve(HeroRig().Get(part).path, ClipProperty::LocalPosition);
  Vec3 rest = HeroRig().Get(part).rest;
  for (auto [t, d] : keys) curve.Key(t, rest + d);
}

// A trot: diagonal legs in pairs, the body rising at each push, head and beard nodding,
// the tail swinging.
eng::AnimClipRef RunClip() {
  auto c = eng::AnimationClip::New("Barong_Run", 0.6f, true);
  const float a = 34.f;
  for (auto [leg, sign] :
       {std::pair{"FrontLeft", 1.f}, {"BackRight", 1.f}, {"FrontRight", -1.f}, {"BackLeft", -1.f}})
    Turn(*c, leg,
         {{0.f, {sign * a, 0, 0}},
          {0.15f, {0, 0, 0}},
          {0.3f, {-sign * a, 0, 0}},
          {0.45f, {0, 0, 0}},
          {0.6f, {sign * a, 0, 0}}});
  Shift(*c, "Body",
        {{0.f, {0, 0, 0}},
         {0.075f, {0, 0.06f, 0}},
         {0.15f, {0, 0, 0}},
         {0.3f, {0, 0, 0}},
         {0.375f, {0, 0.06f, 0}},
         {0.45f, {0, 0, 0}},
         {0.6f, {0, 0, 0}}});
  Turn(*c, "Body",
       {{0.f, {-3, 0, 0}},
        {0.15f, {3, 0, 0}},
        {0.3f, {-3, 0, 0}},
        {0.45f, {3, 0, 0}},
        {0.6f, {-3, 0, 0}}});
  Turn(*c, "Head",
       {{0.f, {4, 0, 0}},
        {0.15f, {-4, 0, 0}},
        {0.3f, {4, 0, 0}},
        {0.45f, {-4, 0, 0}},
        {0.6f, {4, 0, 0}}});
  Turn(*c, "Beard",
       {{0.f, {0, 0, 0}},
        {0.15f, {14, 0, 0}},
        {0.3f, {0, 0, 0}},
        {0.45f, {14, 0, 0}},
        {0.6f, {0, 0, 0}}});
  Turn(*c, "Tail", {{0.f, {0, 0, -14}}, {0.3f, {0, 0, 14}}, {0.6f, {0, 0, -14}}});
  return c;
}

// A leap: forelegs reaching ahead, hind legs stretched back, nose up on the way up and
// down on the way down (the jump's air time is the state's 0.6 s).
eng::AnimClipRef JumpClip() {
  auto c = eng::AnimationClip::New("Barong_Jump", 0.6f, false);
  for (const char* leg : {"FrontLeft", "FrontRight"})
    Turn(*c, leg, {{0.f, {-30, 0, 0}}, {0.15f, {-65, 0, 0}}, {0.5f, {-40, 0, 0}}});
  for (const char* leg : {"BackLeft", "BackRight"})
    Turn(*c, leg, {{0.f, {30, 0, 0}}, {0.15f, {60, 0, 0}}, {0.5f, {35, 0, 0}}});
  Turn(*c, "Body", {{0.f, {-14, 0, 0}}, {0.3f, {0, 0, 0}}, {0.6f, {10, 0, 0}}});
  Turn(*c, "Head", {{0.f, {-6, 0, 0}}, {0.6f, {4, 0, 0}}});
  Turn(*c, "Tail", {{0.f, {-35, 0, 0}}, {0.6f, {-15, 0, 0}}});
  Turn(*c, "Beard", {{0.f, {30, 0, 0}}, {0.6f, {-10, 0, 0}}});
  return c;
}

// Flat on the road: body pressed down, legs stretched out ahead and behind, the head
// bowed and the tail laid back, low enough to pass under the high gate's bar. As long
// as the slide state, so the crouch holds for the whole slide.
eng::AnimClipRef SlideClip(float length) {
  auto c = eng::AnimationClip::New("Barong_Slide", length, false);
  const float down = 0.1f;
  Shift(*c, "Body", {{0.f, {0, 0, 0}}, {down, {0, -0.42f, 0}}});
  Turn(*c, "Body", {{0.f, {0, 0, 0}}, {down, {4, 0, 0}}});
  for (const char* leg : {"FrontLeft", "FrontRight"})
    Turn(*c, leg, {{0.f, {0, 0, 0}}, {down, {-75, 0, 0}}});
  for (const char* leg : {"BackLeft", "BackRight"})
    Turn(*c, leg, {{0.f, {0, 0, 0}}, {down, {75, 0, 0}}});
  Shift(*c, "Head", {{0.f, {0, 0, 0}}, {down, {0, -0.05f, 0.04f}}});
  Turn(*c, "Head", {{0.f, {0, 0, 0}}, {down, {10, 0, 0}}});
  Turn(*c, "Tail", {{0.f, {0, 0, 0}}, {down, {-75, 0, 0}}});
  Turn(*c, "Beard", {{0.f, {0, 0, 0}}, {down, {-70, 0, 0}}});
  return c;
}

// A stagger, then a fall onto his left side, legs stiff and the head sinking to the road:
// he ends lying down and holds it.
eng::AnimClipRef DieClip() {
  auto c = eng::AnimationClip::New("Barong_Die", 1.2f, false);
  Turn(*c, "Body", {{0.f, {0, 0, 0}}, {0.25f, {-12, 0, 6}}, {0.75f, {6, 0, -88}}});
  Shift(*c, "Body",
        {{0.f, {0, 0, 0}},
         {0.25f, {0, 0.05f, 0}},
         {0.55f, {0, -0.25f, 0}},
         {0.75f, {0, -0.38f, 0}},
         {0.85f, {0, -0.35f, 0}},
         {0.95f, {0, -0.38f, 0}}});
  for (const char* leg : {"FrontLeft", "FrontRight"})
    Turn(*c, leg, {{0.f, {0, 0, 0}}, {0.25f, {-25, 0, 0}}, {0.75f, {-20, 0, 10}}});
  for (const char* leg : {"BackLeft", "BackRight"})
    Turn(*c, leg, {{0.f, {0, 0, 0}}, {0.25f, {20, 0, 0}}, {0.75f, {25, 0, 10}}});
  Turn(*c, "Head", {{0.f, {0, 0, 0}}, {0.25f, {-15, 0, 0}}, {0.75f, {25, 0, 18}}});
  Turn(*c, "Tail", {{0.f, {0, 0, 0}}, {0.75f, {-85, 0, 0}}});  // his tall tail laid down too
  Turn(*c, "Beard", {{0.f, {0, 0, 0}}, {0.75f, {20, 0, 0}}});
  return c;
}

}  // namespace

const std::string& HeroPartPath(const std::string& part) { return HeroRig().Get(part).path; }

std::shared_ptr<const eng::AnimatorController> HeroController() {
  static const auto controller = [] {
    constexpr float kSlideLength = 0.8f;
    auto c = std::make_shared<eng::AnimatorController>();
    c->name = "Barong";
    c->states = {
        {game::anim::hero::kRun, 0.6f, true, RunClip()},
        {game::anim::hero::kJump, 0.6f, true, JumpClip()},
        {game::anim::hero::kSlide, kSlideLength, false, SlideClip(kSlideLength)},
        {game::anim::hero::kDie, 1.2f, false, DieClip()},
    };
    c->params = {
        {eng::AnimParam::Type::Bool, game::anim::hero::kJumpParam, false},
        {eng::AnimParam::Type::Bool, game::anim::hero::kSlideParam, false},
        {eng::AnimParam::Type::Trigger, game::anim::hero::kDieTrigger, false},
        {eng::AnimParam::Type::Bool, game::anim::hero::kGroundedParam, true},
    };
    using Mode = eng::AnimCondition::Mode;
    c->transitions = {
        {"", game::anim::hero::kDie, {{Mode::If, game::anim::hero::kDieTrigger}}, std::nullopt},
        {game::anim::hero::kRun,
         game::anim::hero::kSlide,
         {{Mode::If, game::anim::hero::kSlideParam}, {Mode::If, game::anim::hero::kGroundedParam}},
         std::nullopt},
        {game::anim::hero::kJump,
         game::anim::hero::kSlide,
         {{Mode::If, game::anim::hero::kSlideParam}, {Mode::If, game::anim::hero::kGroundedParam}},
         std::nullopt},
        {game::anim::hero::kSlide,
         game::anim::hero::kJump,
         {{Mode::If, game::anim::hero::kJumpParam}},
         std::nullopt},
        {game::anim::hero::kRun,
         game::anim::hero::kJump,
         {{Mode::If, game::anim::hero::kJumpParam}},
         std::nullopt},
        {game::anim::hero::kJump,
         game::anim::hero::kRun,
         {{Mode::IfNot, game::anim::hero::kJumpParam}},
         std::nullopt},
        {game::anim::hero::kSlide,
         game::anim::hero::kRun,
         {{Mode::IfNot, game::anim::hero::kSlideParam}},
         std::nullopt},
    };
    c->defaultState = game::anim::hero::kRun;
    return std::shared_ptr<const eng::AnimatorController>(c);
  }();
  return controller;
}

}  // namespace content
