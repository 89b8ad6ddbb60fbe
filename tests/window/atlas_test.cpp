// The interface atlas's layout: the smallest atlas for what it holds, and room made for a
// picture that arrives late by a bigger atlas packed again.
#include <gtest/gtest.h>

#include <vector>

#include "platform/sdl/atlas_layout.h"

namespace {

using sdlgl::AtlasLayout;
using sdlgl::AtlasSpot;

// Inside the atlas and clear of each other.
void ExpectSound(const AtlasLayout& a, const std::vector<AtlasSpot>& sizes,
                 const std::vector<AtlasSpot>& at) {
  ASSERT_EQ(at.size(), sizes.size());
  for (size_t i = 0; i < at.size(); ++i) {
    EXPECT_GE(at[i].x, 0);
    EXPECT_GE(at[i].y, 0);
    EXPECT_LE(at[i].x + sizes[i].x, a.width()) << i;
    EXPECT_LE(at[i].y + sizes[i].y, a.height()) << i;
    for (size_t j = 0; j < i; ++j) {
      const bool apart = at[i].x + sizes[i].x <= at[j].x || at[j].x + sizes[j].x <= at[i].x ||
                         at[i].y + sizes[i].y <= at[j].y || at[j].y + sizes[j].y <= at[i].y;
      EXPECT_TRUE(apart) << i << " overlaps " << j;
    }
  }
}

TEST(AtlasLayout, TheSmallestAtlasThatHoldsItAll) {
  struct Case {
    std::vector<AtlasSpot> sizes;
    int w, h;
  };
  const Case cases[] = {
      {{{12, 12}}, 64, 64},
      {{{100, 10}}, 128, 64},
      {{{64, 64}, {1, 1}}, 128, 64},  // a second row would not fit 64 high
      {{{1020, 500}}, 1024, 512},
      {{{1020, 700}, {12, 12}, {68, 68}, {132, 132}}, 1024, 1024},
      {{{12, 12}, {12, 1000}}, 1024, 1024},  // tall: the width follows the height
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    AtlasLayout a(4096);
    std::vector<AtlasSpot> at;
    ASSERT_TRUE(a.Fit(c.sizes, at));
    EXPECT_EQ(a.width(), c.w);
    EXPECT_EQ(a.height(), c.h);
    ExpectSound(a, c.sizes, at);
  }
}

TEST(AtlasLayout, ALatePictureGetsABiggerAtlasWithEverythingInIt) {
  AtlasLayout a(4096);
  std::vector<AtlasSpot> sizes{{1020, 700}, {12, 12}}, at;
  ASSERT_TRUE(a.Fit(sizes, at));
  ASSERT_EQ(a.height(), 1024);
  AtlasSpot spot;
  // Sprites as they come, until one finds no room.
  for (;;) {
    const AtlasSpot next{132, 132};
    if (!a.Place(next.x, next.y, spot)) break;
    sizes.push_back(next);
    at.push_back(spot);
  }
  ExpectSound(a, sizes, at);
  EXPECT_GT(sizes.size(), 6u);
  sizes.push_back({132, 132});
  ASSERT_TRUE(a.Fit(sizes, at));
  EXPECT_EQ(a.width(), 2048);
  EXPECT_EQ(a.height(), 1024);
  ExpectSound(a, sizes, at);
  // The packing goes on where it stopped.
  ASSERT_TRUE(a.Place(132, 132, spot));
  sizes.push_back({132, 132});
  at.push_back(spot);
  ExpectSound(a, sizes, at);
}

TEST(AtlasLayout, TooBigForTheLargestLeavesTheAtlasAsItWas) {
  AtlasLayout a(1024);
  std::vector<AtlasSpot> at;
  ASSERT_TRUE(a.Fit({{100, 100}}, at));
  AtlasSpot first;
  ASSERT_TRUE(a.Place(10, 10, first));
  EXPECT_FALSE(a.Fit({{100, 100}, {10, 10}, {1100, 4}}, at));
  EXPECT_FALSE(a.Place(0, 5, first));
  EXPECT_EQ(a.width(), 128);
  EXPECT_EQ(a.height(), 128);
  AtlasSpot next;
  ASSERT_TRUE(a.Place(10, 10, next));
  EXPECT_EQ(next.x, first.x + 10) << "placing goes on after the failed fit";
  EXPECT_EQ(next.y, first.y);
  EXPECT_FALSE(a.Place(200, 1, next));
}

}  // namespace
