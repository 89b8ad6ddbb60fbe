// The HUD's mirror of the run, the run panels and the information panels.
#include <gtest/gtest.h>

#include "tests/game/player/run_fixture.h"

namespace {

using game::GameState;
using game::ItemManager;
using game::UIManager;

class Hud : public testing_support::RunFixture {};

// The eight panels that belong to later states have to start hidden. PlayGame() then swaps the
// home panel for the in-game one and shows the pause button, which the home screen does without.
TEST_F(Hud, StartShowsHomeAndTapToPlayStartsTheRun) {
  EXPECT_EQ(gm().state(), GameState::Start);
  EXPECT_TRUE(Active(ui().PanelHome));
  EXPECT_FALSE(Active(ui().InGamePanel));
  EXPECT_FALSE(Active(ui().BtnPause));
  // The loop goes over the addresses of the manager's own references, so a failure can print the
  // name of the panel that was showing.
  for (auto* o :
       {&ui().Panel, &ui().PausePanel, &ui().Slider_Panel, &ui().SettingsPanel,
        &ui().celulukHealthBarPanel, &ui().winPanel, &ui().InfoPanel, &ui().PanelGameOver})
    EXPECT_FALSE(Active(*o)) << (*o)->name;

  ui().PlayGame();
  w.Step();
  EXPECT_EQ(gm().state(), GameState::Play);
  EXPECT_FALSE(Active(ui().PanelHome));
  EXPECT_TRUE(Active(ui().InGamePanel));
  EXPECT_TRUE(Active(ui().BtnPause));
}

TEST_F(Hud, LabelsMirrorTheCounters) {
  StartPlaying();
  // 12.65 is stored and the frame brings it to 12.9, so the label "12 " shows that the score is
  // cut down to its whole part; rounding would give 13. The spaces in "12 " and " 7" are part of
  // the expected text.
  tiles().m_Score = 12.9f - 0.25f;  // the streamer adds its 0.25 first
  ItemManager::CoinCollected = 7;
  // Both distance counters get 42, so they agree whichever of them a reader goes by.
  ItemManager::worldDistance = 42;
  tiles().m_TotalWorldDistance = 42.f;
  ItemManager::PeopleSave = 12;
  // 33.7 separates floor from rounding: the slider has to show 33, not 34, on a scale that ends at
  // 50.
  ItemManager::angryBar = 33.7f;
  w.Step();
  EXPECT_EQ(ui().score_txt->text, "12 ");
  EXPECT_EQ(ui().coin_txt->text, " 7");
  EXPECT_EQ(ui().runDistance_txt->text, "42m");
  EXPECT_EQ(ui().PeopleSave_txt->text, "12/30");
  EXPECT_EQ(ui().angrySlider->maxValue(), 50.f);
  EXPECT_EQ(ui().angrySlider->value(), 33.f) << "shown as its floor";
  EXPECT_EQ(ui().powerUpSlider->maxValue(), 100.f);
  EXPECT_EQ(ui().ScoreBackground->GetComponent<eng::RectTransform>()->offsetMin, eng::Vec2(40, 0));

  // The coin count changes only after the pause, so a label still reading 7 proves that the paused
  // frame did not refresh it.
  gm().Pause();
  ItemManager::CoinCollected = 8;
  w.Step();
  EXPECT_EQ(ui().coin_txt->text, " 7") << "no refresh while paused";
}

// Portrait screens from 9:16 to 9:21, with and without a notch: the top bar's boxes keep
// apart, and what the player reads, the pause button too, stays below the covered top.
TEST_F(Hud, TopBarFitsTallScreensAndKeepsToTheSafeTop) {
  StartPlaying();
  ItemManager::CoinCollected = 12345678;  // the coin box at its widest
  w.Step();
  struct Case {
    eng::Vec2 screen;
    float safeTop;
  } cases[] = {{{540, 960}, 0}, {{1080, 2340}, 0}, {{1080, 2340}, 130}, {{1080, 2520}, 90}};
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.screen.x << "x" << k.screen.y << " top " << k.safeTop);
    input().SetSafeInsets({.top = k.safeTop});
    // The rectangle is worked out for the screen size passed in, and no frame is stepped between
    // cases. The layout therefore has to follow a new size and inset at once.
    auto rect = [&](const eng::ObjectRef& o) {
      return o->GetComponent<eng::RectTransform>()->ScreenRect(k.screen);
    };
    eng::Rect score = rect(ui().ScoreBackground->gameObject());
    eng::Rect coins = rect(ui().CoinBackground->gameObject());
    eng::Rect pause = rect(ui().BtnPause);
    // The settings button sits on the home panel, which is hidden during a run. It is reached
    // through its parents and measured all the same, since it must clear the covered top too.
    eng::Rect settings = rect(ui().PanelHome->Find("SettingsCorner")->Find("BtnSettings"));
    EXPECT_LT(score.x + score.w, coins.x) << "score and coin boxes overlap";
    EXPECT_LT(coins.x + coins.w, pause.x) << "the coin box runs under the pause button";
    EXPECT_LE(pause.x + pause.w, k.screen.x);
    // Screen y grows upwards, so y + h is a box's top edge. On the 2340 high screen with 130
    // covered, no top edge may pass 2210; the small tolerance only absorbs float error.
    for (const eng::Rect& r :
         {score, coins, pause, settings, rect(ui().runDistance_txt->gameObject())})
      EXPECT_LE(r.y + r.h, k.screen.y - k.safeTop + 1e-3f);
  }
}

