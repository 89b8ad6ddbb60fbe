// The size the 3-D scene is drawn at: the screen's own up to the budget, else the screen
// divided by the smallest whole number that brings it within the budget.
#include "platform/sdl/scene_target.h"

#include <gtest/gtest.h>

namespace sdlgl {
namespace {

TEST(SceneSize, TheScreenUpToTheBudgetThenWholeStepsDown) {
  struct Case {
    PixelSize screen;
    long long budget;
    SceneScale drawn;
  } cases[] = {
      {{540, 960}, 540 * 960, {{540, 960}, 1}},    // at the budget: drawn as it is
      {{360, 640}, 540 * 960, {{360, 640}, 1}},    // smaller: never drawn bigger
      {{1080, 1920}, 540 * 960, {{540, 960}, 2}},  // four times the budget: half each way
      {{1080, 2340}, 540 * 960, {{360, 780}, 3}},  // a half is over the budget: a third
      {{1081, 1921}, 540 * 960, {{361, 641}, 3}},  // an odd screen: rounded up, the rest cut
      {{960, 540}, 100, {{13, 7}, 78}},            // landscape too
      {{1, 20000}, 100, {{1, 100}, 200}},          // never under a pixel
      {{5, 5}, 0, {{5, 5}, 1}},                    // no budget: the screen's own
      {{0, 0}, 100, {{0, 0}, 1}},                  // a hidden window is left alone
  };
  for (const Case& c : cases) {
    const SceneScale s = SceneSize(c.screen, c.budget);
    EXPECT_EQ(s, c.drawn) << c.screen.width << "x" << c.screen.height << " in " << c.budget << ": "
                          << s.size.width << "x" << s.size.height << " by " << s.factor;
    if (c.budget > 0) {
      EXPECT_LE(static_cast<long long>(s.size.width) * s.size.height, c.budget);
      // Every screen pixel has a scene pixel, with less than one step left over.
      EXPECT_GE(s.size.width * s.factor, c.screen.width);
      EXPECT_LT(s.size.width * s.factor - c.screen.width, s.factor);
    }
  }
}

}  // namespace
}  // namespace sdlgl
