/*
 * Feeds short scripts to the parser as strings and checks either the sorted commands or the error
 * text that comes back.
 */
#include <gtest/gtest.h>

#include "platform/headless/input_script.h"

using headless::InputCommand;
using headless::ParseInputScript;

TEST(InputScript, ParsesEveryCommandAndSortsByTime) {
  std::vector<InputCommand> cmds;
  std::string err;
  ASSERT_TRUE(
      ParseInputScript("# a run\n2 key A\n0.5 click BtnPlayGame  # start\n\n"
                       "3 down 10 20\n3.1 move 40 20\n3.2 up\n4 swipe right\n",
                       cmds, err))
      << err;
  // Eight lines give six commands: the comment line and the blank one add none.
  ASSERT_EQ(cmds.size(), 6u);
  // The click at 0.5 is written after the key at 2, so finding it first proves the sort.
  EXPECT_EQ(cmds[0].kind, InputCommand::Kind::Click);
  EXPECT_EQ(cmds[0].arg, "BtnPlayGame");
  EXPECT_EQ(cmds[1].kind, InputCommand::Kind::Key);
  EXPECT_EQ(cmds[1].key, eng::Key::A);
  EXPECT_EQ(cmds[2].x, 10.f);
  EXPECT_EQ(cmds[5].arg, "right");
}

TEST(InputScript, MalformedLinesNameTheLine) {
  struct Case {
    const char* text;
    // Blank lines count towards the line number, so "\n1 jump" is reported at input:2.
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
  };
  for (const auto& c : cases) {
    std::vector<InputCommand> cmds;
    std::string err;
    EXPECT_FALSE(ParseInputScript(c.text, cmds, err)) << c.text;
    // rfind from position 0 can match only at the start, so an error may run on past the expected
    // text.
    EXPECT_EQ(err.rfind(c.error, 0), 0u) << c.text << " -> " << err;
  }
}
