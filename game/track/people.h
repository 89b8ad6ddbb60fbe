#pragma once
// Villagers ("warga") along the track.
#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"

namespace game {

// Struck grey by the demon's magic; saved (white, cheering) for 5 s when the hero
// runs through, then struck again, so it can be saved again on the next pass.
class People : public eng::Component {
  ENG_COMPONENT(People)
 public:
  static constexpr eng::Color kStruck{0.5f, 0.5f, 0.5f, 1};
  static constexpr eng::Color kSaved{1, 1, 1, 1};

  eng::Ref<eng::Animator> peopleAnim;  // looked up on the villager before its first frame
  eng::Ref<eng::Renderer> peopleRenderer;
  eng::ObjectRef particlePeople_magic;
  eng::ObjectRef particlePeople_save;

  void Start() override;
  void OnTriggerEnter(eng::Ref<eng::Collider> other) override;

 private:
  eng::Routine ActivationRoutine();
};

// The reverse: starts saved and is struck when the demon touches it.
class WargaController : public eng::Component {
  ENG_COMPONENT(WargaController)
 public:
  eng::Ref<eng::Animator> peopleAnim;
  eng::Ref<eng::Renderer> peopleRenderer;
  eng::ObjectRef particlePeople_magic;

  void Start() override;
  void OnTriggerEnter(eng::Ref<eng::Collider> other) override;
};

}  // namespace game
