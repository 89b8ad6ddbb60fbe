// The scene table's hand-overs: loading screens, the main menu, the credits.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

#include "content/art/library.h"
#include "engine/anim/animator.h"
#include "engine/core/jobs.h"
#include "game/core/player_data.h"
#include "game/scenes/credit.h"
#include "game/scenes/loading.h"
#include "game/scenes/main_menu_manager.h"
#include "tests/game/scenes/scene_fixture.h"

namespace {

using game::PlayerData;
using testing_support::SceneFixture;

// Progress is the load divided by 0.9 and clamped to 0..1, so 0.45 gives 0.5, while 1.2 stays at 1
// and -0.5 at 0. The label is that share as a percentage with float digits kept: 0.3 / 0.9 reads
// 33.33334%, not a rounded 33%.
TEST(Loading, ProgressAndLabel) {
  const struct {
    float load;
    float progress;
    const char* label;
  } cases[] = {{0.f, 0.f, "0%"},    {0.45f, 0.5f, "50%"}, {0.3f, 0.3f / 0.9f, "33.33334%"},
               {0.9f, 1.f, "100%"}, {1.2f, 1.f, "100%"},  {-0.5f, 0.f, "0%"}};
  for (const auto& c : cases) {
    EXPECT_FLOAT_EQ(game::LoadingProgress(c.load), c.progress) << c.load;
    EXPECT_EQ(game::LoadingLabel(game::LoadingProgress(c.load)), c.label) << c.load;
  }
}

class Menus : public SceneFixture {};

TEST_F(Menus, SplashLoadsTheMenuWithARealBar) {
  Open(0);
  ASSERT_EQ(w.engine().activeScene(), 0);
  auto bar = w.engine().Find("slider")->GetComponent<eng::Slider>();
  auto label = w.engine().Find("progressText")->GetComponent<eng::Text>();
  // Starts below any bar value, so the first reading passes the check even at 0 and counts as one
  // rise; more than three rises therefore needs at least three real increases.
  float last = -1;
  int rises = 0;
  while (w.engine().activeScene() == 0) {
    ASSERT_GE(bar->value(), last) << "the bar never goes back";
    if (bar->value() > last) ++rises;
    last = bar->value();
    EXPECT_EQ(label->text, game::LoadingLabel(bar->value()));
    // Stepping comes last: the loop condition then sees a scene change before the splash scene's
    // bar and label are read again.
    w.Step();
    // Bounds the loop, so a load that never finishes fails the test instead of hanging it.
    ASSERT_LT(w.engine().time.frameCount, 200u);
  }
  EXPECT_GT(rises, 3) << "progress comes in steps, as the menu's assets are prepared";
  EXPECT_EQ(w.engine().activeScene(), 1);
}

// With the background held up elsewhere, the loading steps make the menu's sprites and
// sounds themselves: the bar is never full over something still unmade.
TEST_F(Menus, LoadingStepsMakeWhatTheBackgroundHasNotGotTo) {
  // The job captures both flags by reference: busy tells the test that the job is running, release
  // lets it end.
  std::atomic<bool> busy{false}, release{false};
  eng::JobRef blocker = eng::RunInBackground([&] {
    busy = true;
    while (!release) std::this_thread::yield();
  });
  while (!busy) std::this_thread::yield();
  Open(0);
  while (w.engine().activeScene() == 0) {
    w.Step();
    ASSERT_LT(w.engine().time.frameCount, 200u);
  }
  // Checked while the blocker still spins, so work queued behind it cannot be what made these
  // ready.
  for (const char* s : {"panel", "button"}) EXPECT_TRUE(content::art::GetSprite(s)->ready()) << s;
  EXPECT_TRUE(content::sounds::GetClip("click")->ready());
  // The music needs only its first phrase to begin.
  EXPECT_TRUE(content::sounds::GetClip("music_menu")->parts.front()->ready());
  // Must be set before Finish, since the job spins until it sees this flag.
  release = true;
  blocker->Finish();  // it reads this frame's flags
}

TEST_F(Menus, FirstRunDefaultsAreAllOrNothing) {
  // Fresh, one key missing, all present.
  Open(1);
  const std::pair<const std::string*, float> want[] = {{&PlayerData::key_gong, 0.f},
                                                       {&PlayerData::key_Tutorial, 0.f},
                                                       {&PlayerData::key_masterVolume, 1.f},
                                                       {&PlayerData::key_musicVolume, 1.f},
                                                       {&PlayerData::key_masterSFXVolume, 1.f},
                                                       {&PlayerData::key_story, 0.f}};
  // The fallback of -1 matches none of the wanted values, so a failed read cannot pass for a
  // default of 0.
  for (const auto& [key, value] : want) {
    ASSERT_TRUE(prefs().HasKey(*key)) << *key;
    EXPECT_EQ(prefs().GetFloat(*key, -1), value) << *key;
  }
  EXPECT_EQ(prefs().flushWrites(), 6) << "a save after every write";

  // Three keys get values that differ from the defaults and a fourth is deleted. The one gap is
  // enough to rewrite all six, so the tutorial's 6 and the music's 0.3 are lost, and the story's
  // integer 1 must read back as float 0.
  prefs().SetFloat(PlayerData::key_Tutorial, 6);
  prefs().SetFloat(PlayerData::key_musicVolume, 0.3f);
  prefs().SetInt(PlayerData::key_story, 1);
  prefs().DeleteKey(PlayerData::key_gong);
  EXPECT_TRUE(game::MainMenuManager::WriteFirstRunDefaults());
  for (const auto& [key, value] : want) EXPECT_EQ(prefs().GetFloat(*key, -1), value) << *key;

  prefs().SetFloat(PlayerData::key_gong, 3);
  // Flushed before the count is taken, so this test's own change is not charged to the call below.
  prefs().Flush();
  const int writes = prefs().flushWrites();
  EXPECT_FALSE(game::MainMenuManager::WriteFirstRunDefaults());
  EXPECT_EQ(prefs().flushWrites(), writes);
  EXPECT_EQ(prefs().GetFloat(PlayerData::key_gong), 3.f);
}

// The type of the story key matters as much as its value: only an integer 1 leads to scene 3, and
// a float 1 still leads to scene 2.
TEST_F(Menus, PlayGoesToTheStoryUntilItIsSeenAsAnInteger) {
  const struct {
    const char* what;
    int type;  // 0 float, 1 integer
    float value;
    int scene;
  } cases[] = {{"float 0 (defaults, data reset)", 0, 0, 2},
               {"integer 0", 1, 0, 2},
               {"integer 1 (story seen)", 1, 1, 3},
               {"float 1 is no integer", 0, 1, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Open(1);
    // Written after Open, because opening the menu with keys missing writes every default and
    // would replace the value under test.
    if (c.type == 0)
      prefs().SetFloat(PlayerData::key_story, c.value);
    else
      prefs().SetInt(PlayerData::key_story, static_cast<int>(c.value));
    auto& menu = Find<game::MainMenuManager>();
    EXPECT_FALSE(Active(menu.loadingPanel));
    menu.PlayGame();
    EXPECT_TRUE(Active(menu.loadingPanel)) << "in the frame of the press";
    EXPECT_EQ(menu.progressValue->text, "0%");
    // On its own About leads to the credits, scene 4, so arriving at the case's scene shows that
    // the first press won.
    menu.About();  // a second press while loading starts nothing
    EXPECT_TRUE(StepUntilScene(c.scene));
    EXPECT_EQ(w.engine().activeScene(), c.scene);
  }
}

TEST_F(Menus, SettingsAndQuitPanels) {
  Open(1);
  auto& menu = Find<game::MainMenuManager>();
  EXPECT_FALSE(Active(menu.SettingUI));
  EXPECT_FALSE(Active(menu.confirmPanel));
  menu.Settings();
  EXPECT_TRUE(Active(menu.SettingUI));
  menu.Quit();
  EXPECT_TRUE(Active(menu.confirmPanel));
  menu.Cancel();
  EXPECT_FALSE(Active(menu.confirmPanel));
  EXPECT_FALSE(w.engine().quitRequested());
  // Only Exit raises the quit request; Quit merely opens the question, and Cancel withdraws it.
  menu.Exit();
  EXPECT_TRUE(w.engine().quitRequested());
}

// With the best run offered, the menu's six buttons stand apart and on the screen on every
// portrait shape (the best run once sat in a corner over the bottom two).
TEST_F(Menus, TheButtonsStandApartWithTheBestRunShown) {
  Open(1);
  eng::ObjectRef column = w.engine().Find("MenuButtons");
  // Switched on directly, so six buttons are measured without a best run having to be saved.
  column->Find("BtnBestRun")->SetActive(true);
  const char* names[] = {"BtnPlayGame", "BtnCharacters", "BtnSettings",
                         "BtnAbout",    "BtnQuit",       "BtnBestRun"};
  // The size is handed to ScreenRectOf, so each shape is measured without resizing the world's
  // screen.
  for (eng::Vec2 screen : {eng::Vec2{540, 960}, eng::Vec2{1080, 2340}, eng::Vec2{1080, 2520}}) {
    SCOPED_TRACE(std::to_string(screen.x) + "x" + std::to_string(screen.y));
    std::vector<eng::Rect> rects;
    for (const char* name : names) {
      eng::Rect r = eng::ScreenRectOf(*column->Find(name), screen);
      EXPECT_GE(r.y, 0) << name;
      EXPECT_LE(r.y + r.h, screen.y) << name;
      // Each button is compared with those measured before it, which covers every pair once. Both
      // arrays grow in the same order, so names[j] belongs to rects[j].
      for (size_t j = 0; j < rects.size(); ++j) {
        const eng::Rect& o = rects[j];
        // Apart means clear on at least one axis, and touching edges count: a button ending at y
        // 150 is apart from one starting at 150.
        const bool apart =
            r.x + r.w <= o.x || o.x + o.w <= r.x || r.y + r.h <= o.y || o.y + o.h <= r.y;
        EXPECT_TRUE(apart) << name << " over " << names[j];
      }
      rects.push_back(r);
    }
  }
}

// Back (a phone's gesture, Escape on a desktop) closes the topmost panel, one a press,
// then asks before leaving; it never leaves by itself.
TEST_F(Menus, BackClosesWhatIsOpenThenAsksBeforeLeaving) {
  Open(1);
  auto& menu = Find<game::MainMenuManager>();
  auto back = [&](eng::Key k) {
    // Press and release are queued for the same frame, so each call is one complete tap and no key
    // stays held into the next.
    w.engine().input.QueueKey(k, true);
    w.engine().input.QueueKey(k, false);
    w.Step();
  };
  menu.Settings();
  // Opened over the settings, so the first press must take this panel and leave the settings
  // showing.
  menu.Characters();
  w.Step();
  back(eng::Key::Back);
  EXPECT_FALSE(Active(menu.characterPanel));
  EXPECT_TRUE(Active(menu.SettingUI));
  back(eng::Key::Escape);
  EXPECT_FALSE(Active(menu.SettingUI));
  EXPECT_FALSE(Active(menu.confirmPanel));
  back(eng::Key::Back);
  EXPECT_TRUE(Active(menu.confirmPanel));
  back(eng::Key::Escape);
  EXPECT_FALSE(Active(menu.confirmPanel));
  EXPECT_FALSE(w.engine().quitRequested());
}

TEST_F(Menus, CreditsOfferHomeOnlyOnceTheRollHasEnded) {
  Open(4);
  auto& credit = Find<game::Credit>();
  EXPECT_FALSE(Active(credit.LoadingPanel));
  EXPECT_TRUE(Active(credit.creditPanel));
  // A controller with another state first: its end does not count, only the roll's.
  auto c = std::make_shared<eng::AnimatorController>();
  // After 0.5 s the 0.1 s intro is long over, yet the button stays hidden. The roll lasts 0.5 s:
  // 0.4 s into it the button is still hidden, and at 0.6 s it shows.
  c->states = {{"CreditIntro", 0.1f, false}, {"CreditAnimation", 0.5f, false}};
  c->defaultState = "CreditIntro";
  credit.creditAnim->controller = c;
  w.StepSeconds(0.5f);
  EXPECT_FALSE(Active(credit.btnHome->gameObject()));
  credit.creditAnim->Play("CreditAnimation");
  w.StepSeconds(0.4f);
  EXPECT_FALSE(Active(credit.btnHome->gameObject()));
  w.StepSeconds(0.2f);
  ASSERT_TRUE(Active(credit.btnHome->gameObject()));
  credit.creditAnim->Play("CreditIntro");
  w.Step();
  EXPECT_TRUE(Active(credit.btnHome->gameObject())) << "once shown, it stays";

  // A range other than 1 is set first, so the check below proves that Home wrote it.
  credit.slider->set_maxValue(5);
  credit.Home();
  EXPECT_FALSE(Active(credit.creditPanel));
  EXPECT_TRUE(Active(credit.LoadingPanel));
  EXPECT_EQ(credit.slider->maxValue(), 1.f) << "this variant sets the bar's range";
  // A second press during the load must not keep the menu from being reached.
  credit.Home();
  EXPECT_TRUE(StepUntilScene(1));
}

}  // namespace
