/*
 * Turns a TrueType file into one bitmap of glyphs baked at two pixel heights, then measures and
 * wraps text from the baked metrics. ReadFontFile brings in the bytes, CheckFontTables walks the
 * tables, and Load hands them to stb_truetype only after that walk succeeds, because the library
 * does no bounds checks of its own. The glyph order set by the code point ranges is shared by the
 * check, the packing and the lookup. Text takes the other path: NextCodepoint decodes UTF-8, Find
 * picks the glyph, and Measure adds up advances for Wrap.
 */
#include "platform/sdl/font.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>

namespace sdlgl {

namespace {

// Covers 32 to 126 and 160 to 255. Load stores the glyphs in this order and GlyphIndex repeats the
// same numbers, so a change here must be made there and in kGlyphs too.
constexpr int kRanges[2][2] = {{32, 95}, {160, 96}};  // first code point, count
constexpr int kGlyphs = 95 + 96;
// Pixel heights, smaller first: Load oversamples index 0 and SizeFor takes index 0 for small text.
constexpr float kBaked[2] = {30.f, 72.f};

// Reads of a font file that know where it ends: a read past it marks the file bad and
// gives 0, so the checks can follow the baker's own arithmetic step by step.
class Bytes {
 public:
  // Keeps a reference, so the vector has to outlive this reader.
  explicit Bytes(const std::vector<uint8_t>& d) : d_(d) {}
  bool bad() const { return bad_; }
  // The length is compared with what is left after `at`, so no sum can overflow. In a 100-byte
  // file Fits(98, 4) fails because 4 > 2, while Fits(100, 0) passes. The bad mark sticks: after
  // one failure later calls return false even for ranges inside the file.
  bool Fits(int64_t at, int64_t n) {
    if (at < 0 || n < 0 || at > static_cast<int64_t>(d_.size()) ||
        n > static_cast<int64_t>(d_.size()) - at)
      bad_ = true;
    return !bad_;
  }
  uint8_t U8(int64_t at) { return Fits(at, 1) ? d_[static_cast<size_t>(at)] : 0; }
  // Font files store the high byte first: bytes 1, 2 give 258.
  uint16_t U16(int64_t at) {
    return Fits(at, 2) ? static_cast<uint16_t>(d_[static_cast<size_t>(at)] << 8 |
                                               d_[static_cast<size_t>(at) + 1])
                       : 0;
  }
  int16_t S16(int64_t at) { return static_cast<int16_t>(U16(at)); }
  uint32_t U32(int64_t at) { return static_cast<uint32_t>(U16(at)) << 16 | U16(at + 2); }

 private:
  const std::vector<uint8_t>& d_;
  bool bad_ = false;
};

struct Table {
  uint32_t at = 0, length = 0;
};

// Every table the baker reads, and every byte it reads of them for the glyphs we bake,
// lies inside the file; what it would reject by asserting is refused here.
class FontCheck {
 public:
  explicit FontCheck(const std::vector<uint8_t>& d) : b_(d), size_(d.size()) {}

  // A specific reason from Check wins; the bad mark catches the reads whose result Check did not
  // test itself.
  bool Run(std::string& why) {
    why = Check();
    if (why.empty() && b_.bad()) why = "a table reaches past the end of the file";
    return why.empty();
  }

