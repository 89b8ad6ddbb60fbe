#pragma once
// A TrueType font baked once into coverage bitmaps (two sizes, so small and large text
// both stay crisp), with the metrics to lay out and wrap lines.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sdlgl {

class Font;

// Where to look, in order: the environment variable BARONG_FONT when set, then what
// fontconfig offers for DejaVu Sans, best match first.
std::vector<std::string> FontCandidates();
// The first candidate that loads, the ones before it logged as unusable; null when none
// does, with `why` the one line to say.
std::unique_ptr<Font> LoadFirstUsable(const std::vector<std::string>& candidates, std::string& why);

// A font file is read only when it is a regular file under 32 MiB, and without
// blocking (a FIFO never hangs the start).
constexpr size_t kMaxFontBytes = 32u << 20;
bool ReadFontFile(const std::string& path, std::vector<uint8_t>& out, std::string& why);
// Checks the tables the baker reads, for the characters it bakes, against the file's
// end, so a damaged or hostile file is refused instead of read out of bounds.
bool CheckFontTables(const std::vector<uint8_t>& file, std::string& why);

class Font {
 public:
  struct Glyph {
    float x0, y0, x1, y1;  // quad offsets from the pen at the baked size, y down
    float advance;
    int px0, py0, px1, py1;  // in the bitmap
  };
  struct Size {
    float pixels = 0;
    float ascent = 0, descent = 0, lineGap = 0;  // at the baked size
    std::vector<Glyph> glyphs;                   // one per code point in the baked ranges
  };

  // False, saying why, when the file cannot be read or is not a font we can use.
  bool Load(const std::string& path, std::string& why);
  bool Load(std::vector<uint8_t> file, std::string& why);
  int bitmapWidth() const { return bw_; }
  int bitmapHeight() const { return bh_; }
  const std::vector<uint8_t>& bitmap() const { return bitmap_; }

  // The baked size to draw `pixels`-high text with.
  const Size& SizeFor(float pixels) const;
  // Nullptr for code points outside the baked ranges.
  const Glyph* Find(const Size& s, uint32_t codepoint) const;

  // Width in pixels of text at `pixels` height.
  float Measure(std::string_view text, float pixels) const;
  // Greedy word wrap to `width` pixels; '\n' always breaks.
  std::vector<std::string> Wrap(const std::string& text, float pixels, float width) const;

 private:
  std::vector<uint8_t> file_;
  std::vector<uint8_t> bitmap_;
  int bw_ = 0, bh_ = 0;
  Size sizes_[2];
};

// Next code point of UTF-8 text (a broken sequence reads as '?').
uint32_t NextCodepoint(std::string_view s, size_t& i);

}  // namespace sdlgl
