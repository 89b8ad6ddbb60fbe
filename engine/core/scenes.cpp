// The scene table and loading: immediate loads at the start of the next frame,
// asynchronous ones one preparation step per frame.
#include "engine/core/engine.h"
#include "engine/core/jobs.h"

namespace eng {

void Engine::RegisterScene(int buildIndex, SceneDef def) { scenes_[buildIndex] = std::move(def); }
bool Engine::HasScene(int buildIndex) const { return scenes_.count(buildIndex) != 0; }

const std::string& Engine::activeSceneName() const {
  static const std::string none;
  auto it = scenes_.find(activeScene_);
  return it == scenes_.end() ? none : it->second.name;
}

void Engine::LoadScene(int buildIndex) {
  if (!HasScene(buildIndex)) {
    LOG_ERROR("scene ", buildIndex, " is not in the scene table");
    return;
  }
  pendingScene_ = buildIndex;
  pendingAsync_.reset();
}

std::shared_ptr<AsyncLoad> Engine::LoadSceneAsync(int buildIndex) {
  auto op = std::make_shared<AsyncLoad>();
  op->index_ = buildIndex;
  if (!HasScene(buildIndex)) {
    LOG_ERROR("scene ", buildIndex, " is not in the scene table");
    return op;
  }
  pendingAsync_ = op;
  pendingScene_ = -1;
  return op;
}

void Engine::UnloadScene() {
  ForEachService(&Service::BeforeSceneUnload);
  for (auto& r : SceneRoots(false)) Destroy(r);
  ProcessRemovals();
}

void Engine::BuildScene(int index) {
  auto it = scenes_.find(index);
  if (it == scenes_.end()) return;
  activeScene_ = index;
  BuildScope scope(*this);
  if (it->second.build) it->second.build();
}

void Engine::LoadSceneNow(int buildIndex) {
  if (!HasScene(buildIndex)) {
    LOG_ERROR("scene ", buildIndex, " is not in the scene table");
    return;
  }
  UnloadScene();
  for (auto& step : scenes_[buildIndex].prepare) (step.begin ? step.begin : step.make)();
  BuildScene(buildIndex);
}

void Engine::ActivatePendingScene() {
  if (pendingScene_ >= 0) {
    int idx = pendingScene_;
    pendingScene_ = -1;
    LoadSceneNow(idx);
    return;
  }
  if (!pendingAsync_) return;
  auto op = pendingAsync_;
  SceneDef& def = scenes_[op->index_];
  if (!op->begun_) {
    op->begun_ = true;
    // Where nothing runs in the background the steps alone spread the work over frames.
    if (HasBackgroundWorker())
      for (auto& step : def.prepare)
        if (step.begin) step.begin();
  }
  if (op->step_ < def.prepare.size()) {
    def.prepare[op->step_++].make();
    // Preparation fills 0 to 0.9; what is left is the switch itself, so 0.9 reads as
    // "ready" (loading screens show a full bar from there).
    op->progress_ = 0.9f * static_cast<float>(op->step_) / static_cast<float>(def.prepare.size());
    return;
  }
  pendingAsync_.reset();
  UnloadScene();
  BuildScene(op->index_);
  op->progress_ = 1.f;
  op->done_ = true;
}

}  // namespace eng