 private:
  std::string Check() {
    if (size_ < 12) return "it is too short to be a font";
    const uint32_t tag = b_.U32(0);
    if (tag == 0x74746366) return "it is a font collection, not a single font";
    if (tag == 0x4F54544F) return "it has CFF outlines, not TrueType ones";
    if (tag != 0x00010000 && tag != 0x74727565) return "it is not a TrueType font";
    const uint16_t count = b_.U16(4);
    // The header takes 12 bytes and each table record 16, so the whole directory is tested once
    // before the loop reads it.
    if (!b_.Fits(12, 16 * int64_t{count})) return "its table directory is cut short";
    for (uint16_t i = 0; i < count; ++i) {
      const int64_t rec = 12 + 16 * int64_t{i};
      const uint32_t name = b_.U32(rec);
      Table t{b_.U32(rec + 8), b_.U32(rec + 12)};
      if (!b_.Fits(t.at, t.length)) return "a table reaches past the end of the file";
      tables_.emplace(name, t);  // the first of a name, as the baker finds it
    }
    // Must come before the lines below, which dereference Find's result without a test.
    for (const char* need : {"cmap", "head", "hhea", "hmtx", "glyf", "loca", "maxp"})
      if (!Find(need)) return std::string("it has no '") + need + "' table";
    head_ = *Find("head");
    hhea_ = *Find("hhea");
    hmtx_ = *Find("hmtx");
    glyf_ = *Find("glyf");
    loca_ = *Find("loca");
    const Table maxp = *Find("maxp"), cmap = *Find("cmap");
    // These minimums cover the fixed offsets read next: for example the 16-bit value at 34 in hhea
    // ends at byte 36.
    if (head_.length < 54 || hhea_.length < 36 || maxp.length < 6 || cmap.length < 4)
      return "a table is too short";
    numGlyphs_ = b_.U16(maxp.at + 4);
    locFormat_ = b_.U16(head_.at + 50);
    longMetrics_ = b_.U16(hhea_.at + 34);
    if (locFormat_ > 1) return "its glyph index has an unknown format";
    // Glyph steps back to entry longMetrics_ - 1, which needs at least one entry.
    if (longMetrics_ == 0) return "it has no glyph metrics";
    // The baker divides by the line's height.
    if (b_.S16(hhea_.at + 4) == b_.S16(hhea_.at + 6)) return "its lines have no height";
    // One entry more than there are glyphs, since a glyph ends where the next begins. With 200
    // glyphs the short format needs 201 * 2 = 402 bytes.
    if (int64_t{loca_.length} < (int64_t{numGlyphs_} + 1) * (locFormat_ ? 4 : 2))
      return "its glyph index is cut short";
    // The character map the baker picks: the last Unicode one listed.
    const uint16_t maps = b_.U16(cmap.at + 2);
    // Zero stands for no usable map found yet; a later match overwrites an earlier one.
    uint32_t indexMap = 0;
    for (uint16_t i = 0; i < maps; ++i) {
      const uint32_t rec = cmap.at + 4 + 8 * uint32_t{i};
      const uint16_t platform = b_.U16(rec), encoding = b_.U16(rec + 2);
      if ((platform == 3 && (encoding == 1 || encoding == 10)) || platform == 0)
        indexMap = cmap.at + b_.U32(rec + 4);
    }
    if (b_.bad()) return "its character map is cut short";
    if (indexMap == 0) return "it has no Unicode character map";
    const uint16_t format = b_.U16(indexMap);
    if (format != 0 && format != 4 && format != 6 && format != 12 && format != 13)
      return "its character map has an unsupported format";
    bool missing = false;
    for (const auto& [first, n] : kRanges)
      for (int cp = first; cp < first + n; ++cp) {
        const uint32_t g = GlyphOf(indexMap, format, cp);
        if (b_.bad()) return "its character map reaches past the end of the file";
        if (g == 0) missing = true;
        if (std::string w = Glyph(g, 0); !w.empty()) return w;
      }
    if (missing)
      if (std::string w = Glyph(0, 0); !w.empty()) return w;
    return {};
  }

  const Table* Find(const char* name) {
    // Packs four letters the way U32 reads them from the file, so the number can serve as the
    // map's key.
    const uint32_t tag = static_cast<uint32_t>(name[0]) << 24 |
                         static_cast<uint32_t>(name[1]) << 16 |
                         static_cast<uint32_t>(name[2]) << 8 | static_cast<uint32_t>(name[3]);
    auto it = tables_.find(tag);
    return it == tables_.end() ? nullptr : &it->second;
  }

