#include "platform/headless/input_script.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace headless {

static bool ParseNumber(const std::string& s, double& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  return end && *end == '\0' && std::isfinite(out);
}

bool ParseInputScript(const std::string& text, std::vector<InputCommand>& out, std::string& error) {
  std::istringstream in(text);
  std::string raw;
  int lineNo = 0;
  auto fail = [&](const std::string& what) {
    error = "input:" + std::to_string(lineNo) + ": " + what;
    return false;
  };
  while (std::getline(in, raw)) {
    ++lineNo;
    if (auto hash = raw.find('#'); hash != std::string::npos) raw.resize(hash);
    std::istringstream ls(raw);
    std::vector<std::string> tok;
    for (std::string w; ls >> w;) tok.push_back(w);
    if (tok.empty()) continue;
    InputCommand c;
    c.line = lineNo;
    if (!ParseNumber(tok[0], c.t) || c.t < 0)
      return fail("'" + tok[0] + "' is not a time in seconds (a number, 0 or more)");
    if (tok.size() < 2)
      return fail("a command (key, down, move, up, swipe, click) must follow the time");
    const std::string& cmd = tok[1];
    auto args = tok.size() - 2;
    if (cmd == "key") {
      if (args != 1) return fail("key takes one key name (A, D, W, S, Escape, Space, Return)");
      c.kind = InputCommand::Kind::Key;
      if (!eng::ParseKey(tok[2], c.key) || c.key == eng::Key::Other)
        return fail("unknown key '" + tok[2] + "' (A, D, W, S, Escape, Space, Return)");
    } else if (cmd == "down" || cmd == "move") {
      c.kind = cmd == "down" ? InputCommand::Kind::Down : InputCommand::Kind::Move;
      double x, y;
      if (args != 2 || !ParseNumber(tok[2], x) || !ParseNumber(tok[3], y))
        return fail(cmd + " takes two pixel coordinates: X Y");
      c.x = static_cast<float>(x);
      c.y = static_cast<float>(y);
    } else if (cmd == "up") {
      if (args != 0) return fail("up takes no arguments");
      c.kind = InputCommand::Kind::Up;
    } else if (cmd == "swipe") {
      if (args != 1) return fail("swipe takes a direction: left, right, up or down");
      c.kind = InputCommand::Kind::Swipe;
      c.arg = tok[2];
      if (c.arg != "left" && c.arg != "right" && c.arg != "up" && c.arg != "down")
        return fail("unknown swipe direction '" + c.arg + "' (left, right, up, down)");
    } else if (cmd == "click") {
      if (args != 1) return fail("click takes one object name");
      c.kind = InputCommand::Kind::Click;
      c.arg = tok[2];
    } else {
      return fail("unknown command '" + cmd + "' (key, down, move, up, swipe, click)");
    }
    out.push_back(c);
  }
  std::stable_sort(out.begin(), out.end(),
                   [](const InputCommand& a, const InputCommand& b) { return a.t < b.t; });
  return true;
}

}  // namespace headless
