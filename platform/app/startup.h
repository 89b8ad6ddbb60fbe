#pragma once
// What both programs do before their first frame, in one place: the command line, the
// input script, the output files, the log, the preferences folder and the --pref values.
// Everything that can be wrong with a request is found before anything is written.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "platform/app/options.h"
#include "platform/headless/input_script.h"

namespace app {

class Startup {
 public:
  explicit Startup(Program p) : program_(p) {}
  ~Startup();  // removes a temporary preferences folder
  Startup(const Startup&) = delete;
  Startup& operator=(const Startup&) = delete;

  // Parses the command line, reads the input script and checks the output files (creating
  // none). Returns the exit code when the program should stop now (0 after --help, 2 on
  // bad input, the message printed), nothing when it should go on.
  std::optional<int> Prepare(int argc, const char* const* argv);
  const Options& options() const { return opt_; }
  std::vector<headless::InputCommand> TakeCommands() { return std::move(commands_); }
  // The frame time scripts are timed with (--dt, else 1/60 s).
  double scriptDt() const { return opt_.dt.value_or(1.0 / 60.0); }

  // Standard error, or the --log file; the program's default level unless --log-level.
  void SetUpLog();
  // Empty when every line reached the --log file (or there is none), else what failed.
  std::string FinishLog();
  // Opens the preferences (--prefs-dir; else the player's data folder for the window, a
  // fresh temporary folder for the simulator) and stores the --pref values. Returns the
  // exit code when the program should stop: the simulator stops when another process
  // saves to the folder; the window plays on without saving, and says so.
  std::optional<int> OpenPrefs(eng::Prefs& prefs);

  // The one message format: "PROG: message" on one line; returns 2.
  int Fail(const std::string& message) const;
  Program program() const { return program_; }

  // SIGINT, SIGTERM or SIGHUP arrived: the run should stop so the temporary folder goes.
  static bool Interrupted();
  // After an interrupted run: clean up, then die of the same signal.
  [[noreturn]] void Die();

 private:
  Program program_;
  Options opt_;
  std::vector<headless::InputCommand> commands_;
  std::string tempDir_;
  std::shared_ptr<eng::FileSink> logFile_;
};

// False with "cannot read ..." or "input:LINE: ..." (without the program's name).
bool LoadInputScript(const std::string& path, double dt, std::vector<headless::InputCommand>& out,
                     std::string& error);
// Empty when `path` can be written (without creating it), else why not.
std::string CheckWritable(const std::string& path);

}  // namespace app
