#pragma once
// The 3-D scene drawn at fewer pixels than a big screen has, then scaled up to it: the
// fill of a software or phone GPU grows with the pixels, and a flat-shaded street loses
// little to it. The interface is drawn over it afterwards at the screen's own pixels.
#include "platform/sdl/gl.h"

namespace sdlgl {

struct PixelSize {
  int width = 0, height = 0;
  bool operator==(const PixelSize&) const = default;
};

// What the scene is drawn at on `screen`: the screen itself while it has no more than
// `budget` pixels, else the screen's shape shrunk to the budget.
PixelSize SceneSize(PixelSize screen, long long budget);

class SceneTarget {
 public:
  SceneTarget() = default;
  ~SceneTarget();
  SceneTarget(const SceneTarget&) = delete;
  SceneTarget& operator=(const SceneTarget&) = delete;

  // Binds a framebuffer of `size` for the scene, made or resized as needed, with its
  // viewport. False when the driver cannot make one: then the scene goes straight to
  // the screen, as it always may.
  bool Begin(PixelSize size);
  // Scales what was drawn onto the screen's framebuffer, which is bound afterwards.
  void End(PixelSize screen);

 private:
  bool Make();

  GLuint fbo_ = 0, color_ = 0, depth_ = 0, program_ = 0, vao_ = 0;
  GLint uScene_ = -1;
  PixelSize size_;
  bool broken_ = false;
};

}  // namespace sdlgl
