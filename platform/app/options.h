#pragma once
// The command line of both programs, declared once. Every option either program takes
// is a field here and one line in DeclareOptions (options.cpp); the parser, the help
// text and the error messages follow from that line.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/log.h"

namespace app {

// Which program accepts an option. kWeb is the browser page, whose address's query is
// its command line.
enum Program : unsigned {
  kSim = 1,
  kWindow = 2,
  kWeb = 4,
  kBoth = kSim | kWindow,
  kAll = kBoth | kWeb
};
const char* ProgramName(Program p);

struct PrefAssignment {
  std::string key;
  std::variant<float, int> value;
};

struct Size {
  int width = 540, height = 960;
};

struct Options {
  // Both programs.
  std::optional<int> scene;
  std::string prefsDir;
  std::vector<PrefAssignment> prefs;
  std::optional<uint64_t> seed;  // none given: see RunSeed
  std::optional<double> dt;
  std::optional<long long> frames;
  std::string inputFile;
  // A replay to play (the simulator checks it; the window shows it with its badge).
  std::string replayFile;
  std::optional<eng::LogLevel> logLevel;
  // Testing aids: start a gameplay scene far down the road, or with more lives.
  std::optional<double> startDistance;
  std::optional<int> lives;
  // The simulator.
  std::optional<double> seconds;
  bool autoplay = false;
  std::string traceFile, logFile, dumpFile;
  long long traceEvery = 1;
  // The simulated ad network (testing aids).
  std::optional<double> adFill, adLatency, adLength, adSkipAt;
  bool adFailShow = false, adThrow = false;
  // The window.
  bool fullscreen = false, checkGl = false, mute = false, noUi = false, noWorld = false;
  bool listScenes = false;
  bool showFps = false;
  Size size;
  // Testing aid: the screen's top this many pixels covered, as under a phone's notch.
  double safeTop = 0;
  std::string screenshot;
  long long atFrame = 0, benchFrames = 0;
};

// The longest run either program agrees to: 46 hours at 60 frames a second. It keeps
// every frame number, and every script time turned into one, far from overflow.
constexpr long long kMaxFrames = 10'000'000;

enum class ParseResult { Run, Help, Bad };
// On Help, `error` is the help text (also on standard output, but for the page); on
// Bad, the one-line message (without the program's name: PrintError adds it).
ParseResult ParseOptions(Program p, int argc, const char* const* argv, Options& out,
                         std::string& error);

// The run's seed: --seed when given; otherwise the simulator's fixed 1, so a run there is a
// function of its arguments, and a fresh one from the system's entropy for the window and
// the page, so every launch plays another street.
uint64_t RunSeed(Program p, const Options& o);

// Strict numbers: digits with an optional leading minus (and, for decimals, a point and an
// exponent), nothing before or after. No '+', spaces, hex or "inf".
bool ParseInt(const std::string& s, long long& out);
bool ParseUnsigned(const std::string& s, uint64_t& out);
bool ParseDouble(const std::string& s, double& out);
// KEY=VALUE: "6" or "6.0" a float, "1i" an integer; the key valid UTF-8 text.
bool ParsePrefAssignment(const std::string& text, PrefAssignment& out, std::string& error);

// "PROG: message" on standard error, as one line of bounded length with control bytes
// and broken UTF-8 shown as \xNN, so hostile input never reaches the terminal raw.
void PrintError(Program p, const std::string& message);

}  // namespace app
