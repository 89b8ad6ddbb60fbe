#include "content/menus/story_clips.h"
#include "game/core/anim_names.h"

namespace content {

using eng::AnimationClip;
using eng::ClipProperty;

std::shared_ptr<const eng::AnimatorController> OneState(const char* controller,
                                                        eng::AnimState state) {
  auto c = std::make_shared<eng::AnimatorController>();
  c->name = controller;
  c->defaultState = state.name;
  c->states = {std::move(state)};
  return c;
}

eng::Vec3 StoryCameraStart() { return {0, 4.5f, -30}; }

eng::AnimState StoryCameraState() {
  // In through the gate high over the penjor, down to eye height among the houses, a
  // look at each side of the street, and a halt before the spot where he rises.
  auto clip = AnimationClip::New(game::anim::kStory, 8.f, false);
  clip->Curve("", ClipProperty::LocalPosition)
      .Key(0.f, StoryCameraStart())
      .Key(2.5f, {0, 3.4f, -10})
      .Key(4.5f, {0.6f, 2.6f, 12})
      .Key(6.5f, {-0.6f, 2.4f, 32})
      .Key(8.f, {0, 2.4f, 44});
  clip->Curve("", ClipProperty::LocalEuler)
      .Key(0.f, {14, 0, 0})
      .Key(2.5f, {10, 0, 0})
      .Key(4.5f, {6, -22, 0})
      .Key(6.5f, {6, 20, 0})
      .Key(8.f, {5, 0, 0});
  return {game::anim::kStory, clip->length, false, clip};
}

eng::AnimState CelulukSpawnState() {
  // Out of the ground with a whirl, taller than life for a moment, then settled.
  auto clip = AnimationClip::New(game::anim::kStorySpawn, 2.f, false);
  clip->Curve("Visual", ClipProperty::LocalPosition)
      .Key(0.f, {0, -3.2f, 0})
      .Key(1.1f, {0, 0.4f, 0})
      .Key(1.5f, {0, 0, 0})
      .Key(2.f, {0, 0, 0});
  clip->Curve("Visual", ClipProperty::LocalScale)
      .Key(0.f, {0.4f, 0.4f, 0.4f})
      .Key(1.1f, {1.15f, 1.15f, 1.15f})
      .Key(1.6f, {1, 1, 1});
  clip->Curve("Visual", ClipProperty::LocalEuler)
      .Key(0.f, {0, -180, 0})
      .Key(1.2f, {0, 180, 0})
      .Key(2.f, {0, 180, 0});
  return {game::anim::kStorySpawn, clip->length, false, clip};
}

eng::AnimState CreditRollState(float rollLength) {
  const float length = 16.f;
  auto clip = AnimationClip::New(game::anim::kCreditRoll, length, false);
  clip->Curve("creditPanel/Roll", ClipProperty::AnchoredPosition)
      .Key(0.f, {0, -80})
      .Key(length, {0, 960 + rollLength});
  return {game::anim::kCreditRoll, length, false, clip};
}

eng::Vec3 MenuCameraStart() { return {0, 2.1f, -5.6f}; }

eng::AnimState MenuCameraState() {
  const eng::Vec3 c = MenuCameraStart();
  auto clip = AnimationClip::New("MenuCamera", 16.f, true);
  clip->Curve("", ClipProperty::LocalPosition)
      .Key(0.f, c)
      .Key(4.f, c + eng::Vec3{0.9f, 0.15f, 0.3f})
      .Key(8.f, c)
      .Key(12.f, c + eng::Vec3{-0.9f, 0.15f, 0.3f})
      .Key(16.f, c);
  // Turned back towards the street's middle as it sways out.
  clip->Curve("", ClipProperty::LocalEuler)
      .Key(0.f, {17, 0, 0})
      .Key(4.f, {17, -9, 0})
      .Key(8.f, {17, 0, 0})
      .Key(12.f, {17, 9, 0})
      .Key(16.f, {17, 0, 0});
  return {"MenuCamera", clip->length, true, clip};
}

}  // namespace content
