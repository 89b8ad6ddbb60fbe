/*
 * Turns a recorded run into one compact byte string and back again. Encode writes the fields in a
 * fixed order through Writer, and Decode reads them in that same order through Reader, so a change
 * on one side needs the matching change on the other and a new format version. The last eight
 * bytes are a checksum of all the rest, compared before the body is parsed. Reader remembers its
 * first failure and then yields zeros, which lets Decode run through long stretches of fields and
 * test for failure afterwards. ReadFile adds the file handling and leaves every judgement of the
 * content to Decode.
 */
#include "autopilot/replay_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>

namespace replay {
namespace {

constexpr char kMagic[4] = {'B', 'R', 'P', 'L'};
// Decode refuses longer lists and strings than these, so raising one makes files that earlier
// builds reject.
constexpr size_t kMaxNamed = 64;
constexpr size_t kMaxKey = 64;
constexpr size_t kMaxMessage = 256;
constexpr size_t kMaxSummary = 4096;

// The bytes are taken as unsigned char because a signed one of 0x80 or more would be sign-extended
// and flip the high bits of the hash. The multiplication is meant to wrap at 64 bits.
uint64_t Fnv1a(std::string_view s) {
  uint64_t h = 0xcbf29ce484222325ull;
  for (unsigned char c : s) h = (h ^ c) * 0x100000001b3ull;
  return h;
}

// Interleaves the signs so that small magnitudes stay small varints: 0, -1, 1, -2 become 0, 1, 2,
// 3. The right shift of a negative number gives all ones, which inverts the doubled value.
uint64_t ZigZag(int64_t v) {
  return (static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63);
}
// The low bit is the sign: 3 gives 1 ^ -1 = -2.
int64_t UnZigZag(uint64_t v) { return static_cast<int64_t>(v >> 1) ^ -static_cast<int64_t>(v & 1); }

class Writer {
 public:
  void U8(uint8_t v) { out.push_back(static_cast<char>(v)); }
  // Seven bits a byte, lowest first, with the top bit set while more follow: 300 becomes 0xAC
  // 0x02. Zero still takes one byte, which the count limits in Decode rely on.
  void Var(uint64_t v) {
    while (v >= 0x80) {
      U8(static_cast<uint8_t>(v | 0x80));
      v >>= 7;
    }
    U8(static_cast<uint8_t>(v));
  }
  void SVar(int64_t v) { Var(ZigZag(v)); }
  void Raw64(uint64_t v) {
    for (int i = 0; i < 8; ++i) U8(static_cast<uint8_t>(v >> (8 * i)));
  }
  // Stores the exact bits, so a value comes back identical. Shifting them out byte by byte keeps
  // the file little-endian on any host.
  void F32(float f) {
    uint32_t b;
    std::memcpy(&b, &f, 4);
    for (int i = 0; i < 4; ++i) U8(static_cast<uint8_t>(b >> (8 * i)));
  }
  void F64(double d) {
    uint64_t b;
    std::memcpy(&b, &d, 8);
    Raw64(b);
  }
  void Str(std::string_view s) {
    Var(s.size());
    out.append(s);
  }
  std::string out;
};

// Every read checks what is left; the first failure sticks and names the byte.
class Reader {
 public:
  explicit Reader(std::string_view s) : s_(s) {}
  bool ok() const { return why_.empty(); }
  const std::string& why() const { return why_; }
  size_t left() const { return s_.size() - at_; }
  // Later failures are often mere consequences of the first, so only the first is kept. The
  // position is where reading stands now: for a value out of range, that is just past it.
  void Fail(const std::string& what) {
    if (why_.empty()) why_ = what + " (byte " + std::to_string(at_) + ")";
  }
  uint8_t U8() {
    if (at_ >= s_.size()) {
      Fail("truncated");
      return 0;
    }
    return static_cast<uint8_t>(s_[at_++]);
  }
  // Ten bytes at most, with shifts 0 to 63; if the tenth still announces another, the number is
  // refused.
  uint64_t Var() {
    uint64_t v = 0;
    for (int shift = 0; shift < 64; shift += 7) {
      const uint8_t b = U8();
      if (!ok()) return 0;
      v |= static_cast<uint64_t>(b & 0x7f) << shift;
      if (!(b & 0x80)) return v;
    }
    Fail("a number runs past 64 bits");
    return 0;
  }
  // A whole number in [lo, hi], else the failure names `what`.
  uint64_t Count(uint64_t hi, const char* what) {
    const uint64_t v = Var();
    if (ok() && v > hi) Fail(std::string(what) + " out of range");
    return ok() ? v : 0;
  }
  // Gives 0 after a failure even where 0 lies outside [lo, hi], so the result means nothing until
  // ok() has been checked.
  int64_t SVar(int64_t lo, int64_t hi, const char* what) {
    const int64_t v = UnZigZag(Var());
    if (ok() && (v < lo || v > hi)) Fail(std::string(what) + " out of range");
    return ok() ? v : 0;
  }
  // Has no check of its own: past the end U8 supplies zeros and records the failure.
  uint64_t Raw64() {
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= static_cast<uint64_t>(U8()) << (8 * i);
    return v;
  }
  float F32(double lo, double hi, const char* what) {
    uint32_t b = 0;
    for (int i = 0; i < 4; ++i) b |= static_cast<uint32_t>(U8()) << (8 * i);
    float f;
    std::memcpy(&f, &b, 4);
    // The finite test comes with the range test so that no NaN or infinity from a file reaches the
    // clocks or positions.
    if (ok() && !(std::isfinite(f) && f >= lo && f <= hi))
      Fail(std::string(what) + " out of range");
    return ok() ? f : 0.f;
  }
  double F64(double lo, double hi, const char* what) {
    const uint64_t b = Raw64();
    double d;
    std::memcpy(&d, &b, 8);
    if (ok() && !(std::isfinite(d) && d >= lo && d <= hi))
      Fail(std::string(what) + " out of range");
    return ok() ? d : 0.0;
  }
  // The length is held against both the limit and the bytes left before anything is copied, so a
  // false length cannot cause a large allocation. With `printable`, only ASCII 0x20 to 0x7e
  // passes, which also keeps line breaks out.
  std::string Str(size_t most, const char* what, bool printable) {
    const uint64_t n = Count(most, what);
    if (!ok()) return {};
    if (n > left()) {
      Fail("truncated");
      return {};
    }
    std::string s(s_.substr(at_, n));
    at_ += n;
    if (printable)
      for (unsigned char c : s)
        if (c < 0x20 || c > 0x7e) {
          Fail(std::string(what) + " holds a character that is not printable");
          return {};
        }
    return s;
  }

