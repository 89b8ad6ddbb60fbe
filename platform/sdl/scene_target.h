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

// The scene's pixels and how many screen pixels each covers, one way.
struct SceneScale {
  PixelSize size;
  int factor = 1;
  bool operator==(const SceneScale&) const = default;
};

// What the scene is drawn at on `screen`: the screen itself while it has no more than
// `budget` pixels, else the screen divided by the smallest whole number that brings it
// within the budget. Whole steps, so every scene pixel becomes the same square of screen
// pixels: a plain copy with no blur and no uneven rows, and cheap to make.
SceneScale SceneSize(PixelSize screen, long long budget);

class SceneTarget {
 public:
  SceneTarget() = default;
  ~SceneTarget();
  SceneTarget(const SceneTarget&) = delete;
  SceneTarget& operator=(const SceneTarget&) = delete;

  // Binds a framebuffer of `scale.size` for the scene, made or resized as needed, with
  // its viewport. False when the driver cannot make one: then the scene goes straight
  // to the screen.
  bool Begin(const SceneScale& scale);
  // Copies what was drawn onto the screen's framebuffer, each pixel a square of
  // `factor`, and leaves the screen's framebuffer bound.
  void End(PixelSize screen);

 private:
  bool Make();

  GLuint fbo_ = 0, color_ = 0, depth_ = 0, program_ = 0, vao_ = 0;
  GLint uExtent_ = -1, uScene_ = -1;
  SceneScale scale_;
  bool broken_ = false, bgra_ = false;
};

}  // namespace sdlgl