  // The glyph a code point maps to, read as the baker reads it (its integer types too).
  uint32_t GlyphOf(uint32_t indexMap, uint16_t format, int cp) {
    // The stored length includes the 6 header bytes, so a length of 262 covers codes 0 to 255.
    if (format == 0) {
      const int32_t bytes = b_.U16(indexMap + int64_t{2});
      return cp < bytes - 6 ? b_.U8(int64_t{indexMap} + 6 + cp) : 0;
    }
    if (format == 6) {
      // A dense array starting at `first`. With first 32, code 65 is entry 33, at byte 10 + 66 =
      // 76 of the map.
      const uint32_t first = b_.U16(int64_t{indexMap} + 6), count = b_.U16(int64_t{indexMap} + 8);
      const auto u = static_cast<uint32_t>(cp);
      return u >= first && u < first + count
                 ? b_.U16(int64_t{indexMap} + 10 + (int64_t{cp} - first) * 2)
                 : 0;
    }
    if (format == 4) {
      // Format 4 stores these counts as byte sizes of 16-bit entries; halving gives entries, and
      // the code multiplies by 2 again to address them.
      const uint16_t segcount = b_.U16(int64_t{indexMap} + 6) >> 1;
      uint16_t searchRange = b_.U16(int64_t{indexMap} + 8) >> 1;
      uint16_t entrySelector = b_.U16(int64_t{indexMap} + 10);
      const uint16_t rangeShift = b_.U16(int64_t{indexMap} + 12) >> 1;
      const uint32_t endCount = indexMap + 14;
      uint32_t search = endCount;
      if (cp >= b_.U16(int64_t{search} + rangeShift * 2)) search += rangeShift * 2;
      search -= 2;
      // A real table halves its range a few times; more is not a font.
      if (entrySelector > 16) return Bad();
      // Halves the range in step with the baker, moving on while the segment's end is below cp.
      // `search` trails by one entry, which the += 2 after the loop makes up.
      while (entrySelector) {
        searchRange >>= 1;
        const uint16_t end = b_.U16(int64_t{search} + searchRange * 2);
        if (cp > end) search += searchRange * 2;
        --entrySelector;
      }
      search += 2;
      const auto item = static_cast<uint16_t>((search - endCount) >> 1);
      const int64_t base = int64_t{indexMap} + 14;
      // After the end codes come 2 spare bytes, then starts, deltas and offsets, segcount entries
      // each; hence the factors 2, 4 and 6 below.
      const uint16_t start = b_.U16(base + segcount * 2 + 2 + 2 * item);
      const uint16_t last = b_.U16(int64_t{endCount} + 2 * item);
      if (cp < start || cp > last) return 0;
      const uint16_t offset = b_.U16(base + segcount * 6 + 2 + 2 * item);
      // Without an offset the glyph is code plus delta, modulo 65536: code 65 with delta -29 gives
      // glyph 36.
      if (offset == 0)
        return static_cast<uint16_t>(cp + b_.S16(base + segcount * 4 + 2 + 2 * item));
      // The offset counts from its own place in the file, not from the start of the map.
      return b_.U16(int64_t{offset} + (cp - start) * 2 + base + segcount * 6 + 2 + 2 * item);
    }
    // 12 and 13: groups of code points, searched by halves.
    const uint32_t groups = b_.U32(int64_t{indexMap} + 12);
    // Tested before the narrowing to int32_t, so the group count is already bounded by the file's
    // size at 12 bytes a group.
    if (!b_.Fits(int64_t{indexMap} + 16, int64_t{groups} * 12)) return 0;
    int32_t low = 0, high = static_cast<int32_t>(groups);
    while (low < high) {
      const int32_t mid = low + ((high - low) >> 1);
      const int64_t g = int64_t{indexMap} + 16 + int64_t{mid} * 12;
      const uint32_t startChar = b_.U32(g), endChar = b_.U32(g + 4);
      const auto u = static_cast<uint32_t>(cp);
      if (u < startChar) {
        high = mid;
      } else if (u > endChar) {
        low = mid + 1;
      } else {
        const uint32_t startGlyph = b_.U32(g + 8);
        // Format 12 numbers glyphs along the group, format 13 gives the group one glyph. For codes
        // 65 to 90 starting at glyph 36, code 67 gives 38 or 36.
        return format == 12 ? startGlyph + u - startChar : startGlyph;
      }
    }
    return 0;
  }

  // A negative position always fails, which sets the mark Check looks at right after GlyphOf.
  uint32_t Bad() {
    b_.Fits(-1, 0);
    return 0;
  }

