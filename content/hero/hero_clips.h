#pragma once
// Barong's animator: run, jump, slide and die, each state with its clip posing his parts.
#include <memory>
#include <string>

#include "engine/anim/animator.h"

namespace content {

// Run, jump, slide and die. "slide" leads into the slide once the hero is on the ground
// ("grounded" comes from HeroAnimatorFeed); the slide plays once, the hero lowers
// "slide" after that pass and the run takes over again. "jump" only picks the airborne
// pose, and a jump out of a slide stands the hero up. "die" wins from anywhere.
std::shared_ptr<const eng::AnimatorController> HeroController();

// The path from the hero's root to one of his parts ("Body", "Head", "FrontLeft", ...).
const std::string& HeroPartPath(const std::string& part);

}  // namespace content
