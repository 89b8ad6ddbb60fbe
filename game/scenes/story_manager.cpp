#include "game/scenes/story_manager.h"

#include "game/core/anim_names.h"
#include "game/core/player_data.h"
#include "game/core/scene_index.h"
#include "game/scenes/loading.h"

namespace game {

const char* const StoryManager::kLines[6] = {
    "Di sebuah Desa di pulau Bali......",
    "Hari ini adalah hari raya galungan. Penduduk di desa ini hidup dengan tentram. Mereka "
    "saling bercengkrama satu sama lain dan melakukan aktifitas normal seperti yang biasanya "
    "dilakukan sehari-hari",
    "Namun ada yang beda di hari raya ini",
    "Tiba-tiba celuluk datang menakut-nakuti warga di desa ini",
    "Ia pun menyerang warga tanpa henti. warga pun terjangkit hawa negatif dari celuluk. "
    "Satu-satunya yang bisa membantu adalah kau Barong Bangkung!",
    "Tolong kami......",
};
const char* const StoryManager::kLineKet =
    "Ia pun menyerang warga tanpa henti. warga pun terjangkit hawa negatif dari celuluk. "
    "Satu-satunya yang bisa membantu adalah kau Barong Ket!";

void StoryManager::Start() {
  celuluk->SetActive(false);
  loadingGameplayPanel->SetActive(false);
  storyPanel->SetActive(true);
  indexStory = 0;
  pendudukImg->SetActive(false);
  if (barongImg) barongImg->object().SetActive(false);
  speedMove = 20;
}

void StoryManager::Update() {
  if (indexStory >= 0 && indexStory <= 5) {
    const PlayerData::Hero hero = PlayerData::Character();
    storyTxt = kLines[indexStory];
    if (indexStory == 4 && hero == PlayerData::Hero::Ket) storyTxt = kLineKet;
    if (barongImg && indexStory >= 4) {
      barongImg->object().SetActive(true);
      barongImg->sprite = barongSprites[static_cast<int>(hero)];
    }
    if (indexStory == 5) pendudukImg->SetActive(true);
  }
  storyText->text = storyTxt;

  // The demon comes once the camera has shown the village and the reader has reached
  // his line, whichever is later.
  const eng::AnimatorStateInfo move = cameraAnim->GetCurrentAnimatorStateInfo(0);
  if (!move.IsName(anim::kStory) || move.normalizedTime < 1.f || indexStory < 3) return;
  celuluk->SetActive(true);
  const eng::AnimatorStateInfo spawn = celulukAnimFirst->GetCurrentAnimatorStateInfo(0);
  if (!spawn.IsName(anim::kStorySpawn) || spawn.normalizedTime < 1.f) return;
  indexStory = 4;
  cameraAnim->SetEnabled(false);
  celulukAnimFirst->SetEnabled(false);

  // Along this scene's own heading, so the demon and the camera glide together, up to
  // the plea and no further: the village ends not far beyond, and the last page may be
  // read for as long as the player likes.
  eng::Vec3 step = object().forward() * (speedMove * eng::Clock().deltaTime);
  const float z = celuluk->position().z;
  if (z >= kPleaZ) {
    step = {};
  } else if (step.z > 0 && z + step.z > kPleaZ) {
    step = step * ((kPleaZ - z) / step.z);
  }
  celuluk->SetPosition(celuluk->position() + step);
  cameraTransform->SetPosition(cameraTransform->position() + step);
  if (celuluk->position().z >= kPleaZ) {
    indexStory = 5;
    endStoryPanel->SetActive(true);
  }
}

void StoryManager::TapToNext() {
  // Stops at 3, so tapping cannot skip ahead of the animations.
  if (indexStory <= 2) indexStory += 1;
}

void StoryManager::ToGamePlay() {
  if (loading_) return;  // already on the way
  endStoryPanel->SetActive(false);
  eng::Store().SetInt(PlayerData::key_story, 1);
  eng::Store().Flush();
  StartLoading(*this, loading_, scenes::kGameplay,
               LoadingView{loadingGameplayPanel, true, slider, progressValue});
}

}  // namespace game