 private:
  std::string_view s_;
  size_t at_ = 0;
  std::string why_;
};

// Each entry is its key, a type byte (0 float, 1 int) and the value; GetNamed depends on the same
// two numbers.
void PutNamed(Writer& w, const std::vector<Named>& v) {
  w.Var(v.size());
  for (const Named& n : v) {
    w.Str(n.key);
    if (auto* f = std::get_if<float>(&n.value)) {
      w.U8(0);
      w.F32(*f);
    } else {
      w.U8(1);
      w.SVar(std::get<int>(n.value));
    }
  }
}

// May leave v partly filled on failure; Decode then discards the whole Replay.
void GetNamed(Reader& r, std::vector<Named>& v, const char* what) {
  const uint64_t n = r.Count(kMaxNamed, what);
  for (uint64_t i = 0; i < n && r.ok(); ++i) {
    Named x;
    x.key = r.Str(kMaxKey, "a key", true);
    if (r.ok() && x.key.empty()) r.Fail("an empty key");
    const uint8_t type = r.U8();
    if (type == 0)
      x.value = r.F32(-1e30, 1e30, "a value");
    else if (type == 1)
      x.value = static_cast<int>(r.SVar(INT32_MIN, INT32_MAX, "a value"));
    else
      r.Fail("a value of unknown type");
    if (r.ok()) v.push_back(std::move(x));
  }
}

// The limit matches the range Decode accepts for whole positions. NaN fails the first comparison,
// infinity the second.
bool Integral(float v) { return v == std::floor(v) && std::fabs(v) <= 1e6f; }

}  // namespace

// 60 frames of 32 ticks make 60 * 32 / 1920 = 1 second.
double Replay::Seconds() const {
  if (ticks.empty()) return fixedDt * frames;
  double s = 0;
  for (uint32_t t : ticks) s += t * kTickSeconds;
  return s;
}

std::string Encode(const Replay& r) {
  Writer w;
  w.out.append(kMagic, 4);
  w.U8(kFormatVersion);
  w.Var(r.seed);
  // Fixed width, because a varint of a word with its top bit set would take ten bytes instead of
  // eight.
  for (uint64_t s : r.rng) w.Raw64(s);
  w.Var(static_cast<uint64_t>(r.scene));
  w.U8(r.builtBeforeFirstFrame ? 1 : 0);
  w.F32(r.screenW);
  w.F32(r.screenH);
  const eng::Time& t = r.clocks.time;
  for (float f : {t.deltaTime, t.smoothDeltaTime, t.unscaledDeltaTime, t.timeScale,
                  t.fixedDeltaTime, t.maximumDeltaTime, r.clocks.accumulator})
    w.F32(f);
  w.F64(t.time);
  w.F64(t.unscaledTime);
  w.Var(t.frameCount);
  // A negative count would turn into a huge unsigned number, which Decode refuses.
  w.Var(static_cast<uint64_t>(std::max(0, t.fixedStepsThisFrame)));
  // One bit per key, bit i for keys[i]. The 1ull matters for indexes above 30.
  uint64_t keys = 0;
  for (size_t i = 0; i < r.held.keys.size(); ++i)
    if (r.held.keys[i]) keys |= 1ull << i;
  w.Var(keys);
  w.U8(r.held.pointerPressed ? 1 : 0);
  w.F32(r.held.pointerPos.x);
  w.F32(r.held.pointerPos.y);
  PutNamed(w, r.saved);
  PutNamed(w, r.counters);
  // Bit 0 announces a start distance and bit 1 the lives; an absent value takes no space.
  w.U8(static_cast<uint8_t>((r.startDistance ? 1 : 0) | (r.lives ? 2 : 0)));
  if (r.startDistance) w.F64(*r.startDistance);
  if (r.lives) w.SVar(*r.lives);
  w.U8(r.adStatus);

  w.Var(r.frames);
  w.U8(r.ticks.empty() ? 0 : 1);
  if (r.ticks.empty()) {
    w.F64(r.fixedDt);
  } else {
    // A nibble a frame: the change in ticks from the frame before, -7 to 7, or 8 for a
    // frame whose ticks are the next of the whole numbers listed first.
    std::vector<uint32_t> whole;
    // Two frames a byte, the even index in the low half, rounded up for an odd count. Decode works
    // out this length from `frames`, so `ticks` must hold exactly that many entries.
    std::string nibbles((r.ticks.size() + 1) / 2, '\0');
    // Starting from 0 makes a usual first frame a whole number. Ticks 32, 33, 31 give the nibbles
    // 8, 1, 14, stored as the bytes 0x18 0x0E, with 32 in the whole list.
    uint32_t prev = 0;
    for (size_t i = 0; i < r.ticks.size(); ++i) {
      const int64_t d = static_cast<int64_t>(r.ticks[i]) - prev;
      uint8_t n = 8;
      // Masking maps -7..-1 to 9..15 and leaves 0..7 alone, so 8 stays free as the escape.
      if (d >= -7 && d <= 7)
        n = static_cast<uint8_t>(d & 15);
      else
        whole.push_back(r.ticks[i]);
      nibbles[i / 2] = static_cast<char>(nibbles[i / 2] | (n << (4 * (i & 1))));
      prev = r.ticks[i];
    }
    w.Var(whole.size());
    for (uint32_t t : whole) w.Var(t);
    w.Str(nibbles);
  }

  w.Var(r.input.size());
  uint32_t last = 0;
  for (const InputEvent& ie : r.input) {
    // Events must be sorted by frame, since an earlier one would wrap the unsigned difference.
    // Several in the same frame are stored with a difference of 0.
    w.Var(ie.frame - last);
    last = ie.frame;
    const eng::Input::Event& e = ie.e;
    const bool whole = e.hasPos && Integral(e.pos.x) && Integral(e.pos.y);
    // The low three bits hold the type, 8 says a position follows, 16 that it is in whole numbers.
    w.U8(static_cast<uint8_t>(e.type | (e.hasPos ? 8 : 0) | (whole ? 16 : 0)));
    if (e.type == eng::Input::Event::KeyDown || e.type == eng::Input::Event::KeyUp)
      w.U8(static_cast<uint8_t>(e.key));
    // Whole coordinates up to a million take at most three bytes each instead of four: 270 becomes
    // 540 after zigzag and fits in two.
    if (whole) {
      w.SVar(static_cast<int64_t>(e.pos.x));
      w.SVar(static_cast<int64_t>(e.pos.y));
    } else if (e.hasPos) {
      w.F32(e.pos.x);
      w.F32(e.pos.y);
    }
  }
  w.Var(r.ads.size());
  // Reports count their frames from 0 again, independently of the input.
  last = 0;
  for (const AdReport& a : r.ads) {
    w.Var(a.frame - last);
    last = a.frame;
    w.U8(a.kind);
    // Cut to the length Decode accepts, so that a long message does not make the whole file
    // unreadable.
    w.Str(a.message.substr(0, kMaxMessage));
  }
  w.Var(r.checkEvery);
  w.Str(std::string_view(reinterpret_cast<const char*>(r.checks.data()), r.checks.size()));
  w.Str(r.summary);
  // Must stay the last write: the sum covers all bytes so far, and Decode looks for it in the
  // final eight.
  w.Raw64(Fnv1a(w.out));
  return w.out;
}

std::string Resealed(std::string_view bytes) {
  std::string out(bytes);
  if (out.size() < 8) return out;
  const uint64_t sum = Fnv1a(std::string_view(out).substr(0, out.size() - 8));
  for (int i = 0; i < 8; ++i) out[out.size() - 8 + i] = static_cast<char>(sum >> (8 * i));
  return out;
}

// `out` is reset first and again if the body fails, so a caller gets either a complete Replay or a
// default one. `why` is written only on failure.
bool Decode(std::string_view bytes, Replay& out, std::string& why) {
  out = Replay{};
  if (bytes.size() > kMaxFileBytes) {
    why = "larger than " + std::to_string(kMaxFileBytes >> 10) + " KiB";
    return false;
  }
  if (bytes.size() < 4 || std::memcmp(bytes.data(), kMagic, 4) != 0) {
    why = "not a replay file";
    return false;
  }
  // Magic, version and checksum are the least there can be. This also keeps bytes[4] in bounds and
  // the subtraction of 8 below from wrapping.
  if (bytes.size() < 4 + 1 + 8) {
    why = "truncated";
    return false;
  }
  // Tested before the checksum, so that a file of another format is reported as such.
  if (static_cast<uint8_t>(bytes[4]) != kFormatVersion) {
    why = "replay format " + std::to_string(static_cast<uint8_t>(bytes[4])) +
          ", this game plays format " + std::to_string(kFormatVersion);
    return false;
  }
  const std::string_view body = bytes.substr(0, bytes.size() - 8);
  uint64_t sum = 0;
  for (int i = 0; i < 8; ++i)
    sum |= static_cast<uint64_t>(static_cast<uint8_t>(bytes[body.size() + i])) << (8 * i);
  if (sum != Fnv1a(body)) {
    why = "damaged or truncated (its checksum does not match)";
    return false;
  }

  // Skips magic and version, so the positions in its messages count from there: byte 35 in a
  // message is byte 40 of the file.
  Reader r(body.substr(5));
  Replay& p = out;
  p.seed = r.Var();
  for (auto& s : p.rng) s = r.Raw64();
  p.scene = static_cast<int>(r.Count(63, "the scene"));
  p.builtBeforeFirstFrame = r.Count(1, "the way the scene was built") != 0;
  p.screenW = r.F32(1, 16384, "the screen width");
  p.screenH = r.F32(1, 16384, "the screen height");
  eng::Time& t = p.clocks.time;
  t.deltaTime = r.F32(0, 100, "the frame time");
  t.smoothDeltaTime = r.F32(0, 100, "the smoothed frame time");
  t.unscaledDeltaTime = r.F32(0, 100, "the real frame time");
  t.timeScale = r.F32(0, 100, "the time scale");
  // A tiny physics step would make one frame take for ever.
  t.fixedDeltaTime = r.F32(0.001, 1, "the physics step");
  t.maximumDeltaTime = r.F32(0.001, 10, "the longest frame");
  p.clocks.accumulator = r.F32(0, 10, "the physics step's leftover");
  t.time = r.F64(0, 1e9, "the clock");
  t.unscaledTime = r.F64(0, 1e9, "the real clock");
  t.frameCount = r.Count(uint64_t{1} << 40, "the frame count");
  t.fixedStepsThisFrame = static_cast<int>(r.Count(1 << 20, "the physics steps"));
  const uint64_t keys = r.Count((1ull << static_cast<int>(eng::Key::Count)) - 1, "the keys held");
  for (size_t i = 0; i < p.held.keys.size(); ++i) p.held.keys[i] = (keys >> i) & 1;
  p.held.pointerPressed = r.Count(1, "the pointer's press") != 0;
  p.held.pointerPos.x = r.F32(-1e6, 1e6, "the pointer");
  p.held.pointerPos.y = r.F32(-1e6, 1e6, "the pointer");
  GetNamed(r, p.saved, "the saved values");
  GetNamed(r, p.counters, "the run counters");
  const uint64_t aids = r.Count(3, "the testing aids");
  if (aids & 1) p.startDistance = r.F64(0, 1e7, "the start distance");
  if (aids & 2) p.lives = static_cast<int>(r.SVar(-1000000, 1000000, "the lives"));
  p.adStatus = static_cast<uint8_t>(r.Count(4, "the advertisement's status"));

  p.frames = static_cast<uint32_t>(r.Count(kMaxFrames, "the frame count"));
  const uint64_t free = r.Count(1, "the kind of frame times");
  if (!free) {
    p.fixedDt = r.F64(1e-4, 1, "the frame time");
  } else {
    // Each whole number belongs to one frame and takes at least one byte, so either figure caps
    // the count.
    const uint64_t nWhole = r.Count(std::min<uint64_t>(p.frames, r.left()), "the frame times");
    std::vector<uint32_t> whole;
    for (uint64_t i = 0; i < nWhole && r.ok(); ++i) {
      const uint64_t t = r.Count(kMaxTicks, "a frame time");
      if (r.ok() && t == 0) r.Fail("a frame time out of range");
      whole.push_back(static_cast<uint32_t>(t));
    }
    const std::string nibbles =
        r.Str((static_cast<uint64_t>(p.frames) + 1) / 2, "the frame times", false);
    // Str only enforces the upper limit; the exact size is what keeps nibbles[i / 2] in bounds
    // below.
    if (r.ok() && nibbles.size() != (static_cast<uint64_t>(p.frames) + 1) / 2)
      r.Fail("the frame times do not cover the frames");
    size_t next = 0;
    uint32_t prev = 0;
    for (uint32_t i = 0; i < p.frames && r.ok(); ++i) {
      const uint8_t n = (static_cast<uint8_t>(nibbles[i / 2]) >> (4 * (i & 1))) & 15;
      if (n == 8) {
        if (next >= whole.size()) {
          r.Fail("the frame times run out");
          break;
        }
        prev = whole[next++];
      } else {
        // Undoes the masking: 14 means 14 - 16 = -2, so after 32 ticks comes a frame of 30.
        const int64_t t = static_cast<int64_t>(prev) + (n < 8 ? n : n - 16);
        if (t < 1 || t > kMaxTicks) {
          r.Fail("a frame time out of range");
          break;
        }
        prev = static_cast<uint32_t>(t);
      }
      p.ticks.push_back(prev);
    }
    // Every listed number must have been used by an 8, and with an odd frame count the spare upper
    // half of the last byte must be zero.
    if (r.ok() && next != whole.size()) r.Fail("frame times left over");
    if (r.ok() && p.frames % 2 == 1 && (static_cast<uint8_t>(nibbles.back()) >> 4) != 0)
      r.Fail("bits after the last frame time");
  }

  // Each event takes two bytes at least: a count beyond that is a lie.
  const uint64_t nInput = r.Count(r.left() / 2, "the input count");
  uint32_t frame = 0;
  for (uint64_t i = 0; i < nInput && r.ok(); ++i) {
    // Limiting each step to the frames remaining keeps `frame` at or below p.frames, so the
    // subtraction never wraps.
    frame += static_cast<uint32_t>(r.Count(p.frames - frame, "an input's frame"));
    InputEvent ie;
    ie.frame = frame;
    const uint8_t b = r.U8();
    const uint8_t type = b & 7;
    if (!r.ok()) break;
    // Frames count from 1, so an event at 0 is refused, as are unknown types and any bit above the
    // five in use.
    if (frame == 0 || type > eng::Input::Event::FocusLost || (b & ~31)) {
      r.Fail("an input event of unknown kind");
      break;
    }
    ie.e.type = static_cast<eng::Input::Event::Type>(type);
    ie.e.hasPos = b & 8;
    ie.e.key = eng::Key::Other;
    if (type == eng::Input::Event::KeyDown || type == eng::Input::Event::KeyUp)
      ie.e.key =
          static_cast<eng::Key>(r.Count(static_cast<uint64_t>(eng::Key::Count) - 1, "a key"));
    if (b & 16) {
      // The whole-number flag only makes sense together with the position flag.
      if (!ie.e.hasPos) r.Fail("an input event of unknown kind");
      ie.e.pos.x = static_cast<float>(r.SVar(-1000000, 1000000, "a pointer position"));
      ie.e.pos.y = static_cast<float>(r.SVar(-1000000, 1000000, "a pointer position"));
    } else if (ie.e.hasPos) {
      ie.e.pos.x = r.F32(-1e6, 1e6, "a pointer position");
      ie.e.pos.y = r.F32(-1e6, 1e6, "a pointer position");
    }
    if (r.ok()) p.input.push_back(ie);
  }
  // A report takes at least three bytes: frame step, kind and message length.
  const uint64_t nAds = r.Count(r.left() / 3, "the advertisement reports");
  frame = 0;
  for (uint64_t i = 0; i < nAds && r.ok(); ++i) {
    AdReport a;
    frame += static_cast<uint32_t>(r.Count(p.frames - frame, "a report's frame"));
    a.frame = frame;
    a.kind = static_cast<uint8_t>(r.Count(AdReport::kInitialized, "a report's kind"));
    a.message = r.Str(kMaxMessage, "a report's message", true);
    if (r.ok() && frame == 0) r.Fail("a report before the first frame");
    if (r.ok()) p.ads.push_back(std::move(a));
  }
  p.checkEvery = static_cast<uint32_t>(r.Count(kMaxFrames, "the check interval"));
  if (r.ok() && p.checkEvery == 0) r.Fail("the check interval out of range");
  const std::string checks = r.Str(kMaxFileBytes, "the state checks", false);
  // 600 frames checked every 60 allow at most 10 checks. The ok() test comes first because it also
  // rules out dividing by a zero interval.
  if (r.ok() && checks.size() > p.frames / p.checkEvery) r.Fail("more state checks than frames");
  p.checks.assign(checks.begin(), checks.end());
  p.summary = r.Str(kMaxSummary, "the summary", true);
  if (r.ok()) {
    // With exceptions turned off, bad JSON gives a discarded value, which is not an object and so
    // fails the next test.
    auto j = nlohmann::json::parse(p.summary, nullptr, false);
    if (!j.is_object()) r.Fail("the summary is not a JSON object");
  }
  if (r.ok() && r.left() != 0) r.Fail("bytes after the end");
  if (r.ok() && p.frames == 0) r.Fail("no frames");
  if (!r.ok()) {
    why = r.why();
    out = Replay{};
    return false;
  }
  return true;
}

bool ReadFile(const std::string& path, Replay& out, std::string& why) {
  // Without O_NONBLOCK, opening a named pipe would wait for a writer; this way the open returns
  // and the file-type test turns it away.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    why = "cannot read '" + path + "' (" + std::strerror(errno) + ")";
    return false;
  }
  struct stat st;
  // Asks about the open descriptor, not the path, so the answer holds for the very file that is
  // read.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    why = "'" + path + "' is not a regular file";
    return false;
  }
  if (static_cast<uint64_t>(st.st_size) > kMaxFileBytes) {
    ::close(fd);
    why = "'" + path + "' is larger than " + std::to_string(kMaxFileBytes >> 10) + " KiB";
    return false;
  }
  std::string bytes;
  char buf[1 << 15];
  while (true) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    // A signal interrupted the read before any data came; try again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // The message is built before close, which could change errno.
      why = "cannot read '" + path + "' (" + std::strerror(errno) + ")";
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    bytes.append(buf, static_cast<size_t>(n));
    // Leaves at most one buffer more than the limit in memory; Decode then rejects it by size.
    if (bytes.size() > kMaxFileBytes) break;  // grew while we read
  }
  ::close(fd);
  if (!Decode(bytes, out, why)) {
    why = "'" + path + "': " + why;
    return false;
  }
  return true;
}

}  // namespace replay