  // One glyph's metrics and outline, and those of the glyphs it is made of.
  std::string Glyph(uint32_t gi, int depth) {
    // Depth stops cycles; the running total, kept over the whole check, stops shallow glyphs with
    // many parts from multiplying the work.
    if (depth > 8 || ++glyphsSeen_ > 100000) return "its glyphs refer to each other without end";
    // Metrics are read for any index the map gives, even past the glyph count.
    const int64_t g64 = gi;
    const int64_t hmtx = hmtx_.at, longs = longMetrics_;
    // The first `longs` glyphs have 4 bytes each; later ones share the last advance and own a
    // 2-byte bearing. With longs 3, glyph 5 reads its advance at 8 and its bearing at 12 + 4 = 16.
    const bool metrics = g64 < longs ? b_.Fits(hmtx + 4 * g64, 4)
                                     : b_.Fits(hmtx + 4 * (longs - 1), 2) &&
                                           b_.Fits(hmtx + 4 * longs + 2 * (g64 - longs), 2);
    if (!metrics) return "its glyph metrics are cut short";
    if (gi >= numGlyphs_) return {};  // no outline: drawn as nothing
    int64_t g1, g2;
    if (locFormat_ == 0) {
      // The short format stores half the offset, so it is doubled.
      g1 = int64_t{glyf_.at} + int64_t{b_.U16(int64_t{loca_.at} + g64 * 2)} * 2;
      g2 = int64_t{glyf_.at} + int64_t{b_.U16(int64_t{loca_.at} + g64 * 2 + 2)} * 2;
    } else {
      g1 = int64_t{glyf_.at} + b_.U32(int64_t{loca_.at} + g64 * 4);
      g2 = int64_t{glyf_.at} + b_.U32(int64_t{loca_.at} + g64 * 4 + 4);
    }
    // Equal offsets mean no outline, as for a space.
    if (g1 == g2) return {};
    const int64_t glyfEnd = int64_t{glyf_.at} + glyf_.length;
    if (g1 > g2 || g2 > glyfEnd || g1 > std::numeric_limits<int32_t>::max())
      return "a glyph lies outside its table";
    if (!b_.Fits(g1, 10)) return "a glyph is cut short";
    if (b_.S16(g1 + 2) > b_.S16(g1 + 6) || b_.S16(g1 + 4) > b_.S16(g1 + 8))
      return "a glyph's box is upside down";
    const int16_t contours = b_.S16(g1);
    if (contours > 0) {
      const int64_t ends = g1 + 10;
      // The contour end points come first, then the instruction length and the instructions. The
      // last end point is the highest point index: ends 3 and 7 make 8 points.
      const int64_t ins = b_.U16(ends + contours * 2);
      int64_t p = ends + contours * 2 + 2 + ins;
      const int32_t n = 1 + b_.U16(ends + contours * 2 - 2);
      // Flags, then x and y: one or two bytes each, or none, as the flags say.
      std::vector<uint8_t> flags(static_cast<size_t>(n));
      uint8_t f = 0, repeat = 0;
      for (int32_t i = 0; i < n && !b_.bad(); ++i) {
        if (repeat == 0) {
          f = b_.U8(p++);
          // Bit 8 says the next byte counts further copies of this flag; a count of 2 covers three
          // points in all.
          if (f & 8) repeat = b_.U8(p++);
        } else {
          --repeat;
        }
        flags[static_cast<size_t>(i)] = f;
      }
      int64_t coords = 0;
      for (const uint8_t fl : flags) {
        // A short coordinate takes one byte, where bit 16 is only its sign. Otherwise bit 16 means
        // unchanged, with no bytes, and its absence means two bytes. Bits 4 and 32 do the same for
        // y.
        coords += (fl & 2) ? 1 : (fl & 16) ? 0 : 2;
        coords += (fl & 4) ? 1 : (fl & 32) ? 0 : 2;
      }
      if (!b_.Fits(p, coords)) return "a glyph's outline is cut short";
    } else if (contours < 0) {
      int64_t comp = g1 + 10;
      // Each turn moves at least 6 bytes on, so a chain that never clears its continue bit runs
      // off the file and is refused.
      for (bool more = true; more;) {
        const uint16_t flags = b_.U16(comp), part = b_.U16(comp + 2);
        comp += 4;
        if (!(flags & 2)) return "a glyph is placed by matching points, which is not supported";
        // Two offsets, as words or bytes, then an optional scale: one value, two, or a 2 by 2
        // matrix, 2 bytes a value.
        comp += (flags & 1) ? 4 : 2;
        if (flags & (1 << 3))
          comp += 2;
        else if (flags & (1 << 6))
          comp += 4;
        else if (flags & (1 << 7))
          comp += 8;
        if (!b_.Fits(g1, comp - g1)) return "a glyph's parts are cut short";
        if (std::string w = Glyph(part, depth + 1); !w.empty()) return w;
        more = flags & (1 << 5);
      }
    }
    return b_.bad() ? "a glyph is cut short" : std::string();
  }

