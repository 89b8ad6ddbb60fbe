/*
 * Turns the argument list into an Options value, or into a message or help text for the caller.
 * ParseOptions has a Declarer register the options that belong to the given program, and CLI11
 * then calls back into the Convert overloads, which check one value each and write it into its
 * field. Bad values travel as a BadOption exception, and rules that involve several options run
 * only after the whole line is parsed, because options may come in any order. The strict number
 * parsers at the end serve these callbacks and the preference syntax alike.
 */
#include "platform/app/options.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <type_traits>

#include "engine/core/text.h"

namespace app {

// The window and the page share one name; it heads both the help text and the error lines.
const char* ProgramName(Program p) { return p == kSim ? "barong-sim" : "barong"; }

namespace {

// Thrown from an option's callback; CLI11 passes it through to ParseOptions.
struct BadOption {
  // The finished sentence, option name included; ParseOptions hands it on unchanged.
  std::string message;
};

// from_chars stops at the first character that does not fit and still reports success, so the end
// pointer is compared too: "12x" gives 12 with the pointer at the x, and is refused. A number too
// large for T is refused through the error code. On false, out may already hold the partial
// number, so callers pass a local.
template <class T>
bool FromChars(const std::string& s, T& out) {
  if (s.empty()) return false;
  const char* end = s.data() + s.size();
  auto [ptr, ec] = std::from_chars(s.data(), end, out);
  return ec == std::errc() && ptr == end;
}

// The range one numeric option accepts. The top is always included; the bottom is too unless
// `above` is set, as for a frame time, which may be tiny but not 0.
template <class T>
struct Limits {
  T lo, hi;
  bool above = false;  // lo itself is not allowed
};

// Words the range to follow "is not a number" or "is not a whole number" in Convert's message.
// Limits {0, 1, true} read "above 0 and at most 1", {1, 9999} reads "from 1 to 9999", and an open
// range from 0 reads "(0 or more)". A 32-bit maximum is still spelled out, since a user could
// plausibly type something beyond it.
template <class T>
std::string RangeText(const Limits<T>& l) {
  auto str = [](T v) {
    // to_string would print a double with six decimals, 0.000000 for a very small limit; %g keeps
    // it short and readable.
    if constexpr (std::is_floating_point_v<T>) {
      char buf[32];
      std::snprintf(buf, sizeof buf, "%g", v);
      return std::string(buf);
    } else {
      return std::to_string(v);
    }
  };
  // "0 or more" only where the top is too big to matter.
  const bool open = l.hi == std::numeric_limits<T>::max() && sizeof(T) >= 8;
  if (l.above)
    return open ? "above " + str(l.lo) : "above " + str(l.lo) + " and at most " + str(l.hi);
  return open ? "(" + str(l.lo) + " or more)" : "from " + str(l.lo) + " to " + str(l.hi);
}

// The default range of a numeric option: 0 up to the largest value the type holds, so negative
// numbers are refused unless a declaration gives other limits.
template <class T>
Limits<T> Natural() {
  return {0, std::numeric_limits<T>::max()};
}

// One option's value into its field; the field's type picks the parser.
template <class T>
void Convert(const std::string& name, const std::string& v, T& out, const Limits<T>& l) {
  // Parsed into a local, so the field keeps its old value when the check fails.
  T n{};
  bool ok;
  if constexpr (std::is_floating_point_v<T>)
    ok = ParseDouble(v, n);
  else if constexpr (std::is_unsigned_v<T>)
    ok = ParseUnsigned(v, n);
  else {
    // Signed types are read as 64 bits first and compared with T's own range, so 3000000000 for an
    // int is refused instead of wrapping round. The cast below may then yield nonsense, but `ok`
    // is already false by that point.
    long long w = 0;
    ok = ParseInt(v, w) && w >= std::numeric_limits<T>::min() && w <= std::numeric_limits<T>::max();
    n = static_cast<T>(w);
  }
  // The lower bound is strict or inclusive depending on `above`; the upper one is inclusive. With
  // {0, 1, true}, 0 fails and 1 passes.
  ok = ok && (l.above ? n > l.lo : n >= l.lo) && n <= l.hi;
  if (!ok)
    throw BadOption{name + ": '" + v + "' is not a " +
                    (std::is_floating_point_v<T> ? "number " : "whole number ") + RangeText(l)};
  out = n;
}

void Convert(const std::string&, const std::string& v, std::string& out) { out = v; }

void Convert(const std::string& name, const std::string& v, eng::LogLevel& out) {
  if (!eng::ParseLogLevel(v, out))
    throw BadOption{name + ": '" + v + "' is not one of error, warning, info, debug"};
}

// Splits at the first 'x', and both halves must be complete numbers. "540x960" gives 540 and 960,
// while "540x960x2" fails because its second half is "960x2". The sides are compared as 64-bit
// values, so the casts to int cannot lose anything.
void Convert(const std::string& name, const std::string& v, Size& out) {
  const auto x = v.find('x');
  long long w = 0, h = 0;
  if (x == std::string::npos || !ParseInt(v.substr(0, x), w) || !ParseInt(v.substr(x + 1), h) ||
      w < 64 || h < 64 || w > 8192 || h > 8192)
    throw BadOption{name + ": '" + v + "' is not WxH with each side from 64 to 8192, e.g. 540x960"};
  out = {static_cast<int>(w), static_cast<int>(h)};
}

// Appends instead of replacing, so repeated --pref options pile up in the order given. The
// parser's message already names the option, so it is passed on as it is.
void Convert(const std::string&, const std::string& v, std::vector<PrefAssignment>& out) {
  PrefAssignment p;
  std::string err;
  if (!ParsePrefAssignment(v, p, err)) throw BadOption{err};
  out.push_back(p);
}

// Whether an option may be given several times follows from its field's type. Only the list of
// preferences may, since its Convert appends; for other types a second value would silently
// replace the first.
template <class T>
constexpr bool kRepeatable = false;
template <>
constexpr bool kRepeatable<std::vector<PrefAssignment>> = true;

// Binds option names to fields for one program. The callbacks it registers hold references to
// those fields and run later, inside cli.parse, so the Options object must stay where it is until
// parsing ends.
class Declarer {
 public:
  Declarer(CLI::App& cli, Program p) : cli_(cli), program_(p) {}

