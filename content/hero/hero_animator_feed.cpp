#include "content/hero/hero_animator_feed.h"

#include "engine/anim/animator.h"
#include "engine/physics/physics.h"

namespace content {

void HeroAnimatorFeed::Update() {
  auto cc = GetComponent<eng::CharacterController>();
  auto anim = GetComponent<eng::Animator>();
  if (cc && anim) anim->SetBool("grounded", cc->isGrounded());
}

}  // namespace content