  Bytes b_;
  size_t size_;
  std::map<uint32_t, Table> tables_;
  Table head_, hhea_, hmtx_, glyf_, loca_;
  uint16_t numGlyphs_ = 0, locFormat_ = 0, longMetrics_ = 0;
  int glyphsSeen_ = 0;
};

// 'A' (65) is 33 and code 233 is 95 + 73 = 168; 127 to 159 have no glyph.
int GlyphIndex(uint32_t cp) {
  if (cp >= 32 && cp < 127) return static_cast<int>(cp - 32);
  if (cp >= 160 && cp < 256) return 95 + static_cast<int>(cp - 160);
  return -1;
}

}  // namespace

// Needs i < s.size(), and moves i by at least one byte, so callers' loops end. Bytes C3 A9 give 3
// << 6 | 41 = 233.
uint32_t NextCodepoint(std::string_view s, size_t& i) {
  const auto b = static_cast<unsigned char>(s[i++]);
  if (b < 0x80) return b;
  int extra = (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
  if (extra < 0) return '?';
  uint32_t cp = b & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    // The byte that breaks the sequence is not consumed, so it is decoded as the next character.
    if (i >= s.size() || (static_cast<unsigned char>(s[i]) >> 6) != 0x2) return '?';
    cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
  }
  return cp;
}

bool ReadFontFile(const std::string& path, std::vector<uint8_t>& out, std::string& why) {
  out.clear();
  // Without O_NONBLOCK, opening a named pipe would wait for a writer; O_NOCTTY keeps a terminal
  // from becoming the process's controlling one.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    why = std::strerror(errno);
    return false;
  }
  struct stat st;
  // Asks the open descriptor, not the path, so the file judged is the file read. `why` doubles as
  // the failure flag from here on and has to come in empty.
  if (::fstat(fd, &st) != 0)
    why = std::strerror(errno);
  else if (S_ISDIR(st.st_mode))
    why = "it is a folder";
  else if (!S_ISREG(st.st_mode))
    why = "it is not a regular file";
  else if (static_cast<uint64_t>(st.st_size) >= kMaxFontBytes)
    why = "it is 32 MiB or larger";
  else if (st.st_size == 0)
    why = "it is empty";
  if (why.empty()) {
    out.resize(static_cast<size_t>(st.st_size));
    size_t got = 0;
    while (got < out.size()) {
      const ssize_t n = ::read(fd, out.data() + got, out.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) why = std::strerror(errno);
      // Covers an error and an early end of file; only the error has filled `why`.
      if (n <= 0) break;
      got += static_cast<size_t>(n);
    }
    out.resize(got);  // a file cut while we read is checked as it is
  }
  ::close(fd);
  if (!why.empty()) out.clear();
  return why.empty();
}

bool CheckFontTables(const std::vector<uint8_t>& file, std::string& why) {
  return FontCheck(file).Run(why);
}

bool Font::Load(const std::string& path, std::string& why) {
  std::vector<uint8_t> file;
  return ReadFontFile(path, file, why) && Load(std::move(file), why);
}

