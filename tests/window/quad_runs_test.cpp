// Plain and textured interface quads grouped into draws: as few as the picture allows, and
// never one that puts a quad under something it was painted over.
#include <gtest/gtest.h>

#include <vector>

#include "platform/sdl/quad_runs.h"

namespace {

using sdlgl::QuadBox;
using sdlgl::QuadRuns;

constexpr bool P = false, T = true;  // plain, textured

// Wherever two quads overlap, the later one in painting order is drawn later.
void ExpectPaintingOrderKept(const std::vector<QuadBox>& q, const QuadRuns& r) {
  // Takes each pair once with a the earlier painted, so the slots must rise from a to b; pairs
  // that do not overlap may be drawn in either order.
  for (size_t a = 0; a < q.size(); ++a)
    for (size_t b = a + 1; b < q.size(); ++b) {
      // Strict comparisons: boxes spanning 0 to 10 and 10 to 20 share an edge but no area, and so
      // do not overlap.
      const bool overlap =
          q[a].x0 < q[b].x1 && q[b].x0 < q[a].x1 && q[a].y0 < q[b].y1 && q[b].y0 < q[a].y1;
      if (overlap) {
        EXPECT_LT(r.slot(a), r.slot(b)) << a << " is painted before " << b;
      }
    }
}

TEST(QuadRuns, AsFewDrawsAsThePictureAllows) {
  struct Case {
    const char* what;
    std::vector<QuadBox> quads;
    std::vector<bool> runs;  // the kind of each draw, in order
  };
  // In the last case the fifth quad spans x 25 to 65 and overlaps both textured quads. It cannot
  // join the plain draw beneath them, so it needs a third draw. In the case before, the fifth quad
  // touches nothing and two draws are enough.
  const Case cases[] = {
      {"one kind", {{0, 0, 10, 10, T}, {5, 5, 20, 20, T}}, {T}},
      {"a band, a panel on it, a bar beside the panel",
       {{0, 0, 100, 20, P}, {10, 2, 40, 18, T}, {50, 5, 90, 15, P}},
       {P, T}},
      {"a bar on the panel waits for the panel",
       {{0, 0, 100, 20, P}, {10, 2, 40, 18, T}, {15, 5, 35, 15, P}},
       {P, T, P}},
      {"edges that only touch do not hold a quad back",
       {{0, 0, 10, 10, P}, {10, 0, 20, 10, T}, {0, 10, 10, 20, P}},
       {P, T}},
      {"text on the bar after it",
       {{0, 0, 50, 10, P}, {60, 0, 70, 10, P}, {5, 2, 9, 8, T}},
       {P, T}},
      {"a quad passes runs it does not touch to reach its kind",
       {{0, 0, 10, 10, P},
        {20, 0, 30, 10, T},
        {40, 0, 50, 10, P},
        {60, 0, 70, 10, T},
        {80, 0, 90, 10, P}},
       {P, T}},
      {"but stops at the first it touches",
       {{0, 0, 10, 10, P},
        {20, 0, 30, 10, T},
        {40, 0, 50, 10, P},
        {60, 0, 70, 10, T},
        {25, 0, 65, 10, P}},
       {P, T, P}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QuadRuns r;
    r.Group(c.quads);
    std::vector<bool> kinds;
    uint32_t total = 0;
    for (const auto& run : r.runs()) {
      kinds.push_back(run.textured);
      // Each run must begin where the one before ended, so the runs cover the slots without gap or
      // overlap.
      EXPECT_EQ(run.first, total);
      total += run.count;
    }
    EXPECT_EQ(kinds, c.runs);
    EXPECT_EQ(total, c.quads.size());
    // The totals alone would not show a quad given a slot outside the runs or in a run of the
    // other kind, so each quad's slot is looked up. A run holds the slots from first up to, but
    // not including, first + count.
    for (size_t q = 0; q < c.quads.size(); ++q) {
      bool found = false;
      for (const auto& rr : r.runs())
        if (r.slot(q) >= rr.first && r.slot(q) < rr.first + rr.count) {
          EXPECT_EQ(rr.textured, c.quads[q].textured)
              << "quad " << q << " in a draw of the other kind";
          found = true;
        }
      EXPECT_TRUE(found);
    }
    ExpectPaintingOrderKept(c.quads, r);
  }
}

TEST(QuadRuns, ByTintTexturedQuadsShareADrawOnlyWithTheirOwnTint) {
  constexpr uint32_t white = 0xffffffff, dark = 0xff202020;
  // Two labels side by side, a panel under both, the first label again: the tints split
  // the textured draws, plain quads still join whatever their kind allows.
  const std::vector<QuadBox> quads = {{0, 0, 100, 20, T, white}, {5, 5, 20, 15, T, dark},
                                      {30, 5, 45, 15, T, white}, {50, 5, 60, 15, P, 0},
                                      {70, 5, 80, 15, T, dark},  {0, 30, 10, 40, P, 0}};
  QuadRuns r;
  r.Group(quads, true);
  for (size_t q = 0; q < quads.size(); ++q)
    for (const auto& run : r.runs())
      if (r.slot(q) >= run.first && r.slot(q) < run.first + run.count && quads[q].textured) {
        EXPECT_EQ(run.tint, quads[q].tint) << "quad " << q;
      }
  ExpectPaintingOrderKept(quads, r);
  // The white panel with the white label, the two dark labels, the two plain quads.
  ASSERT_EQ(r.runs().size(), 3u);
  QuadRuns plain;
  plain.Group(quads);  // without tints the textured quads make one draw
  EXPECT_LT(plain.runs().size(), r.runs().size());
}

}  // namespace
