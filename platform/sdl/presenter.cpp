#include "platform/sdl/presenter.h"

#include "engine/core/log.h"

namespace sdlgl {

bool Presenter::Init(const std::string& fontPath) { return scene_.Init() && ui_.Init(fontPath); }
bool Presenter::Init(std::unique_ptr<Font> font) {
  return scene_.Init() && ui_.Init(std::move(font));
}

void Presenter::Render(const eng::Engine& e, int width, int height) {
  if (!drawScene) {
    stats_.uiDrawCalls = 0;
    // The page goes on showing what was drawn last: the same again is not drawn, and a
    // screen that keeps its pixels has only the part that changed drawn again.
    UiRenderer::PixelBox box{0, 0, width, height};
    stats_.uiDrawn = !drawUi || ui_.Prepare(width, height, screenKeepsPixels ? &box : nullptr);
    if (!stats_.uiDrawn) return;
    glViewport(0, 0, width, height);
    glEnable(GL_SCISSOR_TEST);
    glScissor(box.x, box.y, box.width, box.height);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    if (drawUi) ui_.Submit(stats_.uiDrawCalls);
    glDisable(GL_SCISSOR_TEST);
    stats_.uiPixels = static_cast<long long>(box.width) * box.height;
    return;
  }
  const PixelSize screen{width, height};
  const SceneScale scale = SceneSize(screen, scenePixels);
  PixelSize scene = scale.size;
  // A screen with no depth buffer of its own always takes the scene from the target.
  const bool scaled = (!(scene == screen) || !screenHasDepth) && target_.Begin(scale);
  if (!scaled) {
    if (!screenHasDepth && !warnedNoDepth_) {
      LOG_ERROR(
          "the scene has no framebuffer of its own and the window no depth buffer: "
          "it is drawn unsorted");
      warnedNoDepth_ = true;
    }
    scene = screen;
    glViewport(0, 0, width, height);
  }
  if (drawWorld) {
    CollectScene(e, view_);
    scene_.Draw(view_, scene.width, scene.height, e.time.time, stats_.scene);
  } else {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    stats_.scene.drawCalls = stats_.scene.instances = stats_.scene.particles = 0;
    stats_.scene.triangles = 0;
    stats_.scene.meshes.clear();
  }
  if (scaled) target_.End(screen);
  stats_.sceneSize = scene;
  stats_.uiDrawCalls = 0;
  if (drawUi) ui_.Draw(width, height, stats_.uiDrawCalls);
}

}  // namespace sdlgl
