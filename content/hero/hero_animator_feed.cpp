#include "content/hero/hero_animator_feed.h"

#include "engine/anim/animator.h"
#include "engine/physics/physics.h"

namespace content {

void HeroAnimatorFeed::Update() {
  auto cc = GetComponent<eng::CharacterController>();
  auto anim = GetComponent<eng::Animator>();
  if (cc && anim) anim->SetBool("grounded", cc->isGrounded());
}

// After the animator's step of this frame: a slide left for the jump ends the request
// before any later input can make a new one.
void HeroAnimatorFeed::LateUpdate() {
  auto anim = GetComponent<eng::Animator>();
  if (!anim) return;
  eng::AnimatorStateInfo info = anim->GetCurrentAnimatorStateInfo();
  if (wasSliding_ && info.IsName("Barong|Barong_Jump")) anim->SetBool("slide", false);
  wasSliding_ = info.IsName("Barong|Barong_Slide");
}

}  // namespace content
