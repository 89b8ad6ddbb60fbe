#pragma once
// A scene of the game's own table, built in a headless world.
#include <gtest/gtest.h>

#include "content/scenes.h"
#include "engine/core/engine.h"
#include "tests/support/world.h"

namespace testing_support {

class SceneFixture : public ::testing::Test {
 protected:
  SceneFixture() {
    content::RegisterScenes(w.engine());
    w.engine().input.SetScreenSize({540, 960});
  }
  void Open(int index) {
    w.engine().LoadSceneNow(index);
    w.Step();
  }
  template <class T>
  T& Find() {
    auto r = w.engine().FindObjectOfType<T>(true);
    if (!r) throw std::runtime_error("no such component in the scene");
    return *r;
  }
  // Steps until the active scene is `index` or `frames` have passed; true if reached.
  bool StepUntilScene(int index, int frames = 600) {
    for (int i = 0; i < frames && w.engine().activeScene() != index; ++i) w.Step();
    return w.engine().activeScene() == index;
  }
  static bool Active(const eng::ObjectRef& o) { return o && o->activeInHierarchy(); }
  eng::Prefs& prefs() { return w.engine().prefs; }

  TestWorld w;
};

}  // namespace testing_support
