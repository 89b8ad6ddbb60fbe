/*
 * Keeps the home button hidden until the credit roll has played through, then leaves for the main
 * menu through the shared loading routine.
 */
#include "game/scenes/credit.h"

#include "game/core/anim_names.h"
#include "game/core/scene_index.h"
#include "game/scenes/loading.h"

namespace game {

void Credit::Start() {
  LoadingPanel->SetActive(false);
  btnHome->object().SetActive(false);
  creditPanel->SetActive(true);
}

void Credit::Update() {
  const eng::AnimatorStateInfo roll = creditAnim->GetCurrentAnimatorStateInfo(0);
  // The name check keeps another state's time from counting as the end of the roll.
  if (roll.IsName(anim::kCreditRoll) && roll.normalizedTime >= 1.f)
    btnHome->object().SetActive(true);
}

void Credit::Home() {
  if (loading_) return;  // the first press is on its way home already
  creditPanel->SetActive(false);
  StartLoading(*this, loading_, scenes::kMainMenu,
               LoadingView{LoadingPanel, true, slider, progressValue});
}

}  // namespace game
