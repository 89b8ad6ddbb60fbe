#pragma once
// Step 10 of the frame: the scene, then the interface over it, into the window.
#include <string>

#include "engine/core/engine.h"
#include "platform/sdl/scene_renderer.h"
#include "platform/sdl/ui_renderer.h"

namespace sdlgl {

struct FrameStats {
  DrawStats scene;
  int uiDrawCalls = 0;
  int drawCalls() const { return scene.drawCalls + uiDrawCalls; }
};

class Presenter {
 public:
  bool Init(const std::string& fontPath);
  void Render(const eng::Engine& e, int width, int height);
  const FrameStats& stats() const { return stats_; }
  bool drawUi = true;

 private:
  SceneRenderer scene_;
  UiRenderer ui_;
  SceneView view_;
  FrameStats stats_;
};

}  // namespace sdlgl