// Up to three icons are lit, from index 0 on, and lives beyond three go into the label as lives
// minus 3: 4 lives give three lit icons and "+1". A count of zero or below leaves all icons dark
// and the label hidden.
TEST_F(Hud, LivesIconsAndExtraLivesLabel) {
  const eng::Color lit{1, 1, 1, 1}, dark{0, 0, 0, 1};
  struct Case {
    int lives;
    int litIcons;
    const char* extra;  // null: hidden
  } cases[] = {{3, 3, nullptr},  {2, 2, nullptr}, {0, 0, nullptr},
               {-1, 0, nullptr}, {4, 3, "+1"},    {99, 3, "+96"}};
  StartPlaying();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "lives " << c.lives);
    // The 99 case goes through the cheat instead of setting the counter, so "+96" also pins down
    // that the cheat leaves the hero with 99 lives.
    if (c.lives == 99) {
      ui().CheatPlayerHealth();
    } else {
      ItemManager::PlayerHealth = c.lives;
    }
    // The refresh is called directly instead of stepping a frame. Stepped frames with zero lives
    // would start the hero's death and move the run out of play.
    ui().OnGamePlay(true);
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(ui().lifeImage[i]->color, i < c.litIcons ? lit : dark) << i;
    EXPECT_EQ(Active(ui().extraPlayerHealth->gameObject()), c.extra != nullptr);
    if (c.extra) {
      EXPECT_EQ(ui().extraPlayerHealth->text, c.extra);
    }
  }
}

// The right edge stays at -96 up to four digits, then moves out by 10 for each further digit:
// 12345 has five and gives -86, 1234567890 has ten and gives -36. 0 and 9999 are the two ends of
// the flat part.
TEST_F(Hud, CoinBackgroundGrowsFromFiveDigits) {
  struct Case {
    int coins;
    float width;
  } cases[] = {{0, -96},       {9999, -96},     {12345, -86},     {123456, -76},
               {1234567, -66}, {12345678, -56}, {123456789, -46}, {1234567890, -36}};
  StartPlaying();
  for (const Case& c : cases) {
    ItemManager::CoinCollected = c.coins;
    ui().OnGamePlay(true);
    EXPECT_EQ(ui().CoinBackground->GetComponent<eng::RectTransform>()->offsetMax,
              eng::Vec2(c.width, 0))
        << c.coins;
  }
  // The argument is the length of the text, not the coin count. A 32-bit int takes at most 11
  // characters, ten digits and a minus sign, so 11 is the last length that widens the box, and 12
  // falls back to the base width.
  EXPECT_EQ(UIManager::CoinBackgroundWidth(11), -26.f);
  EXPECT_EQ(UIManager::CoinBackgroundWidth(12), -96.f);
  EXPECT_EQ(UIManager::CoinBackgroundWidth(11 /* "-1234567890" */), -26.f);
}

