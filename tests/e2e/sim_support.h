#pragma once
// Runs barong-sim as a player or a bug report would, and reads what it wrote.
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace e2e {

struct SimRun {
  int exitCode = -1;
  std::string out, err;
  std::vector<nlohmann::json> trace;
  nlohmann::json summary;
};

class SimDir : public testing_support::TempDir {
 public:
  SimDir() : TempDir("barong-e2e") {}
  void Write(const std::string& name, const std::string& text) const {
    std::ofstream(File(name)) << text;
  }
};

inline std::string ReadFile(const std::string& p) {
  std::ifstream in(p);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// args are passed through the shell: keep them to plain words and paths of ours.
inline SimRun RunSim(const std::string& args, const SimDir& dir, bool withTrace = true) {
  SimRun r;
  std::string trace = dir.File("trace.jsonl");
  std::string cmd = std::string(BARONG_SIM_PATH) + " " + args +
                    (withTrace ? " --trace " + trace : std::string()) + " >" + dir.File("out.txt") +
                    " 2>" + dir.File("err.txt");
  int status = std::system(cmd.c_str());
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.out = ReadFile(dir.File("out.txt"));
  r.err = ReadFile(dir.File("err.txt"));
  if (withTrace) {
    std::istringstream in(ReadFile(trace));
    for (std::string line; std::getline(in, line);)
      if (!line.empty()) r.trace.push_back(nlohmann::json::parse(line));
  }
  if (!r.out.empty()) {
    try {
      r.summary = nlohmann::json::parse(r.out);
    } catch (...) {
    }
  }
  return r;
}

// Whether a trace row lists the panel among those open.
inline bool HasPanel(const nlohmann::json& row, const std::string& name) {
  const auto& p = row["panels"];
  return std::find(p.begin(), p.end(), name) != p.end();
}

// The first row at or after time t (the last row when the run ended sooner).
inline const nlohmann::json& At(const std::vector<nlohmann::json>& trace, double t) {
  for (const nlohmann::json& r : trace)
    if (r["t"].get<double>() >= t - 1e-9) return r;
  return trace.back();
}

}  // namespace e2e
