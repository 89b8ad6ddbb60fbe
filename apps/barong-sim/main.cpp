// barong-sim: the game without a window. Deterministic replays for bug reports, an
// autopilot for demos and soak tests, and the harness the end-to-end tests use.
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "apps/barong-sim/autoplay.h"
#include "apps/barong-sim/report.h"
#include "content/scenes.h"
#include "engine/core/engine.h"
#include "platform/headless/input_script.h"
#include "platform/headless/options.h"
#include "platform/headless/script_player.h"

namespace fs = std::filesystem;
using nlohmann::ordered_json;

namespace {

constexpr const char* kUsage =
    "usage: barong-sim [--scene N] [--prefs-dir DIR] [--pref KEY=VALUE]... [--seed N] [--dt S]\n"
    "                  [--seconds S | --frames N] [--input FILE] [--autoplay]\n"
    "                  [--trace FILE] [--trace-every N] [--log FILE] [--log-level LEVEL]\n"
    "                  [--dump-scene FILE]\n";

struct Options {
  int scene = 0;
  std::string prefsDir;
  std::vector<headless::PrefAssignment> prefs;
  unsigned long long seed = 1;
  double dt = 1.0 / 60.0;
  std::optional<double> seconds;
  std::optional<long long> frames;
  std::string inputFile, traceFile, logFile, dumpFile;
  long long traceEvery = 1;
  bool autoplay = false;
  eng::LogLevel logLevel = eng::LogLevel::Warning;
  bool logLevelGiven = false;
};

int Fail(const std::string& msg) {
  std::fprintf(stderr, "barong-sim: %s\n", msg.c_str());
  return 2;
}

// Returns an empty string on success, else the message.
std::string ParseArgs(int argc, char** argv, Options& o) {
  std::vector<std::string> a(argv + 1, argv + argc);
  for (size_t i = 0; i < a.size(); ++i) {
    const std::string& f = a[i];
    auto value = [&](std::string& out) -> bool {
      if (i + 1 >= a.size() || (a[i + 1].rfind("--", 0) == 0 && a[i + 1].size() > 2)) return false;
      out = a[++i];
      return true;
    };
    std::string v;
    long long n;
    double d;
    if (f == "--help" || f == "-h") {
      std::fputs(kUsage, stdout);
      std::exit(0);
    } else if (f == "--autoplay") {
      o.autoplay = true;
    } else if (f == "--scene" || f == "--seed" || f == "--frames" || f == "--trace-every") {
      if (!value(v)) return f + " needs a value";
      if (!headless::ParseInt(v, n) || n < 0)
        return f + ": '" + v + "' is not a whole number (0 or more)";
      if (f == "--scene") o.scene = static_cast<int>(n);
      if (f == "--seed") o.seed = static_cast<unsigned long long>(n);
      if (f == "--frames") o.frames = n;
      if (f == "--trace-every") {
        if (n < 1) return "--trace-every must be at least 1";
        o.traceEvery = n;
      }
    } else if (f == "--dt" || f == "--seconds") {
      if (!value(v)) return f + " needs a value";
      if (!headless::ParseDouble(v, d) || d <= 0)
        return f + ": '" + v + "' is not a positive number";
      if (f == "--dt") o.dt = d;
      if (f == "--seconds") o.seconds = d;
    } else if (f == "--prefs-dir" || f == "--input" || f == "--trace" || f == "--log" ||
               f == "--dump-scene") {
      if (!value(v)) return f + " needs a value";
      if (f == "--prefs-dir") o.prefsDir = v;
      if (f == "--input") o.inputFile = v;
      if (f == "--trace") o.traceFile = v;
      if (f == "--log") o.logFile = v;
      if (f == "--dump-scene") o.dumpFile = v;
    } else if (f == "--log-level") {
      if (!value(v)) return f + " needs a value";
      if (!eng::ParseLogLevel(v, o.logLevel))
        return "--log-level: '" + v + "' is not one of error, warning, info, debug";
      o.logLevelGiven = true;
    } else if (f == "--pref") {
      if (!value(v)) return "--pref needs KEY=VALUE";
      headless::PrefAssignment p;
      std::string err;
      if (!headless::ParsePrefAssignment(v, p, err)) return err;
      o.prefs.push_back(p);
    } else {
      return "unknown option '" + f + "' (see --help)";
    }
  }
  if (o.seconds && o.frames) return "give --seconds or --frames, not both";
  if (o.dt > 1.0) return "--dt must be at most 1 second";
  return {};
}

bool CanWrite(const std::string& path) {
  std::ofstream f(path, std::ios::app);
  return static_cast<bool>(f);
}

}  // namespace

