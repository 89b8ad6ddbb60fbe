#include "platform/sdl/presenter.h"

namespace sdlgl {

bool Presenter::Init(const std::string& fontPath) { return scene_.Init() && ui_.Init(fontPath); }
bool Presenter::Init(std::unique_ptr<Font> font) {
  return scene_.Init() && ui_.Init(std::move(font));
}

void Presenter::Render(const eng::Engine& e, int width, int height) {
  CollectScene(e, view_);
  const PixelSize screen{width, height};
  PixelSize scene = SceneSize(screen, scenePixels);
  const bool scaled = !(scene == screen) && target_.Begin(scene);
  if (!scaled) {
    scene = screen;
    glViewport(0, 0, width, height);
  }
  scene_.Draw(view_, scene.width, scene.height, e.time.time, stats_.scene);
  if (scaled) target_.End(screen);
  stats_.sceneSize = scene;
  stats_.uiDrawCalls = 0;
  if (drawUi) ui_.Draw(width, height, stats_.uiDrawCalls);
}

}  // namespace sdlgl