// The limit is exclusive: at exactly 310 the run's own bars still show, and 310.01 is enough to
// switch. Checking the angry bar and the boss panel on both sides of the limit shows that the
// distance alone swaps them.
TEST_F(Hud, BossPhaseSwitchAbove310) {
  StartPlaying();
  ItemManager::celulukHealth = 3;
  ui().tilesMove->m_TotalWorldDistance = 310.f;
  ui().OnGamePlay(true);
  EXPECT_TRUE(Active(ui().angrySlider->gameObject()));
  EXPECT_FALSE(Active(ui().celulukHealthBarPanel));
  ui().tilesMove->m_TotalWorldDistance = 310.01f;
  ui().OnGamePlay(true);
  EXPECT_FALSE(Active(ui().angrySlider->gameObject()));
  EXPECT_FALSE(Active(ui().levelSlider->gameObject()));
  EXPECT_FALSE(Active(ui().peopleCollectedPanel));
  EXPECT_FALSE(Active(ui().powerUpCollectedPanel));
  EXPECT_TRUE(Active(ui().celulukHealthBarPanel));
  // The bar's full length is the boss's five health points, so a health of 3 fills three fifths of
  // it.
  EXPECT_EQ(ui().celulukHealthBar->maxValue(), 5.f);
  EXPECT_EQ(ui().celulukHealthBar->value(), 3.f);
}

// Keys are case-sensitive. "Warga" matches no page, yet the outer panel still opens and the game
// still pauses, so closing has to work with no page chosen. The last row closes without opening
// anything, which must leave a normal running game.
TEST_F(Hud, InfoPanelsByKey) {
  struct Case {
    const char* key;  // null: close without opening
    eng::ObjectRef UIManager::*sub;
  } cases[] = {{"warga", &UIManager::infoWargaPanel},
               {"powerUp", &UIManager::infoPowerupPanel},
               {"bantuan", &UIManager::infoBantuanPanel},
               {"Warga", nullptr},
               {nullptr, nullptr}};
  // The gamelan page is in this list though no key in the table opens it, so every case also
  // checks that it stays closed.
  const eng::ObjectRef UIManager::*all[] = {
      &UIManager::infoWargaPanel, &UIManager::infoPowerupPanel, &UIManager::infoBantuanPanel,
      &UIManager::infoGamelanPanel};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key ? c.key : "(none)");
    StartPlaying(1);
    if (c.key) {
      ui().OpenPanelInfo(c.key);
      EXPECT_TRUE(Active(ui().InfoPanel));
      EXPECT_EQ(gm().state(), GameState::Pause);
      EXPECT_EQ(w.engine().time.timeScale, 0.f);
      EXPECT_FALSE(Active(ui().BtnPause));
      // activeSelf reads the page's own flag, so a page left switched on inside a hidden InfoPanel
      // is still noticed. For a null sub no page matches, and all four must be off.
      for (auto m : all) EXPECT_EQ((ui().*m)->activeSelf(), m == c.sub) << (ui().*m)->name;
    }
    ui().ClosePanelInfo();
    EXPECT_EQ(gm().state(), GameState::Play);
    EXPECT_EQ(w.engine().time.timeScale, 1.f);
    EXPECT_FALSE(Active(ui().InfoPanel));
    EXPECT_TRUE(Active(ui().BtnPause));
    for (auto m : all) EXPECT_FALSE((ui().*m)->activeSelf()) << (ui().*m)->name;
  }
}