  // A number, "0 or more" unless limits say otherwise.
  template <class T>
  void Add(Program who, const char* name, T& field, const char* value, const char* help,
           Limits<T> limits = Natural<T>()) {
    Register(who, name, value, help, false,
             [name, &field, limits](const std::string& v) { Convert(name, v, field, limits); });
  }
  // For a field that must tell "not given" from any value: it stays empty unless the option
  // appears with a good value. That is how --seed 0 differs from no --seed at all. The value is
  // converted in a local first, so a bad one leaves the field empty.
  template <class T>
  void Add(Program who, const char* name, std::optional<T>& field, const char* value,
           const char* help, Limits<T> limits = Natural<T>()) {
    Register(who, name, value, help, false, [name, &field, limits](const std::string& v) {
      T n{};
      Convert(name, v, n, limits);
      field = n;
    });
  }
  // Anything else that takes one value: text, a level, a size, preferences.
  template <class T>
  void Text(Program who, const char* name, T& field, const char* value, const char* help) {
    Register(who, name, value, help, kRepeatable<T>,
             [name, &field](const std::string& v) { Convert(name, v, field); });
  }
  // The same for an optional text-like field. It is never repeatable, whatever T is.
  template <class T>
  void Text(Program who, const char* name, std::optional<T>& field, const char* value,
            const char* help) {
    Register(who, name, value, help, false, [name, &field](const std::string& v) {
      T n{};
      Convert(name, v, n);
      field = n;
    });
  }
  // A flag takes no value, so it goes straight to CLI11 and skips Register's checks for duplicates
  // and empty values.
  void Flag(Program who, const char* name, bool& field, const char* help) {
    if (who & program_) cli_.add_flag(name, field, help);
  }