int main(int argc, char** argv) {
  Options opt;
  if (std::string err = ParseArgs(argc, argv, opt); !err.empty()) return Fail(err);

  // Everything that can be wrong with the request is checked before anything runs or
  // a preference is written.
  std::vector<headless::InputCommand> commands;
  if (!opt.inputFile.empty()) {
    std::ifstream in(opt.inputFile);
    if (!in) return Fail("cannot read input file '" + opt.inputFile + "'");
    std::stringstream ss;
    ss << in.rdbuf();
    std::string err;
    if (!headless::ParseInputScript(ss.str(), commands, err)) {
      std::fprintf(stderr, "%s\n", err.c_str());
      return 2;
    }
  }
  for (const std::string* p : {&opt.traceFile, &opt.logFile, &opt.dumpFile})
    if (!p->empty() && !CanWrite(*p)) return Fail("cannot write '" + *p + "'");

  eng::Engine engine;
  content::RegisterScenes(engine);
  if (!engine.HasScene(opt.scene))
    return Fail("scene " + std::to_string(opt.scene) + " is not in the scene table");

  // Logging: quiet on standard error unless asked; a log file gets debug lines by default.
  auto& log = eng::GetLog();
  log.ClearSinks();
  if (!opt.logFile.empty()) {
    log.AddSink(std::make_shared<eng::FileSink>(opt.logFile));
    log.SetLevel(opt.logLevelGiven ? opt.logLevel : eng::LogLevel::Debug);
  } else {
    log.AddSink(std::make_shared<eng::StderrSink>());
    log.SetLevel(opt.logLevel);
  }

  bool tempPrefs = opt.prefsDir.empty();
  if (tempPrefs) {
    char tmpl[] = "/tmp/barong-sim-XXXXXX";
    if (!mkdtemp(tmpl)) return Fail("cannot make a temporary preferences folder");
    opt.prefsDir = tmpl;
  }
  engine.prefs.Open(opt.prefsDir);
  for (const auto& p : opt.prefs) {
    if (auto* f = std::get_if<float>(&p.value))
      engine.prefs.SetFloat(p.key, *f);
    else
      engine.prefs.SetInt(p.key, std::get<int>(p.value));
  }
  engine.prefs.Flush();
  engine.random.Seed(opt.seed);
  engine.input.SetScreenSize({540, 960});

  std::ofstream trace;
  if (!opt.traceFile.empty()) trace.open(opt.traceFile, std::ios::trunc);

  const float dt = static_cast<float>(opt.dt);
  long long maxFrames;
  bool untilEnd = false;
  if (opt.frames)
    maxFrames = *opt.frames;
  else if (opt.seconds)
    maxFrames = static_cast<long long>(std::llround(*opt.seconds / opt.dt));
  else {
    maxFrames = static_cast<long long>(std::llround(600.0 / opt.dt));
    untilEnd = true;
  }

  headless::ScriptPlayer script(std::move(commands), opt.dt);
  std::unique_ptr<headless::Autoplay> autoplay;
  if (opt.autoplay) autoplay = std::make_unique<headless::Autoplay>();

  engine.LoadSceneNow(opt.scene);

  auto wallStart = std::chrono::steady_clock::now();
  long long frame = 0;
  headless::RunResult result = headless::RunResult::Running;
  int deadFrames = 0;
  while (frame < maxFrames) {
    ++frame;
    script.Deliver(engine, frame);
    if (autoplay) autoplay->Drive(engine, frame);
    engine.Tick(dt);
    if (trace && frame % opt.traceEvery == 0)
      trace << headless::TraceLine(engine, frame, frame * opt.dt).dump() << '\n';
    result = headless::CurrentResult(engine);
    if (engine.quitRequested()) break;
    if (untilEnd) {
      if (result == headless::RunResult::Won) break;
      // A lost run ends once its game-over panel has shown, or after 5 s in Dead.
      if (result == headless::RunResult::Dead) {
        if (headless::GameOverShown(engine) || ++deadFrames * opt.dt >= 5.0) break;
      } else {
        deadFrames = 0;
      }
    }
  }
  double wallMs =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart)
          .count();

  if (!opt.dumpFile.empty()) {
    std::ofstream dump(opt.dumpFile, std::ios::trunc);
    dump << headless::DumpScene(engine).dump(1) << '\n';
  }
  ordered_json summary = headless::Summary(engine, result, frame, frame * opt.dt);
  summary["simMsPerFrame"] = frame ? wallMs / static_cast<double>(frame) : 0.0;
  std::cout << summary.dump() << std::endl;

  if (tempPrefs) {
    std::error_code ec;
    fs::remove_all(opt.prefsDir, ec);
  }
  return 0;
}
