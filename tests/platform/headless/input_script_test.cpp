/*
 * Checks scripted input in two halves, the text parser and the playback. ParseInputScript turns
 * lines of time, command and arguments into a list ordered by time, or returns false with a
 * message naming the line. ScriptPlayer takes such a list and a frame length, and Deliver, called
 * with rising frame numbers, hands the engine what is due. The player tests build their lists
 * directly, so a parser failure cannot disturb them.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/engine.h"
#include "platform/headless/input_script.h"
#include "platform/headless/script_player.h"

using headless::InputCommand;
using headless::ParseInputScript;

TEST(InputScript, ParsesEveryCommandAndSortsByTime) {
  std::vector<InputCommand> cmds;
  std::string err;
  // The key at 2 s is written before the click at 0.5 s, so finding the click first proves the
  // sort. Comments and the blank line yield no commands, which leaves six.
  ASSERT_TRUE(
      ParseInputScript("# a run\n2 key A\n0.5 click BtnPlayGame  # start\n\n"
                       "3 down 10 20\n3.1 move 40 20\n3.2 up\n4 swipe right\n",
                       cmds, err))
      << err;
  ASSERT_EQ(cmds.size(), 6u);
  EXPECT_EQ(cmds[0].kind, InputCommand::Kind::Click);
  EXPECT_EQ(cmds[0].arg, "BtnPlayGame");
  EXPECT_EQ(cmds[1].kind, InputCommand::Kind::Key);
  EXPECT_EQ(cmds[1].key, eng::Key::A);
  EXPECT_EQ(cmds[2].x, 10.f);
  EXPECT_EQ(cmds[5].arg, "right");
}

TEST(InputScript, MalformedLinesNameTheLine) {
  struct Case {
    // A std::string, not a char pointer, so that the case with a zero byte keeps its full length
    // of 5.
    std::string text;
    const char* error;
  } cases[] = {
      {"x key A", "input:1: 'x' is not a time"},
      {"1 key Q", "input:1: unknown key 'Q'"},
      {"\n1 jump", "input:2: unknown command 'jump'"},
      {"1 down 5", "input:1: down takes two pixel coordinates"},
      {"1 swipe sideways", "input:1: unknown swipe direction 'sideways'"},
      {"-1 up", "input:1: '-1' is not a time"},
      {"1", "input:1: a command"},
      {"1 click", "input:1: click takes one object name"},
      // Strict numbers, as on the command line.
      {"+1 up", "input:1: '+1' is not a time"},
      {"0x1p3 up", "input:1: '0x1p3' is not a time"},
      {"inf up", "input:1: 'inf' is not a time"},
      {"1 down 1e39 5", "input:1: down takes two pixel coordinates"},
      // Control bytes are refused and never echoed raw; long words are cut.
      {"1 key A\n2 key\x01 A", "input:2: control byte 0x01 in the line"},
      {std::string("1 up\0", 5), "input:1: control byte 0x00"},
      {"1 \x1b[2Jjump", "input:1: control byte 0x1b"},
      {"1 \xff\xfe", "input:1: unknown command '\\xff\\xfe'"},
  };
  for (const auto& c : cases) {
    std::vector<InputCommand> cmds;
    std::string err;
    EXPECT_FALSE(ParseInputScript(c.text, cmds, err)) << c.text;
    // rfind from position 0 tests for a prefix, so the table may give just the start of a message.
    EXPECT_EQ(err.rfind(c.error, 0), 0u) << c.text << " -> " << err;
  }
  std::vector<InputCommand> cmds;
  std::string err;
  EXPECT_FALSE(ParseInputScript("1 " + std::string(100000, 'x'), cmds, err));
  EXPECT_LT(err.size(), 200u) << "the message echoes a bounded part of the word";
}

TEST(InputScript, CarriageReturnsAndTabsAreSpaces) {
  std::vector<InputCommand> cmds;
  std::string err;
  // A carriage return kept in the word would make the key name "A\r", which is unknown.
  ASSERT_TRUE(ParseInputScript("1\tkey A\r\n2 up\r\n", cmds, err)) << err;
  EXPECT_EQ(cmds.size(), 2u);
}

// A million commands at one instant: delivered in one frame, released in the next, in
// linear time (the release list was quadratic and never finished).
TEST(ScriptPlayer, AMillionCommandsAtOneInstant) {
  std::vector<InputCommand> cmds(1'000'000);
  for (auto& c : cmds) {
    c.kind = InputCommand::Kind::Key;
    c.key = eng::Key::A;
  }
  eng::Engine e;
  headless::ScriptPlayer p(std::move(cmds), 1.0 / 60.0);
  p.Deliver(e, 1);
  // The presses are out, but their releases wait for frame 2.
  EXPECT_FALSE(p.finished());
  p.Deliver(e, 2);
  EXPECT_TRUE(p.finished());
}

// Times far beyond any run never become a frame number by an overflowing conversion.
TEST(ScriptPlayer, ATimePastEveryFrameIsNeverDue) {
  std::vector<InputCommand> cmds(2);
  cmds[0].t = 1e300;
  cmds[1].t = 1e300;
  cmds[0].kind = cmds[1].kind = InputCommand::Kind::Up;
  eng::Engine e;
  // 1e300 / 1e-30 exceeds the range of a double and becomes infinity, which no integer frame
  // number can hold.
  headless::ScriptPlayer p(std::move(cmds), 1e-30);
  p.Deliver(e, std::numeric_limits<long long>::max() - 1);
  EXPECT_FALSE(p.finished());
}
