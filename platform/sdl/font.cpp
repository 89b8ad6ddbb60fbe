/*
 * Load bakes two sizes of the font into one bitmap with stb_truetype and records each glyph's
 * quad, advance and place in it. Measure and Wrap then work from those records alone: they decode
 * the UTF-8 text, pick a baked size through SizeFor and scale the advances to the height asked
 * for. Until a font is loaded, Measure returns 0.
 */
#include "platform/sdl/font.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace sdlgl {

namespace {

constexpr int kRanges[2][2] = {{32, 95}, {160, 96}};  // first code point, count
constexpr int kGlyphs = 95 + 96;
constexpr float kBaked[2] = {30.f, 72.f};

// Gives the position in a size's glyph array, where the second range follows the first: 'A' (65)
// is 33, 160 is 95 and 255 is 190. It must agree with kRanges and with the order Load packs them
// in.
int GlyphIndex(uint32_t cp) {
  if (cp >= 32 && cp < 127) return static_cast<int>(cp - 32);
  if (cp >= 160 && cp < 256) return 95 + static_cast<int>(cp - 160);
  return -1;
}

}  // namespace

// i must be inside the text on entry. At least one byte is consumed, so a loop over the text
// always ends.
uint32_t NextCodepoint(std::string_view s, size_t& i) {
  const auto b = static_cast<unsigned char>(s[i++]);
  if (b < 0x80) return b;
  int extra = (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
  if (extra < 0) return '?';
  // Drops the length bits of the lead byte. For C3 A9 this leaves 3, and the next byte makes it 3
  // * 64 + 41 = 233.
  uint32_t cp = b & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    // The offending byte is not consumed, so a good character after a cut-off sequence is still
    // read on the next call.
    if (i >= s.size() || (static_cast<unsigned char>(s[i]) >> 6) != 0x2) return '?';
    cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
  }
  return cp;
}

bool Font::Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  file_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  stbtt_fontinfo info;
  if (file_.empty() ||
      !stbtt_InitFont(&info, file_.data(), stbtt_GetFontOffsetForIndex(file_.data(), 0)))
    return false;
  // A little under 1024 wide, so the bitmap with the atlas's padding round it still fits
  // a 1024-wide atlas; cut below the last row of glyphs once packed.
  bw_ = 1016;
  bh_ = 1024;
  bitmap_.assign(static_cast<size_t>(bw_) * bh_, 0);
  stbtt_pack_context pc;
  // The 1 is a pixel of padding between glyphs, so filtered drawing doesn't pick up a neighbour's
  // edge.
  if (!stbtt_PackBegin(&pc, bitmap_.data(), bw_, bh_, 0, 1, nullptr)) return false;
  int ascent, descent, gap;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  bool ok = true;
  int used = 0;
  for (int s = 0; s < 2 && ok; ++s) {
    // Small text is drawn near its baked size: oversampling keeps its edges smooth.
    stbtt_PackSetOversampling(&pc, s == 0 ? 2 : 1, s == 0 ? 2 : 1);
    std::vector<stbtt_packedchar> chars(kGlyphs);
    stbtt_pack_range ranges[2];
    int at = 0;
    for (int r = 0; r < 2; ++r) {
      ranges[r] = {};
      ranges[r].font_size = kBaked[s];
      ranges[r].first_unicode_codepoint_in_range = kRanges[r][0];
      ranges[r].num_chars = kRanges[r][1];
      // The second range writes from entry 95 on, which gives the order GlyphIndex expects.
      ranges[r].chardata_for_range = chars.data() + at;
      at += kRanges[r][1];
    }
    // Fails when some glyph finds no room. The loop then ends, but the code below still runs so
    // that the packer is released before Load returns false.
    ok = stbtt_PackFontRanges(&pc, file_.data(), 0, ranges, 2) != 0;
    Size& sz = sizes_[s];
    sz.pixels = kBaked[s];
    // Font metrics come in the font's own units; this scale makes ascent minus descent equal the
    // baked pixel height.
    const float scale = stbtt_ScaleForPixelHeight(&info, kBaked[s]);
    sz.ascent = static_cast<float>(ascent) * scale;
    sz.descent = static_cast<float>(descent) * scale;
    sz.lineGap = static_cast<float>(gap) * scale;
    sz.glyphs.resize(kGlyphs);
    for (int g = 0; g < kGlyphs; ++g) {
      const stbtt_packedchar& c = chars[static_cast<size_t>(g)];
      sz.glyphs[static_cast<size_t>(g)] = {c.xoff, c.yoff, c.xoff2, c.yoff2, c.xadvance,
                                           c.x0,   c.y0,   c.x1,    c.y1};
      used = std::max(used, static_cast<int>(c.y1) + 1);
    }
  }
  stbtt_PackEnd(&pc);
  bh_ = std::min(bh_, used);
  // Rows are bw_ bytes wide and the width stays the same, so shortening the array cuts rows off
  // the bottom and leaves the glyph coordinates valid.
  bitmap_.resize(static_cast<size_t>(bw_) * bh_);
  return ok;
}

const Font::Size& Font::SizeFor(float pixels) const {
  // The small size serves up to 37.5 pixels, a modest enlargement; anything above uses the large
  // one.
  return pixels <= kBaked[0] * 1.25f ? sizes_[0] : sizes_[1];
}

const Font::Glyph* Font::Find(const Size& s, uint32_t cp) const {
  const int i = GlyphIndex(cp);
  if (i < 0 || static_cast<size_t>(i) >= s.glyphs.size()) return nullptr;
  return &s.glyphs[static_cast<size_t>(i)];
}

float Font::Measure(std::string_view text, float pixels) const {
  const Size& s = SizeFor(pixels);
  if (s.pixels <= 0) return 0;
  float w = 0;
  for (size_t i = 0; i < text.size();) {
    const Glyph* g = Find(s, NextCodepoint(text, i));
    // Characters outside the baked ranges count with the width of a question mark.
    if (!g) g = Find(s, '?');
    if (g) w += g->advance;
  }
  return w * pixels / s.pixels;
}

std::vector<std::string> Font::Wrap(const std::string& text, float pixels, float width) const {
  std::vector<std::string> lines;
  size_t start = 0;
  // The <= lets empty text give one empty line, and text ending in a newline give a last empty
  // line.
  while (start <= text.size()) {
    size_t nl = text.find('\n', start);
    const std::string para =
        text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
    std::string line;
    size_t p = 0;
    while (p < para.size()) {
      size_t sp = para.find(' ', p);
      const std::string word = para.substr(p, sp == std::string::npos ? std::string::npos : sp - p);
      const std::string candidate = line.empty() ? word : line + " " + word;
      // A word wider than the limit is not split: it is accepted when the line is empty and gets a
      // line to itself.
      if (!line.empty() && Measure(candidate, pixels) > width) {
        lines.push_back(line);
        line = word;
      } else {
        line = candidate;
      }
      if (sp == std::string::npos) break;
      p = sp + 1;
    }
    lines.push_back(line);
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  return lines;
}

}  // namespace sdlgl