// A file the check refuses leaves the font as it was; later failures come after file_ has been
// replaced.
bool Font::Load(std::vector<uint8_t> file, std::string& why) {
  if (!CheckFontTables(file, why)) return false;
  file_ = std::move(file);
  stbtt_fontinfo info;
  // The library keeps a pointer to the bytes instead of a copy, so the file has to be in its final
  // place, file_, by now.
  if (!stbtt_InitFont(&info, file_.data(), 0)) {
    why = "it is not a font the baker can read";
    return false;
  }
  // A little under 1024 wide, so the bitmap with the atlas's padding round it still fits
  // a 1024-wide atlas; cut below the last row of glyphs once packed.
  bw_ = 1016;
  bh_ = 1024;
  bitmap_.assign(static_cast<size_t>(bw_) * bh_, 0);
  stbtt_pack_context pc;
  if (!stbtt_PackBegin(&pc, bitmap_.data(), bw_, bh_, 0, 1, nullptr)) {
    why = "out of memory";
    return false;
  }
  int ascent, descent, gap;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  bool ok = true;
  int used = 0;
  for (int s = 0; s < 2 && ok; ++s) {
    // Small text is drawn near its baked size: oversampling keeps its edges smooth.
    stbtt_PackSetOversampling(&pc, s == 0 ? 2 : 1, s == 0 ? 2 : 1);
    std::vector<stbtt_packedchar> chars(kGlyphs);
    stbtt_pack_range ranges[2];
    // Runs 0, then 95, laying both ranges end to end in the order GlyphIndex expects.
    int at = 0;
    for (int r = 0; r < 2; ++r) {
      ranges[r] = {};
      ranges[r].font_size = kBaked[s];
      ranges[r].first_unicode_codepoint_in_range = kRanges[r][0];
      ranges[r].num_chars = kRanges[r][1];
      ranges[r].chardata_for_range = chars.data() + at;
      at += kRanges[r][1];
    }
    ok = stbtt_PackFontRanges(&pc, file_.data(), 0, ranges, 2) != 0;
    Size& sz = sizes_[s];
    sz.pixels = kBaked[s];
    // Font units to pixels: ascent 1500 and descent -500 at 30 pixels give 30 / 2000 = 0.015, so
    // an ascent of 22.5 and a descent of -7.5.
    const float scale = stbtt_ScaleForPixelHeight(&info, kBaked[s]);
    sz.ascent = static_cast<float>(ascent) * scale;
    sz.descent = static_cast<float>(descent) * scale;
    sz.lineGap = static_cast<float>(gap) * scale;
    sz.glyphs.resize(kGlyphs);
    for (int g = 0; g < kGlyphs; ++g) {
      const stbtt_packedchar& c = chars[static_cast<size_t>(g)];
      sz.glyphs[static_cast<size_t>(g)] = {c.xoff, c.yoff, c.xoff2, c.yoff2, c.xadvance,
                                           c.x0,   c.y0,   c.x1,    c.y1};
      // Keeps one row below the lowest glyph.
      used = std::max(used, static_cast<int>(c.y1) + 1);
    }
  }
  stbtt_PackEnd(&pc);
  bh_ = std::min(bh_, used);
  // Rows are bw_ bytes with no gaps, so dropping the tail leaves the packed coordinates valid.
  bitmap_.resize(static_cast<size_t>(bw_) * bh_);
  if (!ok) why = "its glyphs do not fit the bitmap";
  return ok;
}

const Font::Size& Font::SizeFor(float pixels) const {
  // The switch is at 37.5 pixels: 36 enlarges the small set by 1.2, 40 shrinks the large one.
  return pixels <= kBaked[0] * 1.25f ? sizes_[0] : sizes_[1];
}

const Font::Glyph* Font::Find(const Size& s, uint32_t cp) const {
  const int i = GlyphIndex(cp);
  if (i < 0 || static_cast<size_t>(i) >= s.glyphs.size()) return nullptr;
  return &s.glyphs[static_cast<size_t>(i)];
}

// Adds advances at the baked size and scales once at the end: two advances of 15 baked at 30
// measure 24 at 24 pixels. A character without a glyph counts as '?', a newline included, so split
// lines first.
float Font::Measure(std::string_view text, float pixels) const {
  const Size& s = SizeFor(pixels);
  if (s.pixels <= 0) return 0;
  float w = 0;
  for (size_t i = 0; i < text.size();) {
    const Glyph* g = Find(s, NextCodepoint(text, i));
    if (!g) g = Find(s, '?');
    if (g) w += g->advance;
  }
  return w * pixels / s.pixels;
}

std::vector<std::string> Font::Wrap(const std::string& text, float pixels, float width) const {
  std::vector<std::string> lines;
  size_t start = 0;
  // <= rather than <, so empty text gives one empty line and a closing newline adds one.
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
      // A line is broken only when it already holds something, so a word wider than `width` stays
      // whole on its own line.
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
