#pragma once
// Step 10 of the frame: the scene, then the interface over it, into the window.
#include <string>

#include "engine/core/engine.h"
#include "platform/sdl/scene_renderer.h"
#include "platform/sdl/scene_target.h"
#include "platform/sdl/ui_renderer.h"

namespace sdlgl {

struct FrameStats {
  DrawStats scene;
  PixelSize sceneSize;  // what the 3-D scene was drawn at
  int uiDrawCalls = 0;
  bool uiDrawn = true;     // false: the interface was as last drawn, and left alone
  long long uiPixels = 0;  // how much of the screen it was drawn over, when drawn alone
  int drawCalls() const { return scene.drawCalls + uiDrawCalls; }
};

class Presenter {
 public:
  // The most pixels the 3-D scene is drawn at; a bigger screen gets it scaled up in whole
  // steps. A third of a megapixel: 540 x 960 is drawn at half (270 x 480), 1080 x 1920
  // at a third (360 x 640), 1080 x 2340 at a third (360 x 780). Under llvmpipe on two
  // cores a played frame at 540 x 960 takes about 4 ms so, against 7 ms at full size.
  static constexpr long long kScenePixels = 300'000;

  bool Init(const std::string& fontPath);
  bool Init(std::unique_ptr<Font> font);
  void Render(const eng::Engine& e, int width, int height);
  const FrameStats& stats() const { return stats_; }
  bool drawUi = true;
  // False: only the interface, over a cleared transparent screen (the browser lays it
  // over the scene, which another presenter draws into a canvas of its own). Such a
  // screen keeps its picture until drawn into again (as a WebGL canvas does): a frame
  // whose interface is the same as the last one drawn leaves it alone, which spares the
  // browser reading it back.
  bool drawScene = true;
  // With drawScene false: the screen keeps its pixels from one frame to the next (a
  // canvas that preserves its drawing buffer).
  bool screenKeepsPixels = false;
  // False: black where the 3-D world would be, still through the scene's target and its
  // copy: what a frame costs without the world (a measuring aid).
  bool drawWorld = true;
  long long scenePixels = kScenePixels;
  // Whether the window's own framebuffer has depth; without it the scene is always drawn
  // into a target of its own, which also keeps the window's last copy and the interface
  // on llvmpipe's fast path for rectangles.
  bool screenHasDepth = true;

 private:
  SceneRenderer scene_;
  SceneTarget target_;
  UiRenderer ui_;
  SceneView view_;
  FrameStats stats_;
  bool warnedNoDepth_ = false;
};

}  // namespace sdlgl
