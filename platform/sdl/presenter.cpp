/*
 * Sets the viewport, gathers the engine's objects into a view and draws them, then the interface
 * unless drawUi is off; Init must succeed first.
 */
#include "platform/sdl/presenter.h"

namespace sdlgl {

bool Presenter::Init(const std::string& fontPath) { return scene_.Init() && ui_.Init(fontPath); }

void Presenter::Render(const eng::Engine& e, int width, int height) {
  glViewport(0, 0, width, height);
  CollectScene(e, view_);
  scene_.Draw(view_, width, height, e.time.time, stats_.scene);
  stats_.uiDrawCalls = 0;
  if (drawUi) ui_.Draw(width, height, stats_.uiDrawCalls);
}

}  // namespace sdlgl