// Each card shows a picture of what it explains: drawn, not a flat tinted square.
TEST_F(Hud, InfoCardsHaveTheirPictures) {
  struct Case {
    eng::ObjectRef UIManager::*page;
    const char* sprite;
  } cases[] = {{&UIManager::infoWargaPanel, "warga"},
               {&UIManager::infoPowerupPanel, "shield_blue"},
               {&UIManager::infoBantuanPanel, "life"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sprite);
    eng::ObjectRef picture = (ui().*c.page)->Find("Picture");
    ASSERT_TRUE(picture);
    auto img = picture->GetComponent<eng::Image>();
    ASSERT_TRUE(img->sprite);
    EXPECT_EQ(img->sprite->name, c.sprite);
    EXPECT_EQ(img->color, eng::Color(1, 1, 1, 1)) << "shown in its own colours";
    // The pixel bytes are read only after Wait() has returned, as the sprite may not be filled in
    // before that.
    img->sprite->Wait();
    const std::vector<uint8_t>& px = img->sprite->rgba;
    size_t clear = 0, differ = 0;
    // Four bytes make one RGBA pixel. The loop counts fully transparent pixels and those whose
    // colour differs from the first pixel's; the i + 3 bound keeps an empty or cut-off buffer from
    // being read past its end.
    for (size_t i = 0; i + 3 < px.size(); i += 4) {
      clear += px[i + 3] == 0;
      differ += px[i] != px[0] || px[i + 1] != px[1] || px[i + 2] != px[2];
    }
    // Size / 4 is the number of pixels and / 10 a tenth of them: a 100 by 100 picture needs more
    // than 1000 clear pixels. An empty buffer fails too, since 0 is not greater than 0.
    EXPECT_GT(clear, px.size() / 4 / 10) << "a figure, not a filled square";
    EXPECT_GT(differ, px.size() / 4 / 10) << "more than one colour";
  }
}

// Opening a second page does not close the first, and closing switches off only the page opened
// last. Code that shows two cards in a row has to close the first before it opens the second.
TEST_F(Hud, SecondKeyBeforeClosingLeavesTheFirstSubPanelOpen) {
  StartPlaying(1);
  ui().OpenPanelInfo("warga");
  ui().OpenPanelInfo("powerUp");
  ui().ClosePanelInfo();
  EXPECT_TRUE(ui().infoWargaPanel->activeSelf());
  EXPECT_FALSE(ui().infoPowerupPanel->activeSelf());
}

// Two sprites share one name and are compared by pointer, so the test can tell that the first in
// the list wins. A name that is not found returns null and leaves the icon already shown in place.
TEST_F(Hud, ShieldIconByNameFirstMatchOrNothing) {
  auto first = std::make_shared<eng::Sprite>();
  first->name = "shield_green";
  auto second = std::make_shared<eng::Sprite>();
  second->name = "shield_green";
  ui().infoImageData = {first, second};
  EXPECT_EQ(ui().SelectSpriteInfoImage("shield_green"), first);
  EXPECT_EQ(ui().infoSliderImage->sprite, first);
  EXPECT_EQ(ui().SelectSpriteInfoImage("shield_red"), nullptr);
  EXPECT_EQ(ui().infoSliderImage->sprite, first);
}

TEST_F(Hud, PauseResumeAndGameOverButtons) {
  StartPlaying();
  ui().Pause();
  EXPECT_TRUE(Active(ui().Panel));
  EXPECT_TRUE(Active(ui().PausePanel));
  EXPECT_FALSE(Active(ui().BtnPause));
  EXPECT_EQ(w.engine().time.timeScale, 0.f);
  ui().Resume();
  EXPECT_FALSE(Active(ui().PausePanel));
  EXPECT_FALSE(Active(ui().Panel));
  EXPECT_EQ(gm().state(), GameState::Play);

  // Closing the game over panel takes the shared backdrop down with it but does not bring the
  // pause button back, unlike closing an information panel.
  ui().GameOverPanel(true);
  ui().GameOverPanel(false);
  EXPECT_FALSE(Active(ui().Panel));
  EXPECT_FALSE(Active(ui().PanelGameOver));
  EXPECT_FALSE(Active(ui().BtnPause));
}

