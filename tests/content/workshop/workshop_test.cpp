#include <gtest/gtest.h>

#include "content/workshop/workshop.h"
#include "game/workshop/ground_manager.h"
#include "game/workshop/map_generator.h"
#include "game/workshop/spawn_tile.h"
#include "tests/e2e/sim_support.h"
#include "tests/support/world.h"

namespace {

size_t ProblemLines(const eng::MemorySink& log) {
  size_t n = 0;
  for (auto& l : log.lines()) n += l.level <= eng::LogLevel::Warning;
  return n;
}

// Left open for ten minutes, every builder at work the whole time, the workshop holds
// about as many objects as it did after one: nothing piles up. On a profile past the
// tutorial the main streamer counts distance too, so the tiles fill as on a long run.
TEST(WorkshopTest, TenMinutesKeepTheObjectCountBounded) {
  for (bool tutorialDone : {false, true}) {
    SCOPED_TRACE(tutorialDone ? "tutorial done" : "new player");
    testing_support::TestWorld w;
    if (tutorialDone) w.engine().prefs.SetFloat("tutorial", 6);
    w.engine().RegisterScene(content::workshop::kWorkshopScene, content::workshop::WorkshopScene());
    w.engine().LoadSceneNow(content::workshop::kWorkshopScene);
    w.StepSeconds(60);
    const size_t atOne = w.engine().liveObjectCount();
    const size_t rebuildsAtOne = w.log().Count("destroy");
    w.StepSeconds(540);
    const size_t atTen = w.engine().liveObjectCount();
    EXPECT_NEAR(static_cast<double>(atTen), static_cast<double>(atOne), atOne * 0.02 + 4)
        << "objects at 1 min " << atOne << ", at 10 min " << atTen;
    EXPECT_GT(w.log().Count("destroy"), rebuildsAtOne + 20) << "the grid kept being rebuilt";
    EXPECT_GT(game::GroundManager::get->worldDistance(), 599.f);
    EXPECT_EQ(game::GroundManager::get->speed(), 20.f);
    EXPECT_EQ(ProblemLines(w.log()), 0u);
  }
}

TEST(WorkshopTest, SimulatorRunsItForThirtySeconds) {
  e2e::SimDir dir;
  const std::string log = dir.File("log.txt");
  auto r = e2e::RunSim("--scene 5 --seconds 30 --log " + log, dir);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.summary["scene"], 5);
  EXPECT_EQ(r.summary["state"], "Play");
  ASSERT_FALSE(r.trace.empty());
  const std::string text = e2e::ReadFile(log);
  for (const char* line : {"wordl Length: 18", "i: ", "destroy"})
    EXPECT_NE(text.find(line), std::string::npos) << line;
  EXPECT_EQ(text.find("[error]"), std::string::npos) << text.substr(0, 400);
  EXPECT_EQ(text.find("[warning]"), std::string::npos);
}

}  // namespace
