// The character carousel: where the row slides for each index, the arrows' states.
#include <gtest/gtest.h>

#include "engine/ui/build.h"
#include "game/scenes/select_characters.h"
#include "tests/support/world.h"

namespace {

using game::SelectCharacters;

// A row with the carousel component, its two arrows and a given number of figures, already one
// frame old when a test gets it. `c` points at the component inside the world held by the same
// struct, so it must not be used after the Carousel is gone.
struct Carousel {
  testing_support::TestWorld w;
  SelectCharacters* c = nullptr;
  explicit Carousel(int figures) {
    auto& e = w.engine();
    eng::ObjectRef canvas = eng::ui::MakeCanvas("Canvas");
    eng::ObjectRef row = e.NewObject("Row");
    c = &row->AddComponent<SelectCharacters>();
    c->btnLeftArrow = eng::ui::MakeButton(canvas, "btnLeftArrow", eng::ui::Fill());
    c->btnRightArrow = eng::ui::MakeButton(canvas, "btnRightArrow", eng::ui::Fill());
    // The list has to be full before the step below, because the figures are already standing as
    // children of the row after that first frame.
    for (int i = 0; i < figures; ++i)
      c->characters.push_back({"Figure" + std::to_string(i), e.NewPrototype("Figure")});
    w.Step();
  }
  float x() const { return c->object().position().x; }
};

TEST(SelectCharacters, FiguresStandInARowTurnedToTheViewer) {
  Carousel k(3);
  const eng::Object& row = k.c->object();
  ASSERT_EQ(row.childCount(), 3u);
  // `pos` ends up as the number of figures placed. They stand 2 units apart, at x 0, 2 and 4.
  EXPECT_EQ(k.c->pos, 3);
  for (size_t i = 0; i < 3; ++i) {
    eng::ObjectRef f = row.GetChild(i);
    EXPECT_NEAR(f->position().x, 2.f * static_cast<float>(i), 1e-5f);
    EXPECT_NEAR(f->forward().z, -1.f, 1e-5f);
  }
}

// The index counts from 1 and the row slides 2 units left per figure: index 1 rests at 0, index 2
// at -2. Index 3 of 3 also rests at -2, not -4, which is the right bound. The left arrow is off at
// the first index, the right arrow at the last.
TEST(SelectCharacters, TargetsArrowsAndTheRightBound) {
  const struct {
    int figures, index;
    float target;
    bool left, right;
    const char* log;  // null: nothing happens
  } cases[] = {
      {2, 1, 0.f, false, true, "1"},     {2, 2, -2.f, true, false, "2"},
      {3, 2, -2.f, true, true, "2"},     {3, 3, -2.f, true, false, "2"},
      {2, 3, 0.5f, true, true, nullptr},  // past the end: the row stays where it is
      {2, 0, 0.5f, true, true, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.figures << " figures, index " << c.index);
    Carousel k(c.figures);
    // Off every target on purpose. A valid index brings x to its target and z to 0 while y stays
    // at 0.3; an index out of range leaves x at 0.5.
    k.c->object().SetPosition({0.5f, 0.3f, 4.f});
    // Both switched on after the constructor's frame, so an arrow found off was turned off by the
    // step below.
    k.c->btnLeftArrow->interactable = true;
    k.c->btnRightArrow->interactable = true;
    k.c->indexCharacter = c.index;
    // Drops whatever the constructor's frame logged, which would upset the check for an empty log.
    k.w.log().Clear();
    k.w.Step(1, 0.2f);  // a long frame lands on the target at once
    EXPECT_NEAR(k.x(), c.target, 1e-5f);
    EXPECT_EQ(k.c->btnLeftArrow->interactable, c.left);
    EXPECT_EQ(k.c->btnRightArrow->interactable, c.right);
    if (c.log) {
      EXPECT_TRUE(k.w.log().Contains(c.log));
      EXPECT_EQ(k.c->object().position().z, 0.f);
      EXPECT_NEAR(k.c->object().position().y, 0.3f, 1e-6f);
    } else {
      EXPECT_EQ(k.w.log().lines().size(), 0u);
    }
  }
}

// Each frame covers ten times its length of the remaining distance. From 0 towards -2, 0.01 s
// covers a tenth and gives -0.2; then 0.05 s covers half of the remaining -1.8 and gives -1.1.
// After the left arrow, 0.1 s covers the whole way back to 0.
TEST(SelectCharacters, SlidesATenthOfTheWayEachHundredthOfASecond) {
  Carousel k(2);
  k.c->ButtonRightArrow();
  k.w.Step(1, 0.01f);
  EXPECT_NEAR(k.x(), -0.2f, 1e-5f);
  k.w.Step(1, 0.05f);
  EXPECT_NEAR(k.x(), -0.2f + (-1.8f) * 0.5f, 1e-5f);
  k.c->ButtonLeftArrow();
  k.w.Step(1, 0.1f);
  EXPECT_NEAR(k.x(), 0.f, 1e-5f);
  EXPECT_EQ(k.c->indexCharacter, 1);
}

}  // namespace
