#pragma once
// The interface's quads in as few draws as the picture allows: plain and textured quads
// take different shaders, so each kind goes in runs of its own (and, where asked, each
// tint of textured quads, which then comes as one value for the whole draw). A quad joins the last
// run of its kind when nothing in the runs after that one overlaps it; the picture is then the same
// as if every quad were drawn in the order given.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace sdlgl {

struct QuadBox {
  float x0, y0, x1, y1;
  bool textured;
  uint32_t tint = 0;  // a textured quad's colour, RGBA8
};

struct QuadRun {
  bool textured;
  uint32_t tint;  // of its quads, when runs go by tint
  QuadBox bounds;
  uint32_t first, count;  // in quads, in drawing order
};

class QuadRuns {
 public:
  // Groups the quads (in painting order) into runs; slot(i) is where quad i is drawn.
  // With `byTint`, textured quads join only runs of their own tint.
  void Group(const std::vector<QuadBox>& quads, bool byTint = false);
  const std::vector<QuadRun>& runs() const { return runs_; }
  uint32_t slot(size_t quad) const { return slot_[quad]; }

 private:
  std::vector<QuadRun> runs_;
  std::vector<uint32_t> runOf_, slot_;
};

}  // namespace sdlgl
