#include "content/hero/hero_animator_feed.h"

#include "engine/anim/animator.h"
#include "engine/physics/physics.h"
#include "game/core/anim_names.h"

namespace content {

void HeroAnimatorFeed::Update() {
  auto cc = GetComponent<eng::CharacterController>();
  auto anim = GetComponent<eng::Animator>();
  if (cc && anim) anim->SetBool(game::anim::hero::kGroundedParam, cc->isGrounded());
}

// After the animator's step of this frame: a slide left for the jump ends the request
// before any later input can make a new one.
void HeroAnimatorFeed::LateUpdate() {
  auto anim = GetComponent<eng::Animator>();
  if (!anim) return;
  eng::AnimatorStateInfo info = anim->GetCurrentAnimatorStateInfo();
  if (wasSliding_ && info.IsName(game::anim::hero::kJump))
    anim->SetBool(game::anim::hero::kSlideParam, false);
  wasSliding_ = info.IsName(game::anim::hero::kSlide);
}

}  // namespace content