 private:
  // The one place where a valued option reaches CLI11. `set` converts a single string; the wrapper
  // around it looks after the number of values, so the Convert overloads need not.
  template <class F>
  void Register(Program who, const char* name, const char* value, const char* help, bool repeatable,
                F set) {
    // An option of another program is not declared at all. It is therefore absent from --help, and
    // using it ends as an unknown option.
    if (!(who & program_)) return;
    const std::string n = name;
    CLI::callback_t cb = [n, repeatable, set](const CLI::results_t& r) {
      if (r.size() > 1 && !repeatable) throw BadOption{n + " is given more than once"};
      for (const std::string& v : r) {
        // An empty value is what CLI11 leaves when the next word is another option.
        if (v.empty()) throw BadOption{n + " needs a value"};
        set(v);
      }
      return true;
    };
    // Zero values are allowed and repeats are all collected so that both cases reach the callback
    // above, which words the error itself. With a stricter count or another policy, CLI11 would
    // answer first or drop values unseen.
    cli_.add_option(name, cb, help)
        ->type_name(value)
        ->expected(0, 1)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  }

  CLI::App& cli_;
  Program program_;
};

// Every option of both programs. To add one: a field in Options (options.h), then one
// line here saying which program takes it, its name, its field, what its value is called
// and a help line. Numbers take Limits{lo, hi} when "0 or more" is not right; checks
// across options go in CheckTogether below.
void DeclareOptions(Declarer& d, Options& o) {
  // The first argument is a bit set tested against the running program: kAll is 1 | 2 | 4 = 7, so
  // each of the three matches. Only the number's range is checked here, not whether such a scene
  // exists.
  d.Add(kAll, "--scene", o.scene, "N", "start in scene N");
  d.Text(kBoth, "--prefs-dir", o.prefsDir, "DIR",
         "keep the preferences in DIR (the simulator: a temporary folder by default)");
  d.Text(kAll, "--pref", o.prefs, "KEY=VALUE",
         "store a preference before the first frame: 6 a float, 1i an integer (repeatable)");
  d.Add(kAll, "--seed", o.seed, "N", "seed of the run's random numbers");
  d.Add(kBoth, "--dt", o.dt, "S", "fixed frame time in seconds", Limits<double>{0, 1, true});
  d.Add(kBoth, "--frames", o.frames, "N", "stop after N frames", Limits<long long>{1, kMaxFrames});
  d.Text(kBoth, "--input", o.inputFile, "FILE", "replay the timed input commands in FILE");
  d.Text(kBoth, "--replay", o.replayFile, "FILE",
         "play the run kept in the replay FILE (the simulator: exit 4 if it ends otherwise)");
  d.Text(kAll, "--log-level", o.logLevel, "LEVEL", "error, warning, info or debug");

  // The top is the largest double, so the message says just "above 0". The real ceiling depends on
  // --dt and is applied in CheckTogether.
  d.Add(kSim, "--seconds", o.seconds, "S", "stop after S seconds of simulated time",
        Limits<double>{0, std::numeric_limits<double>::max(), true});
  d.Flag(kAll, "--autoplay", o.autoplay, "let the built-in player play");
  d.Text(kSim, "--trace", o.traceFile, "FILE",
         "write a JSON line of the game's state every N frames");
  d.Add(kSim, "--trace-every", o.traceEvery, "N", "trace every Nth frame",
        Limits<long long>{1, std::numeric_limits<long long>::max()});
  d.Text(kSim, "--log", o.logFile, "FILE", "write the log to FILE (debug lines by default)");
  d.Text(kSim, "--dump-scene", o.dumpFile, "FILE", "write the scene tree to FILE at the end");
  d.Add(kAll, "--start-distance", o.startDistance, "D",
        "testing aid: the running distance each gameplay scene starts at",
        Limits<double>{0, 100000});
  d.Add(kAll, "--lives", o.lives, "N", "testing aid: the lives each gameplay scene starts with",
        Limits<int>{1, 9999});

  d.Add(kAll, "--ad-fill", o.adFill, "P", "simulated ad network: chance that a load fills",
        Limits<double>{0, 1});
  d.Add(kAll, "--ad-latency", o.adLatency, "S",
        "simulated ad network: seconds to initialise and to answer a load",
        Limits<double>{0, 3600});
  d.Add(kAll, "--ad-length", o.adLength, "S", "simulated ad network: seconds of advertisement",
        Limits<double>{0, 3600, true});
  d.Add(kAll, "--ad-skip-at", o.adSkipAt, "S",
        "simulated ad network: the viewer skips (or, once it has played, closes) at second S",
        Limits<double>{0, 3600});
  d.Flag(kAll, "--ad-fail-show", o.adFailShow, "simulated ad network: every show fails");
  d.Flag(kAll, "--ad-throw", o.adThrow, "simulated ad network: every load throws at once");

  d.Flag(kWindow, "--fullscreen", o.fullscreen, "fill the screen");
  d.Text(kWindow, "--size", o.size, "WxH", "window size (default 540x960)");
  d.Add(kWindow, "--safe-top", o.safeTop, "PX",
        "testing aid: the top PX pixels covered, as by a phone's notch", Limits<double>{0, 10000});
  d.Text(kWindow, "--screenshot", o.screenshot, "FILE", "save frame --at-frame as a PNG and stop");
  // Starting at 1 leaves the field's default of 0 free to mean "not given", which CheckTogether
  // relies on. The same goes for --bench-frames.
  d.Add(kWindow, "--at-frame", o.atFrame, "N", "the frame --screenshot saves",
        Limits<long long>{1, kMaxFrames});
  d.Add(kWindow, "--bench-frames", o.benchFrames, "N", "print frame-time figures after N frames",
        Limits<long long>{1, kMaxFrames});
  // Combining two enumerators with | gives a plain unsigned number, which does not convert back by
  // itself, hence the cast.
  d.Flag(Program(kWindow | kWeb), "--check-gl", o.checkGl, "look for GL errors after every frame");
  d.Flag(Program(kWindow | kWeb), "--mute", o.mute, "no sound");
  d.Flag(kWindow, "--no-ui", o.noUi, "draw the world without the interface");
  d.Flag(kWindow, "--no-world", o.noWorld,
         "measuring aid: the interface over black, no 3-D world drawn");
  d.Flag(kWindow, "--list-scenes", o.listScenes, "print the scene table and stop");
  d.Flag(Program(kWindow | kWeb), "--show-fps", o.showFps,
         "show the frame rate at the bottom of the screen");
}

// Six significant digits at most, for messages only: 1/60 shows as 0.0166667.
std::string Number(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

// Rules that need more than one option, or more than a range. Returns the first conflict found, or
// an empty string when the request holds together.
std::string CheckTogether(Program p, const Options& o) {
  // The option's own limit lets through any double above 0, but one such as 1e-50 becomes 0 once
  // narrowed to float, and time would stand still.
  if (o.dt && static_cast<float>(*o.dt) <= 0.f)
    return "--dt: '" + Number(*o.dt) + "' is 0 as a float; give a longer frame time";
  if (!o.replayFile.empty()) {
    // The replay holds its own start, input and frame times.
    const std::pair<bool, const char*> fixed[] = {
        {!o.inputFile.empty(), "--input"},
        {o.autoplay, "--autoplay"},
        {o.scene.has_value(), "--scene"},
        {!o.prefs.empty(), "--pref"},
        {o.startDistance.has_value(), "--start-distance"},
        {o.lives.has_value(), "--lives"},
        {o.dt.has_value() && p == kSim, "--dt"},
        {o.seconds.has_value(), "--seconds"},
        {o.frames.has_value(), "--frames"},
        {!o.prefsDir.empty() && p == kSim, "--prefs-dir"}};
    // The table's order decides which name is reported: with both --seconds and --autoplay given,
    // the message names --autoplay. --dt and --prefs-dir clash with a replay in the simulator
    // only.
    for (const auto& [given, name] : fixed)
      if (given)
        return std::string("--replay plays the run as it was kept: ") + name + " cannot change it";
  }
  if (p == kSim) {
    if (o.seconds && o.frames) return "give --seconds or --frames, not both";
    // The same default as Startup::scriptDt; the two must agree, or scripts would be timed with
    // another frame length than the one checked here.
    const double dt = o.dt.value_or(1.0 / 60.0);
    // Without --seconds the run counts as 600 s, which at 1/60 s is 36000 frames. At 1/60,
    // --seconds 0.01 is 0.6 of a frame and rounds to 1, while 0.005 rounds to 0 and is refused.
    const double frames = std::round(o.seconds.value_or(600.0) / dt);
    if (o.seconds && frames < 1)
      return "--seconds " + Number(*o.seconds) + " gives no frame at --dt " + Number(dt);
    // Compared as doubles, before any conversion to an integer, because a huge --seconds over a
    // small --dt can exceed every integer type or even be infinite. An explicit --frames needs no
    // check, its own limit being kMaxFrames.
    if (!o.frames && frames > static_cast<double>(kMaxFrames))
      return (o.seconds ? "--seconds " + Number(*o.seconds) : std::string("a run of 600 s")) +
             " at --dt " + Number(dt) + " is more than " + std::to_string(kMaxFrames) + " frames";
  } else {
    if (!o.screenshot.empty() && o.atFrame <= 0) return "--screenshot needs --at-frame N (N >= 1)";
    if (o.screenshot.empty() && o.atFrame > 0) return "--at-frame needs --screenshot FILE";
    // --frames takes precedence over --bench-frames as the length of the run; 0 means neither was
    // given and the frame to save has no upper bound here. With --frames 100, --at-frame 101 is
    // refused, since that frame would never come.
    const long long last = o.frames ? *o.frames : o.benchFrames;
    if (o.atFrame > 0 && last > 0 && o.atFrame > last)
      return "--at-frame " + std::to_string(o.atFrame) + " is beyond the run's " +
             std::to_string(last) + " frames";
  }
  return {};
}

}  // namespace

// Fills a local Options and moves it to `out` only when everything passed, so on Help or Bad the
// caller's options are untouched. `error` ends up empty on Run.
ParseResult ParseOptions(Program p, int argc, const char* const* argv, Options& out,
                         std::string& error) {
  CLI::App cli{p == kWindow ? "Barong: Galungan Run, the game in a window."
               : p == kWeb
                   ? "Barong: Galungan Run in the browser. The page's address takes these "
                     "options as its query, without the dashes: ?scene=3&pref=tutorial=6&mute."
                   : "Barong: Galungan Run without a window: replays, the autopilot, traces.",
               ProgramName(p)};
  cli.set_help_flag("-h,--help", "print this help and stop");
  if (p != kWeb)
    cli.footer(p == kWindow ? "Exit codes: 0 played; 1 a screenshot could not be saved; 2 bad "
                              "arguments or input file; 3 no display, renderer or usable font; "
                              "4 GL errors."
                            : "Exit codes: 0 ran; 1 an output (trace, scene dump, summary, log) "
                              "or the saves could not be written; 2 bad arguments, input file "
                              "or preferences folder (nothing is run or written).");
  Declarer d(cli, p);
  Options o;
  DeclareOptions(d, o);
  // CallForHelp and ExtrasError both derive from ParseError, so their handlers must come before
  // the general one, or it would swallow them.
  try {
    cli.parse(argc, argv);
  } catch (const BadOption& e) {
    error = e.message;
    return ParseResult::Bad;
  } catch (const CLI::CallForHelp&) {
    error = cli.help();
    if (p != kWeb) std::fputs(error.c_str(), stdout);  // the page shows it instead
    return ParseResult::Help;
  } catch (const CLI::ExtrasError&) {
    // The words CLI11 could not place. Only the first is named: "--foo" is called an unknown
    // option, "foo" an unexpected argument.
    const std::vector<std::string> extra = cli.remaining();
    const std::string first = extra.empty() ? std::string() : extra.front();
    error = (first.rfind('-', 0) == 0 ? "unknown option '" : "unexpected argument '") + first +
            "' (see --help)";
    return ParseResult::Bad;
  } catch (const CLI::ParseError& e) {
    error = e.what();
    return ParseResult::Bad;
  }
  error = CheckTogether(p, o);
  if (!error.empty()) return ParseResult::Bad;
  out = std::move(o);
  return ParseResult::Run;
}

bool ParseInt(const std::string& s, long long& out) { return FromChars(s, out); }
bool ParseUnsigned(const std::string& s, uint64_t& out) { return FromChars(s, out); }

bool ParseDouble(const std::string& s, double& out) {
  // from_chars takes "inf" and "nan"; nothing here wants them.
  return FromChars(s, out) && std::isfinite(out);
}

// Splits at the first '=', so a key cannot contain one; an empty key or value is refused. The key
// is stored before the value is checked, so `out` is meaningful only when the result is true.
bool ParsePrefAssignment(const std::string& text, PrefAssignment& out, std::string& error) {
  auto eq = text.find('=');
  if (eq == std::string::npos || eq == 0 || eq + 1 == text.size()) {
    error =
        "--pref needs KEY=VALUE (VALUE a number, or an integer followed by i), got '" + text + "'";
    return false;
  }
  out.key = text.substr(0, eq);
  if (!eng::IsPlainText(out.key)) {
    error = "--pref: the key '" + out.key + "' is not plain UTF-8 text";
    return false;
  }
  std::string v = text.substr(eq + 1);
  // The last character picks the type, and the check above guarantees there is one. A lone "i"
  // leaves an empty number, which ParseInt refuses.
  if (v.back() == 'i') {
    long long n;
    if (!ParseInt(v.substr(0, v.size() - 1), n)) {
      error = "--pref " + out.key + ": '" + v + "' is not an integer (write it as 1i)";
      return false;
    }
    // Reading 64 bits first lets 3000000000i get a message about its size instead of being called
    // no integer.
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) {
      error = "--pref " + out.key + ": '" + v + "' does not fit an integer (" +
              std::to_string(std::numeric_limits<int>::min()) + " to " +
              std::to_string(std::numeric_limits<int>::max()) + ")";
      return false;
    }
    out.value = static_cast<int>(n);
    return true;
  }
  double d;
  if (!ParseDouble(v, d)) {
    error = "--pref " + out.key + ": '" + v + "' is not a number";
    return false;
  }
  // 1e39 is a fine double but beyond any float, so it is caught before the cast below.
  if (std::fabs(d) > std::numeric_limits<float>::max()) {
    error = "--pref " + out.key + ": '" + v + "' does not fit a float (at most 3.4e38)";
    return false;
  }
  out.value = static_cast<float>(d);
  return true;
}

void PrintError(Program p, const std::string& message) {
  std::fprintf(stderr, "%s: %s\n", ProgramName(p), eng::Printable(message).c_str());
}

// Tests whether a seed was given, not its value, so --seed 0 is honoured. Otherwise two 32-bit
// draws are joined, the first as the upper half, to fill all 64 bits.
uint64_t RunSeed(Program p, const Options& o) {
  if (o.seed) return *o.seed;
  if (p == kSim) return 1;
  std::random_device entropy;
  return (static_cast<uint64_t>(entropy()) << 32) ^ entropy();
}

}  // namespace app
