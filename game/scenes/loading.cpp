/*
 * StartLoading checks the owner's flag and starts LoadAsynchronously, which feeds the bar and
 * label each frame. The flag is not cleared here.
 */
#include "game/scenes/loading.h"

#include <cmath>

namespace game {

float LoadingProgress(float loadProgress) {
  // 0.45 becomes 0.5 and reads 50%; 0.9 is already full.
  const float p = loadProgress / 0.9f;
  if (!(p > 0.f)) return 0.f;  // NaN reads as nothing done
  return p > 1.f ? 1.f : p;
}

std::string LoadingLabel(float progress) {
  // Single precision, as the bar holds it: 0.3 of the load reads 33.33334%.
  const float percent = progress * 100.f;
  return eng::FormatFloat(percent) + "%";
}

// The view is taken by value: callers pass a temporary, which is gone when the routine resumes
// after a frame.
eng::Routine LoadAsynchronously(int sceneIndex, LoadingView view) {
  std::shared_ptr<eng::AsyncLoad> op = eng::Eng().LoadSceneAsync(sceneIndex);
  while (!op->isDone()) {
    const float progress = LoadingProgress(op->progress());
    if (view.panel) view.panel->SetActive(true);
    if (view.setMaximum) view.slider->set_maxValue(1.f);
    view.slider->set_value(progress);
    view.label->text = LoadingLabel(progress);
    co_await eng::NextFrame{};
  }
}

void StartLoading(eng::Component& owner, bool& loading, int sceneIndex, const LoadingView& view) {
  if (loading) return;
  loading = true;
  owner.StartCoroutine(LoadAsynchronously(sceneIndex, view));
}

}  // namespace game