// Back (Escape, Android's back) on what stands the run: the pause menu resumes, settings
// opened from it go back to it, an information panel with its close button shown closes;
// a panel without one (the boss talking, the win) keeps it.
TEST_F(Hud, BackLeavesThePauseMenuAndClosablePanels) {
  struct Case {
    const char* what;
    void (*open)(UIManager&);
    GameState want;
    eng::ObjectRef UIManager::*stillOpen;  // null: everything closed
  } cases[] = {
      {"pause menu", [](UIManager& u) { u.Pause(); }, GameState::Play, nullptr},
      {"settings over the pause menu",
       [](UIManager& u) {
         // Two layers are open here, and one press may remove only the upper one: settings close,
         // while the pause menu and the stopped clock remain.
         u.Pause();
         u.Settings();
       },
       GameState::Pause, &UIManager::PausePanel},
      {"villager card", [](UIManager& u) { u.OpenPanelInfo("warga"); }, GameState::Play, nullptr},
      {"card without its close button",
       [](UIManager& u) {
         u.OpenPanelInfo("bantuan");
         // Hiding the button is all that marks this card as one the player may not close; the key
         // press has to respect that.
         u.btnClosePanelInfo->object().SetActive(false);
       },
       GameState::Pause, &UIManager::InfoPanel},
      {"win panel", [](UIManager& u) { u.WinStage(); }, GameState::Pause, &UIManager::winPanel},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartPlaying(1);
    c.open(ui());
    w.Step();
    // Only "villager card" begins with 'v', so that case sends Android's back key and the others
    // Escape. Rewording a case's text can change which key it tests.
    PressKey(c.what[0] == 'v' ? eng::Key::Back : eng::Key::Escape);
    EXPECT_EQ(gm().state(), c.want);
    EXPECT_FALSE(Active(ui().SettingsPanel));
    for (auto m : {&UIManager::PausePanel, &UIManager::InfoPanel, &UIManager::winPanel})
      EXPECT_EQ(Active(ui().*m), m == c.stillOpen) << (ui().*m)->name;
    EXPECT_EQ(w.engine().time.timeScale, c.want == GameState::Play ? 1.f : 0.f);
    // Whatever was left open, a clean slate for the next case.
    ui().btnClosePanelInfo->object().SetActive(true);
    ui().ClosePanelInfo();
    ui().Resume();
    ui().winPanel->SetActive(false);
    w.Step();
  }
}

// Each counter that Home resets first gets a value other than its starting one, so a missed reset
// shows. angryLevel is the carry-over and must keep its 7.
TEST_F(Hud, HomeResetsTheRunCountersButNotTheCarryOvers) {
  StartPlaying();
  ItemManager::PlayerHealth = 0;
  ItemManager::CoinCollected = 9;
  ItemManager::PowerUpCollected = 40;
  ItemManager::PeopleSave = 5;
  ItemManager::celulukHealth = 1;
  ItemManager::angryBar = 2;
  ItemManager::angryLevel = 7;
  ItemManager::totalPeopleCollected = 8;
  ItemManager::totalPowerUpCollected = 80;
  ItemManager::worldDistance = 77;
  tiles().m_Score = 500;
  ui().GameOverPanel(true);
  // No frame runs between setting the values and Home, so neither the zero lives nor the
  // streamer's score step can disturb them.
  ui().Home();
  EXPECT_EQ(gm().state(), GameState::Start);
  EXPECT_TRUE(Active(ui().PanelHome));
  EXPECT_FALSE(Active(ui().PanelGameOver));
  EXPECT_FALSE(Active(ui().Panel));
  EXPECT_EQ(ItemManager::PlayerHealth, 3);
  EXPECT_EQ(ItemManager::CoinCollected, 0);
  EXPECT_EQ(ItemManager::PowerUpCollected, 0);
  EXPECT_EQ(ItemManager::PeopleSave, 0);
  EXPECT_EQ(ItemManager::celulukHealth, 5);
  EXPECT_EQ(ItemManager::angryBar, 50.f);
  EXPECT_EQ(ItemManager::totalPeopleCollected, 0);
  EXPECT_EQ(ItemManager::totalPowerUpCollected, 0);
  EXPECT_EQ(ItemManager::worldDistance, 0);
  EXPECT_EQ(tiles().score(), 0.f);
  EXPECT_EQ(ItemManager::angryLevel, 7.f);
}

