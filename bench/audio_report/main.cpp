// Reads a recording of the game's sound output (SDL's disk audio driver: raw 32-bit
// float, interleaved) with the game's log at debug level, and says what is in it: every
// clip the mixer started, found in the recording by its own samples (the game's sounds
// are made in code, so the exact clip is at hand), the level it was heard at, the music
// pieces' lengths and the samples that reached full scale.
//
//   barong_audio_report RECORDING LOG [--rate 44100] [--channels 2] [--trim-db -6]
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "content/art/library.h"
#include "engine/audio/loudness.h"

namespace {

struct Event {
  std::string clip, group;
  size_t frame = 0;
  float volume = 1;
};

float Db(double x) { return x > 1e-9 ? static_cast<float>(20.0 * std::log10(x)) : -180.f; }

// The clip's samples at the recording's rate, mono.
std::vector<float> Reference(const eng::AudioClip& c, int rate) {
  std::vector<float> out;
  if (c.sampleRate <= 0 || c.samples.empty()) return out;
  const double step = static_cast<double>(c.sampleRate) / rate;
  for (double p = 0; p + 1 < static_cast<double>(c.samples.size()); p += step) {
    const size_t i = static_cast<size_t>(p);
    const float f = static_cast<float>(p - static_cast<double>(i));
    out.push_back(c.samples[i] + (c.samples[i + 1] - c.samples[i]) * f);
  }
  return out;
}

struct Match {
  double gain = 0, correlation = 0;
  long lag = 0;
};

// The clip's least-squares gain in the recording near `at`, over its first `len`
// samples, at the lag (within a device buffer either way) where it correlates best.
Match Find(const std::vector<float>& rec, const std::vector<float>& ref, size_t at) {
  const size_t len = std::min<size_t>(ref.size(), 44100 / 2);
  double rr = 0;
  for (size_t i = 0; i < len; ++i) rr += static_cast<double>(ref[i]) * ref[i];
  Match best;
  if (rr <= 0) return best;
  for (long lag = -2048; lag <= 2048; lag += 4) {
    const long s = static_cast<long>(at) + lag;
    if (s < 0 || static_cast<size_t>(s) + len > rec.size()) continue;
    double xr = 0, xx = 0;
    for (size_t i = 0; i < len; ++i) {
      const double x = rec[static_cast<size_t>(s) + i];
      xr += x * ref[i];
      xx += x * x;
    }
    const double c = xx > 0 ? xr / std::sqrt(xx * rr) : 0;
    if (c > best.correlation) best = {xr / rr, c, lag};
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s RECORDING LOG [--rate HZ] [--channels N]\n", argv[0]);
    return 2;
  }
  int rate = 44100, channels = 2;
  double trimDb = -6;  // the master bus's headroom, as the game sets it
  for (int i = 3; i + 1 < argc; i += 2) {
    const std::string a = argv[i];
    if (a == "--rate")
      rate = std::atoi(argv[i + 1]);
    else if (a == "--channels")
      channels = std::atoi(argv[i + 1]);
    else if (a == "--trim-db")
      trimDb = std::atof(argv[i + 1]);
  }
  if (rate <= 0 || channels <= 0) {
    std::fprintf(stderr, "%s: --rate and --channels must be positive\n", argv[0]);
    return 2;
  }
  std::ifstream f(argv[1], std::ios::binary);
  if (!f) {
    std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[1]);
    return 2;
  }
  const std::vector<char> bytes((std::istreambuf_iterator<char>(f)), {});
  std::vector<float> raw(bytes.size() / sizeof(float));
  std::copy_n(bytes.data(), raw.size() * sizeof(float), reinterpret_cast<char*>(raw.data()));
  std::vector<float> rec(raw.size() / static_cast<size_t>(channels));
  size_t full = 0;
  double peak = 0;
  for (size_t i = 0; i < rec.size(); ++i) {
    rec[i] = raw[i * static_cast<size_t>(channels)];
    for (int c = 0; c < channels; ++c) {
      const float x = std::fabs(raw[i * static_cast<size_t>(channels) + static_cast<size_t>(c)]);
      full += x >= 1.f;
      peak = std::max(peak, static_cast<double>(x));
    }
  }

  std::ifstream log(argv[2]);
  if (!log) {
    std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[2]);
    return 2;
  }
  const std::regex line(R"(audio: '([^']+)' starts at frame (\d+) in (\S+) at ([0-9.eE+-]+))");
  std::vector<Event> events;
  for (std::string l; std::getline(log, l);) {
    std::smatch m;
    if (std::regex_search(l, m, line))
      events.push_back({m[1], m[3], std::stoull(m[2]), std::stof(m[4])});
  }

  std::printf(
      "recording: %.1f s at %d Hz, %d channels; peak %.1f dBFS; %zu samples at full "
      "scale (clipped)\n",
      static_cast<double>(rec.size()) / rate, rate, channels, Db(peak), full);
  std::printf("integrated loudness %.1f LUFS\n\n", eng::loudness::Integrated(rec, rate));

  // Music: each piece's length, and how long it sounded in the recording.
  std::printf("%-12s %8s %7s %10s\n", "music", "length", "phrases", "first at");
  std::map<std::string, size_t> firstMusic;
  for (const Event& e : events)
    if (e.group == "Music" && !firstMusic.count(e.clip)) firstMusic[e.clip] = e.frame;
  for (const auto& [name, at] : firstMusic) {
    eng::ClipRef piece = content::sounds::GetClip(name);
    piece->Wait();
    std::printf("%-12s %7.1fs %7zu %9.1fs\n", name.c_str(), piece->length(), piece->parts.size(),
                static_cast<double>(at) / rate);
  }

  // Effects: found where the log says they started, and heard at what level.
  struct Tally {
    int started = 0, found = 0;
    std::vector<float> level, corr, off;
  };
  const double trim = std::pow(10.0, trimDb / 20.0);
  std::map<std::string, Tally> tally;
  std::map<std::string, std::vector<float>> refs;
  for (const Event& e : events) {
    if (e.group == "Music") continue;
    auto& t = tally[e.clip];
    ++t.started;
    if (!refs.count(e.clip)) refs[e.clip] = Reference(*content::sounds::BuildClip(e.clip), rate);
    const std::vector<float>& ref = refs[e.clip];
    if (ref.empty() || e.frame >= rec.size()) continue;
    const Match m = Find(rec, ref, e.frame);
    double refPeak = 0;
    for (float x : ref) refPeak = std::max(refPeak, static_cast<double>(std::fabs(x)));
    // Found: its own samples are in the recording there at about the level it was
    // started at (the master's trim on top), not a chance likeness in the music.
    const double expected = static_cast<double>(e.volume) * trim;
    const float off = Db(m.gain) - Db(expected);
    t.off.push_back(off);
    if (m.correlation >= 0.1 && std::fabs(off) <= 6.f) {
      ++t.found;
      t.level.push_back(Db(m.gain * refPeak));
      t.corr.push_back(static_cast<float>(m.correlation));
    }
  }
  std::printf("\n%-11s %7s %5s %14s %11s %10s\n", "effect", "started", "found", "peak (median)",
              "correlation", "vs started");
  for (auto& [name, t] : tally) {
    auto median = [](std::vector<float> v) {
      if (v.empty()) return -180.f;
      std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
      return v[v.size() / 2];
    };
    std::printf("%-11s %7d %5d %9.1f dBFS %11.2f %7.1f dB\n", name.c_str(), t.started, t.found,
                median(t.level), median(t.corr), median(t.off));
  }
  return full == 0 ? 0 : 1;
}
