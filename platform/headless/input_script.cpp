/*
 * Turns the text of an input script into a list of commands ordered by time. Each line is cleaned
 * of its line ending and comment, split on whitespace into time, command and arguments, and
 * checked before it joins the list. The first bad line ends the parse with a message naming it, so
 * the sort at the end runs only when the whole text was good.
 */
#include "platform/headless/input_script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "engine/core/text.h"

namespace headless {

// A word of the script as it may appear in a message.
static std::string Quote(const std::string& w) { return "'" + eng::Printable(w, 40) + "'"; }

// Digits, a point and an exponent; no '+', hex, "inf" or trailing junk.
static bool ParseNumber(const std::string& s, double& out) {
  const char* end = s.data() + s.size();
  // Stops at the first character it can't use, so "1.5s" leaves ptr short of end. It does accept
  // "inf" and "nan", which is why the result is also tested for being finite.
  auto [ptr, ec] = std::from_chars(s.data(), end, out);
  return ec == std::errc() && ptr == end && std::isfinite(out);
}

// Commands are appended to out, which is not cleared first; after a failure it still holds those
// from the lines before the bad one.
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
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();  // written on Windows
    // Unsigned, so the bytes of UTF-8 text count as 0x80 and up, not as negatives below 0x20.
    // Comments are still in place here, so a control byte in one fails too.
    for (unsigned char ch : raw)
      if ((ch < 0x20 && ch != '\t') || ch == 0x7f) {
        char what[48];
        std::snprintf(what, sizeof what, "control byte 0x%02x in the line", ch);
        return fail(what);
      }
    // Cuts even inside a word: "click a#b" names the object "a".
    if (auto hash = raw.find('#'); hash != std::string::npos) raw.resize(hash);
    std::istringstream ls(raw);
    std::vector<std::string> tok;
    for (std::string w; ls >> w;) tok.push_back(w);
    if (tok.empty()) continue;
    InputCommand c;
    c.line = lineNo;
    if (!ParseNumber(tok[0], c.t) || c.t < 0)
      return fail(Quote(tok[0]) + " is not a time in seconds (a number, 0 or more)");
    if (tok.size() < 2)
      return fail("a command (key, down, move, up, swipe, click) must follow the time");
    const std::string& cmd = tok[1];
    // At least two words are certain by now, so this unsigned subtraction can't wrap.
    auto args = tok.size() - 2;
    if (cmd == "key") {
      if (args != 1) return fail("key takes one key name (A, D, W, S, Escape, Space, Return)");
      c.kind = InputCommand::Kind::Key;
      if (!eng::ParseKey(tok[2], c.key) || c.key == eng::Key::Other)
        return fail("unknown key " + Quote(tok[2]) + " (A, D, W, S, Escape, Space, Return)");
    } else if (cmd == "down" || cmd == "move") {
      c.kind = cmd == "down" ? InputCommand::Kind::Down : InputCommand::Kind::Move;
      double x, y;
      // Far off the screen is allowed (a drag may leave it), out of a float's range is not.
      if (args != 2 || !ParseNumber(tok[2], x) || !ParseNumber(tok[3], y) || std::fabs(x) > 1e9 ||
          std::fabs(y) > 1e9)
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
        return fail("unknown swipe direction " + Quote(c.arg) + " (left, right, up, down)");
    } else if (cmd == "click") {
      if (args != 1) return fail("click takes one object name");
      c.kind = InputCommand::Kind::Click;
      c.arg = tok[2];
    } else {
      return fail("unknown command " + Quote(cmd) + " (key, down, move, up, swipe, click)");
    }
    out.push_back(c);
  }
  // Stable, so a down and an up both at 1.0 stay in the order they were written.
  std::stable_sort(out.begin(), out.end(),
                   [](const InputCommand& a, const InputCommand& b) { return a.t < b.t; });
  return true;
}

}  // namespace headless
