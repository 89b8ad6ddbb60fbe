// The size the 3-D scene is drawn at: the screen's own up to the budget, its shape
// shrunk to the budget beyond it.
#include "platform/sdl/scene_target.h"

#include <gtest/gtest.h>

namespace sdlgl {
namespace {

TEST(SceneSize, TheScreenUpToTheBudgetItsShapeShrunkBeyond) {
  struct Case {
    PixelSize screen;
    long long budget;
    PixelSize drawn;
  } cases[] = {
      {{540, 960}, 540 * 960, {540, 960}},     // at the budget: drawn as it is
      {{360, 640}, 540 * 960, {360, 640}},     // smaller: never drawn bigger
      {{1080, 1920}, 540 * 960, {540, 960}},   // four times the budget: half each way
      {{1080, 2340}, 540 * 960, {489, 1059}},  // a tall phone keeps its shape
      {{960, 540}, 100, {13, 7}},              // landscape too
      {{1, 20000}, 100, {1, 100}},             // never under a pixel
      {{0, 0}, 100, {0, 0}},                   // a hidden window is left alone
      {{800, 600}, 0, {800, 600}},             // no budget: the screen's own
  };
  for (const Case& c : cases) {
    const PixelSize s = SceneSize(c.screen, c.budget);
    EXPECT_EQ(s, c.drawn) << c.screen.width << "x" << c.screen.height << " in " << c.budget << ": "
                          << s.width << "x" << s.height;
    if (c.budget > 0) {
      EXPECT_LE(static_cast<long long>(s.width) * s.height, c.budget);
    }
  }
}

}  // namespace
}  // namespace sdlgl