// Home after a death: the next run ends with a death of its own, not at once.
TEST_F(Hud, HomeAfterADeathLeavesAHeroWhoCanDieAgain) {
  StartPlaying();
  ItemManager::PlayerHealth = 0;
  // The wait is capped at 200 frames, so a panel that never comes fails the check below instead of
  // hanging the test.
  for (int i = 0; i < 200 && !Active(ui().PanelGameOver); ++i) w.Step();
  ASSERT_TRUE(Active(ui().PanelGameOver));
  ui().Home();
  w.Step();
  EXPECT_FALSE(player().isDead());
  EXPECT_EQ(animState(), "Barong|Barong_Run");
  EXPECT_FALSE(Active(ui().PanelGameOver));

  ui().PlayGame();
  // Ten frames of play with full lives come first; a death left over from the earlier run would
  // show up in them.
  w.Step(10);
  ItemManager::PlayerHealth = 0;
  w.Step(10);
  EXPECT_EQ(gm().state(), GameState::Dead);
  EXPECT_EQ(animState(), "Barong|Barong_Die");
  EXPECT_FALSE(Active(ui().PanelGameOver)) << "the hero falls first";
  for (int i = 0; i < 200 && !Active(ui().PanelGameOver); ++i) w.Step();
  EXPECT_TRUE(Active(ui().PanelGameOver));
}

// Home from the pause menu: the menu goes, and a real tap on the home screen plays.
TEST_F(Hud, HomeFromThePauseMenuLeavesAPlayableHomeScreen) {
  input().SetScreenSize({540, 960});
  StartPlaying();
  ui().Pause();
  ui().Home();
  w.Step();
  EXPECT_FALSE(Active(ui().PausePanel));
  EXPECT_FALSE(Active(ui().Panel));
  EXPECT_TRUE(Active(ui().PanelHome));
  EXPECT_EQ(w.engine().time.timeScale, 1.f);
  // The tap is a press and a release in separate frames at mid-width, low on the 540 by 960
  // screen. It goes through real pointer input, so a leftover panel that catches taps would keep
  // the run from starting.
  input().QueuePointerDown({270, 300});
  w.Step();
  input().QueuePointerUp({270, 300});
  w.Step();
  EXPECT_EQ(gm().state(), GameState::Play);
}

// Click() is called on the button itself, so this covers the wiring and not whether a pointer can
// reach it. The order matters: each click starts from the state the one before it left.
TEST_F(Hud, ButtonsReachTheirOperationsByClick) {
  // The names the simulator clicks: each must be wired to what its name says.
  auto click = [&](const char* name) {
    eng::ObjectRef o = w.engine().Find(name);
    // A failed ASSERT inside the lambda leaves only the lambda; the test goes on, and the state
    // checks after the click then fail as well.
    ASSERT_TRUE(o) << name;
    auto b = o->GetComponent<eng::Button>();
    ASSERT_TRUE(b) << name;
    b->Click();
  };
  click("BtnPlayGame");
  EXPECT_EQ(gm().state(), GameState::Play);
  w.Step();
  click("BtnPause");
  EXPECT_EQ(gm().state(), GameState::Pause);
  click("BtnSettings");
  EXPECT_TRUE(Active(ui().SettingsPanel));
  click("BtnCloseSettings");
  EXPECT_FALSE(Active(ui().SettingsPanel));
  click("BtnResume");
  EXPECT_EQ(gm().state(), GameState::Play);
  ui().GameOverPanel(true);
  eng::ObjectRef cont = w.engine().Find("BtnContinue");
  ASSERT_TRUE(cont);
  // The continue button exists on the game over panel but must not accept input, which leaves Home
  // as the way out tested here.
  EXPECT_FALSE(cont->GetComponent<eng::Button>()->interactable);
  click("BtnHome");
  EXPECT_EQ(gm().state(), GameState::Start);
}

}  // namespace
