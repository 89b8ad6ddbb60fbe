/*
 * Packs rectangles left to right in rows, each as tall as its tallest member. Fit restarts the
 * cursor for each atlas size it tries, and on success leaves it after the last rectangle, so Place
 * can go on filling the same atlas.
 */
#include "platform/sdl/atlas_layout.h"

#include <algorithm>

namespace sdlgl {

bool AtlasLayout::Place(int w, int h, AtlasSpot& at) {
  if (w <= 0 || h <= 0 || w > width_) return false;
  if (x_ + w > width_) {
    y_ += rowH_;
    x_ = 0;
    rowH_ = 0;
  }
  if (y_ + h > height_) return false;
  at = {x_, y_};
  x_ += w;
  rowH_ = std::max(rowH_, h);
  return true;
}

bool AtlasLayout::Fit(const std::vector<AtlasSpot>& sizes, std::vector<AtlasSpot>& spots) {
  const AtlasLayout kept = *this;
  std::vector<AtlasSpot> at(sizes.size());
  // 64x64, 128x64, 128x128, 256x128, ...: each step doubles the atlas.
  for (int w = kMinSide, h = kMinSide; w <= maxSide_; (h < w ? h : w) *= 2) {
    // Two 40x40 rectangles fail at 64x64, since the second row would end at 80; at 128x64 they
    // share one row.
    width_ = w;
    height_ = h;
    x_ = y_ = rowH_ = 0;
    size_t i = 0;
    while (i < sizes.size() && Place(sizes[i].x, sizes[i].y, at[i])) ++i;
    if (i == sizes.size()) {
      spots = std::move(at);
      return true;
    }
  }
  *this = kept;
  return false;
}

}  // namespace sdlgl
