/*
 * Switches villagers between a struck look and a saved one when a collider with the right tag
 * enters their trigger. People starts struck, counts a rescue when the player touches it and
 * returns to struck through a timed coroutine. WargaController starts saved and has no way back
 * once an enemy has touched it.
 */
#include "game/track/people.h"

#include "game/core/anim_names.h"
#include "game/core/item_manager.h"
#include "game/core/tags.h"
#include "game/track/tags.h"

namespace game {

void People::Start() {
  peopleAnim = GetComponent<eng::Animator>();
  particlePeople_magic->SetActive(true);
  particlePeople_save->SetActive(false);
  peopleRenderer->material.color = kStruck;
}

void People::OnTriggerEnter(eng::Ref<eng::Collider> other) {
  if (!IsTagged(other, tags::kPlayer)) return;
  ItemManager::PeopleSave += 1;
  ItemManager::totalPeopleCollected += 1;
  peopleAnim->SetBool(anim::villager::kHappyParam, true);
  particlePeople_magic->SetActive(false);
  particlePeople_save->SetActive(true);
  peopleRenderer->material.color = kSaved;
  StartCoroutine(ActivationRoutine());
}

eng::Routine People::ActivationRoutine() {
  // Only this coroutine waits. The lines after it undo the look OnTriggerEnter set, so a change to
  // one needs its match in the other; the counters stay.
  co_await eng::WaitSeconds{5};
  particlePeople_magic->SetActive(true);
  particlePeople_save->SetActive(false);
  peopleRenderer->material.color = kStruck;
  peopleAnim->SetBool(anim::villager::kHappyParam, false);
}

void WargaController::Start() {
  peopleAnim = GetComponent<eng::Animator>();
  particlePeople_magic->SetActive(false);
  peopleRenderer->material.color = People::kSaved;
  peopleAnim->SetBool(anim::villager::kHappyParam, true);
}

void WargaController::OnTriggerEnter(eng::Ref<eng::Collider> other) {
  if (!IsTagged(other, tags::kEnemy)) return;
  particlePeople_magic->SetActive(true);
  peopleRenderer->material.color = People::kStruck;
  peopleAnim->SetBool(anim::villager::kHappyParam, false);
}

}  // namespace game
