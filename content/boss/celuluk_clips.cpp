/*
 * Keys the Celuluk's motion as clip data for the two animators the boss template sets up.
 * EntranceClip goes to the boss object's animator and keys just the "Entrance" node, while
 * ModelStates gives the model's animator clips that key parts below "Model", so the two never
 * write the same node. Turns and scales are written as plain local values, torso positions as
 * offsets from rest. The paths repeat the template's node names, so a node renamed there must be
 * renamed here too.
 */
#include "content/boss/celuluk_clips.h"

#include <initializer_list>
#include <string>
#include <utility>

#include "content/art/celuluk_meshes.h"
#include "game/core/anim_names.h"

namespace content::boss {

namespace {

using eng::ClipProperty;
using eng::Vec3;
using P = art::CelulukPivots;
using Keys = std::initializer_list<std::pair<float, Vec3>>;

// Part paths below "Model", and where each rests.
constexpr const char* kTorso = "Torso";
// Head and arms hang from the torso and ride along with its turns and sway; the legs are its
// sibling and stay planted.
constexpr const char* kHead = "Torso/Head";
constexpr const char* kArmL = "Torso/ArmL";
constexpr const char* kArmR = "Torso/ArmR";
constexpr const char* kLegs = "Legs";

void Curve(eng::AnimationClip& c, const char* path, ClipProperty p, Keys keys, Vec3 offset = {}) {
  auto& curve = c.Curve(path, p);
  for (auto [t, v] : keys) curve.Key(t, offset + v);
}
void Turn(eng::AnimationClip& c, const char* path, Keys keys) {
  Curve(c, path, ClipProperty::LocalEuler, keys);
}
// The torso's position as offsets from its rest on the hips.
void Sway(eng::AnimationClip& c, Keys keys) {
  // Adding the rest pivot keeps him on his hips: {0, -0.08f, 0} means 0.08 below P::kTorso, where
  // the bare value would drop the torso to the model's origin.
  Curve(c, kTorso, ClipProperty::LocalPosition, keys, P::kTorso);
}

// Crouched and swaying, claws reaching for the hero in turn.
eng::AnimClipRef Fight() {
  // Each curve that moves ends on its first value, so the loop closes without a jump. The arms run
  // half a cycle apart: at 0 the left is at -35 and the right at 30, at 0.6 the reverse.
  auto c = eng::AnimationClip::New("Celuluk_Fight", 1.2f, true);
  Turn(*c, kTorso, {{0.f, {12, 0, -6}}, {0.6f, {12, 0, 6}}, {1.2f, {12, 0, -6}}});
  Sway(*c, {{0.f, {0, -0.08f, 0}},
            {0.3f, {0, -0.02f, 0}},
            {0.6f, {0, -0.08f, 0}},
            {0.9f, {0, -0.02f, 0}},
            {1.2f, {0, -0.08f, 0}}});
  Turn(*c, kArmL, {{0.f, {-35, 0, 10}}, {0.6f, {30, 0, -5}}, {1.2f, {-35, 0, 10}}});
  Turn(*c, kArmR, {{0.f, {30, 0, 5}}, {0.6f, {-35, 0, -10}}, {1.2f, {30, 0, 5}}});
  Turn(*c, kHead, {{0.f, {-5, 12, 0}}, {0.6f, {-5, -12, 0}}, {1.2f, {-5, 12, 0}}});
  Turn(*c, kLegs, {{0.f, {0, 0, 0}}, {0.6f, {0, 0, 0}}});
  return c;
}

// Gloating while he talks: a laugh that shakes his head, one claw wagging at the hero.
eng::AnimClipRef Idle() {
  auto c = eng::AnimationClip::New("Celuluk_Idle", 2.f, true);
  Turn(*c, kTorso, {{0.f, {-4, 0, 0}}, {1.f, {-8, 0, 0}}, {2.f, {-4, 0, 0}}});
  Sway(*c, {{0.f, {0, 0, 0}}, {1.f, {0, 0.04f, 0}}, {2.f, {0, 0, 0}}});
  Turn(*c, kHead,
       {{0.f, {0, 0, 0}},
        {0.25f, {-12, 0, 6}},
        {0.5f, {0, 0, -6}},
        {0.75f, {-12, 0, 6}},
        {1.f, {0, 0, 0}},
        {2.f, {0, 0, 0}}});
  Turn(*c, kArmR,
       {{0.f, {-60, 0, 20}},
        {0.5f, {-60, 0, -10}},
        {1.f, {-60, 0, 20}},
        {1.5f, {-60, 0, -10}},
        {2.f, {-60, 0, 20}}});
  Turn(*c, kArmL, {{0.f, {15, 0, 0}}, {1.f, {20, 0, 0}}, {2.f, {15, 0, 0}}});
  Turn(*c, kLegs, {{0.f, {0, 0, 0}}, {2.f, {0, 0, 0}}});
  return c;
}

// Struck: thrown back, arms flung up, then braced again.
eng::AnimClipRef Hit() {
  auto c = eng::AnimationClip::New("Celuluk_Hit", 0.5f, false);
  Turn(*c, kTorso, {{0.f, {12, 0, 0}}, {0.1f, {-28, 0, 8}}, {0.5f, {12, 0, 0}}});
  Sway(*c, {{0.f, {0, -0.08f, 0}}, {0.1f, {0, 0.05f, 0.25f}}, {0.5f, {0, -0.08f, 0}}});
  Turn(*c, kHead, {{0.f, {0, 0, 0}}, {0.1f, {-30, 0, -10}}, {0.5f, {0, 0, 0}}});
  Turn(*c, kArmL, {{0.f, {0, 0, 0}}, {0.1f, {-80, 0, 40}}, {0.5f, {0, 0, 0}}});
  Turn(*c, kArmR, {{0.f, {0, 0, 0}}, {0.1f, {-80, 0, -40}}, {0.5f, {0, 0, 0}}});
  return c;
}

// His fall: the knees give, he reels back and collapses onto the road; it holds there.
eng::AnimClipRef Die(float length) {
  // The last keys sit at length, so it must be greater than 1.1 to keep them in order.
  auto c = eng::AnimationClip::New("Celuluk_Die", length, false);
  Turn(*c, kTorso,
       {{0.f, {0, 0, 0}}, {0.3f, {-25, 0, 10}}, {1.1f, {-75, 0, 20}}, {length, {-82, 0, 18}}});
  Sway(*c, {{0.f, {0, 0, 0}},
            {0.3f, {0, -0.1f, 0.1f}},
            {1.1f, {0, -0.7f, 0.6f}},
            {length, {0, -0.75f, 0.65f}}});
  // The legs are one mesh with no knee to bend, so flattening and widening them stands in for the
  // buckling, timed with the torso's drop at 1.1.
  Curve(*c, kLegs, ClipProperty::LocalScale,
        {{0.f, {1, 1, 1}},
         {0.6f, {1.1f, 0.7f, 1.1f}},
         {1.1f, {1.2f, 0.35f, 1.2f}},
         {length, {1.2f, 0.3f, 1.2f}}});
  Turn(*c, kHead, {{0.f, {0, 0, 0}}, {0.5f, {-35, 20, 0}}, {length, {20, 30, 15}}});
  Turn(*c, kArmL, {{0.f, {0, 0, 0}}, {0.4f, {-90, 0, 50}}, {length, {40, 0, 70}}});
  Turn(*c, kArmR, {{0.f, {0, 0, 0}}, {0.4f, {-90, 0, -50}}, {length, {40, 0, -70}}});
  return c;
}

}  // namespace

eng::AnimClipRef EntranceClip(float length) {
  // Length must exceed 1.8, the last fixed key below; the template passes 2.
  auto c = eng::AnimationClip::New(game::anim::celuluk::kEntrance, length, false);
  c->Curve("Entrance", ClipProperty::LocalPosition)
      .Key(0.f, Vec3{0, 9, 10})
      .Key(0.9f, Vec3{0, 1.2f, 1.5f})
      .Key(1.1f, Vec3{0, 0, 0})
      .Key(length, Vec3{0, 0, 0});
  // One and a half turns, unwound to 0 exactly as he touches down at 1.1.
  c->Curve("Entrance", ClipProperty::LocalEuler)
      .Key(0.f, Vec3{0, 540, 0})
      .Key(1.1f, Vec3{0, 0, 0})
      .Key(length, Vec3{0, 0, 0});
  // He grows to full size while falling, squashes just after landing, stretches slightly past his
  // height at 1.5 and settles by 1.8.
  c->Curve("Entrance", ClipProperty::LocalScale)
      .Key(0.f, Vec3{0.3f, 0.3f, 0.3f})
      .Key(0.9f, Vec3{1, 1, 1})
      .Key(1.15f, Vec3{1.2f, 0.75f, 1.2f})
      .Key(1.5f, Vec3{0.95f, 1.08f, 0.95f})
      .Key(1.8f, Vec3{1, 1, 1})
      .Key(length, Vec3{1, 1, 1});
  return c;
}

std::vector<eng::AnimState> ModelStates() {
  constexpr float kDie = 1.6f;
  // Length and loop flag repeat those inside each clip, so change both together. The hit state's
  // length also times the flinch, as the controller returns to the fight at its end.
  return {{game::anim::celuluk::kFight, 1.2f, true, Fight()},
          {game::anim::celuluk::kIdle, 2.f, true, Idle()},
          {game::anim::celuluk::kHit, 0.5f, false, Hit()},
          {game::anim::celuluk::kDie, kDie, false, Die(kDie)}};
}

}  // namespace content::boss
