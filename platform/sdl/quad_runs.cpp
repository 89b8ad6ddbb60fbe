/*
 * Places quads in runs in one pass, then turns the run sizes into start offsets and gives each
 * quad its slot, as a counting sort does, so quads sharing a run keep their painting order.
 */
#include "platform/sdl/quad_runs.h"

#include <algorithm>

namespace sdlgl {

namespace {

// Touching edges share no pixel.
bool Overlap(const QuadBox& a, const QuadBox& b) {
  return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

}  // namespace

void QuadRuns::Group(const std::vector<QuadBox>& quads, bool byTint) {
  runs_.clear();
  runOf_.resize(quads.size());
  for (uint32_t q = 0; q < quads.size(); ++q) {
    const QuadBox& quad = quads[q];
    size_t into = runs_.size();
    for (size_t r = runs_.size(); r-- > 0;) {
      if (runs_[r].textured == quad.textured &&
          (!byTint || !quad.textured || runs_[r].tint == quad.tint)) {
        into = r;
        break;
      }
      // Bounds also cover gaps between a run's quads, so only a hit here needs the quad-by-quad
      // test.
      if (!Overlap(runs_[r].bounds, quad)) continue;
      bool clear = true;
      for (uint32_t o = 0; o < q && clear; ++o) clear = runOf_[o] != r || !Overlap(quads[o], quad);
      // Moving to an earlier run would paint this quad beneath one it covers, so a new run opens.
      if (!clear) break;
    }
    if (into == runs_.size()) runs_.push_back({quad.textured, quad.tint, quad, 0, 0});
    QuadRun& run = runs_[into];
    runOf_[q] = static_cast<uint32_t>(into);
    ++run.count;
    QuadBox& b = run.bounds;
    b = {std::min(b.x0, quad.x0),
         std::min(b.y0, quad.y0),
         std::max(b.x1, quad.x1),
         std::max(b.y1, quad.y1),
         b.textured,
         b.tint};
  }
  uint32_t at = 0;
  for (QuadRun& run : runs_) {
    run.first = at;
    at += run.count;
    // Counts restart as cursors: quads in runs 0, 1, 0 get firsts 0 and 2, then slots 0, 2, 1.
    run.count = 0;
  }
  slot_.resize(quads.size());
  for (uint32_t q = 0; q < quads.size(); ++q) {
    QuadRun& run = runs_[runOf_[q]];
    slot_[q] = run.first + run.count++;
  }
}

}  // namespace sdlgl
