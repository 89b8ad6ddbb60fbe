#pragma once
// Where the interface's pictures go in its texture atlas: rows of rectangles in the order
// they arrive, in the smallest atlas that holds them all. A picture that arrives after the
// atlas is made and does not fit calls for a bigger one, packed again from the start.
#include <vector>

namespace sdlgl {

struct AtlasSpot {
  int x = 0, y = 0;
};

class AtlasLayout {
 public:
  // Sides are powers of two from kMinSide up to maxSide.
  static constexpr int kMinSide = 64;
  explicit AtlasLayout(int maxSide) : maxSide_(maxSide) {}

  // Sizes the atlas for these rectangles (x and y of each are its width and height), in
  // this order, and says where each goes: the smallest atlas that holds them all, width
  // never below height and height never below half the width. False, and nothing
  // changed, when not even the largest holds them.
  bool Fit(const std::vector<AtlasSpot>& sizes, std::vector<AtlasSpot>& spots);
  // One more rectangle in the atlas as it is; false when it does not fit.
  bool Place(int w, int h, AtlasSpot& at);

  int width() const { return width_; }
  int height() const { return height_; }

 private:
  int maxSide_;
  int width_ = 0, height_ = 0;
  int x_ = 0, y_ = 0, rowH_ = 0;
};

}  // namespace sdlgl
