/*
 * Builds the whole in-game interface on one canvas and wires it to the UIManager that sits on it.
 * Each builder makes one panel, stores in the manager's fields the widgets it has to reach later,
 * and binds buttons to small functions that call back into the manager. BuildHud runs the builders
 * in drawing order, so what is made later lies over what was made earlier. Texts and slider values
 * set here are starting values. Panels that start hidden are switched off only after their
 * children are made and their references stored.
 */
#include "content/hud_content.h"

#include <string>

#include "content/art/library.h"
#include "content/hud/hud_texts.h"
#include "content/menus/kit.h"
#include "content/menus/settings_panel.h"
#include "engine/ui/build.h"
#include "game/ads/rewarded_ad_controller.h"
#include "game/core/asset_names.h"
#include "game/core/player_data.h"
#include "game/core/tags.h"
#include "game/track/tiles_move.h"
#include "game/ui/ui_manager.h"

namespace content {

namespace {

using eng::Color;
using eng::ObjectRef;
using eng::Ref;
using eng::Vec2;
using eng::ui::Box;
using eng::ui::Fill;
using eng::ui::Span;
using game::UIManager;
namespace T = hud_texts;

// The menus' kit: colours, cards, bound buttons, rows of buttons, labels.
using namespace kit;

eng::SpriteRef Sprite(const char* name) { return art::GetSprite(name); }

// Everything here hangs under InGamePanel, so switching that one object off hides the score,
// lives, bars and corner cards together. Positions are offsets from the anchor named first in each
// Box, in units of the 1080 wide canvas.
void BuildInGame(UIManager& ui, ObjectRef canvas) {
  // Inside the screen's safe part; the top band alone runs on under a notch.
  ObjectRef inGame = eng::ui::MakePanel(canvas, "InGamePanel", Fill());
  inGame->AddComponent<eng::SafeArea>();
  ui.InGamePanel = inGame;
  // Both anchors lie on the top edge, so the offsets give the height: from 420 below it to 400
  // above it. The 400 above is what covers the strip outside the safe area.
  eng::ui::MakeImage(inGame, "TopBand", Span({0, 1}, {1, 1}, {0, -420}, {0, 400}),
                     Color(kRedDark.r, kRedDark.g, kRedDark.b, 0.55f));

  // Score, top left: the background starts 40 units in from the box's left edge.
  ObjectRef scoreBox = eng::ui::MakePanel(inGame, "ScoreBox", Box({0, 1}, {400, 96}, {240, -70}));
  ui.ScoreBackground = eng::ui::MakeImage(scoreBox, "ScoreBackground", Fill(40, 0, 0, 0), kGold,
                                          Sprite(game::sprites::kPanel));
  // Right aligned, so a longer number grows to the left, away from the background's right edge.
  // The insets of 60 and 24 keep the digits inside the background, which begins at 40.
  ui.score_txt =
      Label(scoreBox, "score_txt", Fill(60, 0, 24, 0), "0 ", 60, kInk, eng::Text::Align::Right);

  // Coins, top right: the background's right edge moves out as the count grows.
  ObjectRef coinBox = eng::ui::MakePanel(inGame, "CoinBox", Box({1, 1}, {420, 96}, {-350, -70}));
  ui.CoinBackground = eng::ui::MakeImage(coinBox, "CoinBackground", Fill(0, 0, 96, 0), kGold,
                                         Sprite(game::sprites::kPanel));
  eng::ui::MakeImage(coinBox, "CoinIcon", Box({0, 0.5f}, {70, 70}, {48, 0}), kGoldLight,
                     Sprite(game::sprites::kButton));
  // Left aligned from 92, just past the coin icon, which is centred at 48 and 70 wide and so ends
  // at 83.
  ui.coin_txt =
      Label(coinBox, "coin_txt", Fill(92, 0, 0, 0), " 0", 60, kInk, eng::Text::Align::Left);

  ui.runDistance_txt = Label(inGame, "runDistance_txt", Box({1, 1}, {360, 80}, {-220, -200}), "0m",
                             64, kCream, eng::Text::Align::Right);

  // Lives: three icons, lit while the life is left; "+N" for lives above three.
  ObjectRef lives =
      eng::ui::MakePanel(inGame, "lifeRectTransform", Box({0, 1}, {330, 100}, {205, -175}));
  // Only the row's transform is stored. The icons themselves are not kept in the manager and can
  // be reached only as children of this row, so their names and order matter.
  ui.lifeRectTransform = lives->GetComponent<eng::RectTransform>();
  // The chosen Barong's mask.
  const char* life = game::PlayerData::Character() == game::PlayerData::Hero::Ket
                         ? game::sprites::kLifeKet
                         : game::sprites::kLife;
  // Each icon gets a cell 110 wide: the centres fall at 55, 165 and 275, which fills the 330 unit
  // row with 10 units free at either end. The sprite was picked once from the saved character, so
  // a later choice shows only on a newly built canvas.
  for (int i = 0; i < 3; ++i) {
    eng::ui::MakeImage(lives, "Life" + std::to_string(i),
                       Box({0, 0.5f}, {90, 90}, {55.f + 110.f * static_cast<float>(i), 0}),
                       Color(1, 1, 1, 1), Sprite(life));
  }
  // Begins at 370 from the left (centre 450, width 160), exactly where the row of icons ends
  // (centre 205, width 330).
  ui.extraPlayerHealth = Label(inGame, "extraPlayerHealth", Box({0, 1}, {160, 80}, {450, -175}),
                               "+1", 56, kGoldLight, eng::Text::Align::Left);
  // Hidden from the start, so the "+1" is only a placeholder.
  ui.extraPlayerHealth->gameObject()->SetActive(false);

  // The angry bar and the run's progress; both give way to the boss's bar.
  ui.angrySlider =
      eng::ui::MakeSlider(inGame, "angrySlider", Box({0.5f, 1}, {760, 44}, {0, -300}), 0, 50, 50);
  // This slider starts full, at 50 on a range of 0 to 50, while the journey slider below starts
  // empty.
  ui.angrySlider->fillColor = kRed;
  ui.angrySlider->backgroundColor = Color(0.2f, 0.05f, 0.04f, 0.8f);
  // Anchored to the slider's top edge and reaching 52 units above it. As the slider's child, the
  // caption moves and disappears with it.
  Label(ui.angrySlider->gameObject(), "AngryCaption", Span({0, 1}, {1, 1}, {0, 0}, {0, 52}),
        T::kAngry, 36, kCream, eng::Text::Align::Left);
  ui.levelSlider =
      eng::ui::MakeSlider(inGame, "levelSlider", Box({0.5f, 1}, {760, 26}, {0, -385}), 0, 310, 0);
  ui.levelSlider->fillColor = kGoldLight;
  ui.levelSlider->backgroundColor = Color(0.1f, 0.1f, 0.1f, 0.6f);
  Label(ui.levelSlider->gameObject(), "JourneyCaption", Span({0, 1}, {1, 1}, {0, 0}, {0, 44}),
        T::kJourney, 32, kCream, eng::Text::Align::Left);

  // Spans 255 to 385 below the top edge and so covers the angry bar (278 to 322) and part of the
  // journey bar (372 to 398). Shown together they would overlap.
  ObjectRef bossBar =
      eng::ui::MakePanel(inGame, "celulukHealthBarPanel", Box({0.5f, 1}, {800, 130}, {0, -320}));
  ui.celulukHealthBarPanel = bossBar;
  Label(bossBar, "CelulukCaption", Span({0, 0.5f}, {1, 1}), T::kCeluluk, 44, kCream);
  ui.celulukHealthBar =
      eng::ui::MakeSlider(bossBar, "celulukHealthBar", Span({0, 0}, {1, 0.45f}), 0, 5, 5);
  ui.celulukHealthBar->fillColor = kRed;
  // Notches between the five hits he can take.
  for (int i = 1; i < 5; ++i) {
    // Gives 0.2, 0.4, 0.6 and 0.8 of the bar's width, so one segment is one hit on the 0 to 5
    // range. Another number of hits means changing the slider's maximum, the loop's end and this
    // step together.
    const float at = 0.2f * static_cast<float>(i);
    // Left and right anchors are the same point, so the offsets of -3 and 3 alone make the mark 6
    // units wide; it takes the bar's full height at any size.
    eng::ui::MakeImage(ui.celulukHealthBar->gameObject(), "Notch" + std::to_string(i),
                       Span({at, 0}, {at, 1}, {-3, 0}, {3, 0}), kCream)
        ->raycastTarget = false;
  }

  // Bottom corners: villagers towards the next life, coins towards the next shield.
  ObjectRef people =
      Card(inGame, "peopleCollectedPanel", Box({0, 0}, {320, 130}, {200, 130}), kGreenDark);
  ui.peopleCollectedPanel = people;
  eng::ui::MakeImage(people, "WargaIcon", Box({0, 0.5f}, {80, 80}, {70, 0}), Color(1, 1, 1, 1),
                     Sprite(game::sprites::kVillager));
  // Starts 120 units in, clear of the icon, which ends at 110 (centre 70, width 80). The 40 unit
  // inset leaves space for the caption along the card's top.
  ui.PeopleSave_txt = Label(people, "PeopleSave_txt", Fill(120, 10, 20, 40), "0/30", 56, kCream);
  Label(people, "WargaCaption", Span({0, 1}, {1, 1}, {120, -48}, {-20, -10}), T::kVillagers, 30,
        kGoldLight);

  ObjectRef shieldCoins =
      Card(inGame, "powerUpCollectedPanel", Box({1, 0}, {400, 130}, {-240, 130}), kGreenDark);
  ui.powerUpCollectedPanel = shieldCoins;
  Label(shieldCoins, "KepengCaption", Span({0, 0.55f}, {1, 1}, {24, 0}, {-24, -8}), T::kShieldCoins,
        32, kGoldLight, eng::Text::Align::Left);
  // The range of 0 to 100 makes one coin one step, in line with the 100 coins the power-up text
  // promises for a shield.
  ui.powerUpSlider = eng::ui::MakeSlider(shieldCoins, "powerUpSlider",
                                         Span({0, 0.15f}, {1, 0.5f}, {24, 0}, {-24, 0}), 0, 100, 0);
  ui.powerUpSlider->fillColor = kGold;

  // The shield timer, shown while a shield runs.
  ObjectRef timer = Card(inGame, "Slider_Panel", Box({0.5f, 0}, {640, 120}, {0, 330}), kGreenDark);
  ui.Slider_Panel = timer;
  ui.infoSliderImage =
      eng::ui::MakeImage(timer, "infoSliderImage", Box({0, 0.5f}, {90, 90}, {62, 0}),
                         Color(1, 1, 1, 1), Sprite(game::sprites::kShieldGreen));
  // Starts at 124, past the icon's right edge at 107 (centre 62, half width 45). The range of 0 to
  // 3 is what it is built with.
  ui.infoSlider = eng::ui::MakeSlider(timer, "infoSlider",
                                      Span({0, 0.3f}, {1, 0.7f}, {124, 0}, {-28, 0}), 0, 3, 0);
  ui.infoSlider->fillColor = Color::RGBA8(150, 220, 120);
}

// The play button fills the panel and is made before the banner, the hints and the settings
// corner, so it lies beneath them. Its colour has alpha 0: it takes taps without being seen.
void BuildHome(UIManager& ui, ObjectRef canvas) {
  ObjectRef home = eng::ui::MakePanel(canvas, "PanelHome", Fill());
  ui.PanelHome = home;
  eng::ui::MakeImage(home, "HomeShade", Fill(),
                     Color(kGreenDark.r, kGreenDark.g, kGreenDark.b, 0.45f));
  // The whole home panel is the tap-to-play control.
  Button(
      home, "BtnPlayGame", Fill(), "", ui, [](UIManager& u) { u.PlayGame(); }, Color(1, 1, 1, 0.f));
  ObjectRef banner = Card(home, "TitleBanner", Box({0.5f, 0.5f}, {920, 420}, {0, 420}), kRed);
  Label(banner, "Title", Span({0, 0.42f}, {1, 1}, {0, 0}, {0, -20}), T::kTitle, 150, kGoldLight);
  Label(banner, "Subtitle", Span({0, 0}, {1, 0.42f}, {0, 30}, {0, 0}), T::kSubtitle, 76, kCream);
  ObjectRef tap =
      eng::ui::MakePanel(home, "PanelTapPlay", Box({0.5f, 0.5f}, {900, 260}, {0, -260}));
  ui.PanelTapPlay = tap;
  Label(tap, "TapText", Span({0, 0.5f}, {1, 1}), T::kTapToPlay, 66, kGoldLight);
  Label(tap, "HowTo", Span({0, 0}, {1, 0.5f}), T::kHowTo, 36, kCream);
  // Below a notch, as the in-game bar is.
  ObjectRef corner = eng::ui::MakePanel(home, "SettingsCorner", Fill());
  corner->AddComponent<eng::SafeArea>();
  // Must come after the full-panel play button. Made earlier, it would lie underneath, and a tap
  // on it would start the run instead of opening the settings.
  Button(
      corner, "BtnSettings", Box({1, 1}, {340, kThumb}, {-200, -100}), T::kSettings, ui,
      [](UIManager& u) { u.Settings(); }, kGold, 44);
}

// Each action is a lambda without captures that receives the manager as its argument. The manager
// is a component of the same canvas as the buttons, so the two live and go together. Row(n) gives
// the place by index, so inserting a button means renumbering those after it.
void BuildPause(UIManager& ui, ObjectRef canvas) {
  ObjectRef pause = Card(canvas, "PausePanel", Box({0.5f, 0.5f}, {820, 1400}), kRed);
  ui.PausePanel = pause;
  Label(pause, "PauseTitle", Box({0.5f, 1}, {700, 140}, {0, -130}), T::kPause, 100, kGoldLight);
  Button(pause, "BtnResume", Row(0), T::kResume, ui, [](UIManager& u) { u.Resume(); });
  Button(pause, "BtnRetry", Row(1), T::kRetry, ui, [](UIManager& u) { u.Retry(); });
  Button(pause, "BtnHome", Row(2), T::kHome, ui, [](UIManager& u) { u.Home(); });
  Button(pause, "BtnMainMenu", Row(3), T::kMainMenu, ui, [](UIManager& u) { u.MainMenu(); });
  Button(pause, "BtnSettings", Row(4), T::kSettings, ui, [](UIManager& u) { u.Settings(); });
  Button(
      pause, "BtnExit", Row(5), T::kExit, ui, [](UIManager& u) { u.Exit(); }, kCream);
  Button(
      pause, "BtnClose", Box({1, 1}, {kThumb, kThumb}, {-50, -50}), "X", ui,
      [](UIManager& u) { u.Close(); }, kCream, 60, kRedDark);
}

// The replay of the run just ended; what it plays is bound by whoever can play replays.
void WatchAgainButton(ObjectRef panel, const eng::ui::Place& place) {
  // Made with the engine's own MakeButton, without an action and without storing a reference.
  // Whoever binds it has to find it by name, and the name occurs twice, once on the game-over
  // panel and once on the win panel.
  eng::ui::MakeButton(panel, "BtnWatchReplay", place, T::kWatchAgain, kCream, Sprite("button"), 48,
                      kInk);
}

void BuildGameOver(UIManager& ui, ObjectRef canvas) {
  // Five rows of thumb-high buttons, the last one the replay.
  ObjectRef over = Card(canvas, "PanelGameOver", Box({0.5f, 0.5f}, {880, 1480}), kGreen);
  ui.PanelGameOver = over;
  Label(over, "GameOverTitle", Box({0.5f, 1}, {820, 140}, {0, -120}), T::kGameOver, 80, kGoldLight);
  // Makes one line of the totals, caption on the left and value on the right in the same box, and
  // returns only the value label, since the caption never changes. It is used only while this
  // function runs, so capturing by reference is enough.
  auto total = [&](int i, const char* caption, const std::string& name) {
    // The lines sit at -260, -370 and -480. With a height of 90 the last ends at -525, above the
    // first button row, which is placed from -640.
    float y = -260.f - 110.f * static_cast<float>(i);
    Label(over, std::string(caption) + "Caption", Box({0.5f, 1}, {740, 90}, {0, y}), caption, 44,
          kCream, eng::Text::Align::Left);
    return Label(over, name, Box({0.5f, 1}, {740, 90}, {0, y}), "0", 56, kGoldLight,
                 eng::Text::Align::Right);
  };
  ui.peopleSave_GO = total(0, T::kSavedVillagers, "peopleSave_GO");
  ui.distance_GO = total(1, T::kDistance, "distance_GO");
  ui.powerUp_GO = total(2, T::kCoins, "powerUp_GO");
  // The rewarded continue: greyed until an advertisement is loaded.
  auto cont = eng::ui::MakeButton(over, "BtnContinue", Row(0, -640, kThumb, 680), T::kContinueAd,
                                  kGoldLight, Sprite(game::sprites::kButton), 46, kInk);
  cont->interactable = false;
  // The component goes on the canvas and not on this panel, which is switched off below; the
  // canvas stays on. It holds the button it has to enable.
  canvas->AddComponent<game::ShowAdButton>().button = cont;
  Button(over, "BtnRetry", Row(1, -640), T::kRetry, ui, [](UIManager& u) { u.Retry(); });
  Button(over, "BtnHome", Row(2, -640), T::kHome, ui, [](UIManager& u) { u.Home(); });
  Button(over, "BtnMainMenu", Row(3, -640), T::kMainMenu, ui, [](UIManager& u) { u.MainMenu(); });
  WatchAgainButton(over, Row(4, -640));
  // Switched off last. The labels stored above stay valid while hidden, so the totals can be
  // written before the panel is shown.
  over->SetActive(false);
}

void BuildWin(UIManager& ui, ObjectRef canvas) {
  ObjectRef win = Card(canvas, "winPanel", Box({0.5f, 0.5f}, {860, 1060}), kRed);
  ui.winPanel = win;
  Label(win, "WinTitle", Box({0.5f, 1}, {800, 160}, {0, -140}), T::kWin, 110, kGoldLight);
  Label(win, "WinText", Box({0.5f, 1}, {760, 220}, {0, -350}), T::kWinText, 44, kCream);
  // Playing again is the same Retry as on the other panels. The rows start at -560, higher than on
  // the game-over panel, because the text above ends at -460 (centre -350, height 220).
  Button(win, "BtnRetry", Row(0, -560), T::kPlayAgain, ui, [](UIManager& u) { u.Retry(); });
  Button(win, "BtnMainMenu", Row(1, -560), T::kMainMenu, ui, [](UIManager& u) { u.MainMenu(); });
  WatchAgainButton(win, Row(2, -560));
}

// A sub-panel explaining one thing: title, picture, text.
ObjectRef InfoPage(ObjectRef card, const std::string& name, const char* title, const char* text,
                   const char* picture, Color tint = Color(1, 1, 1, 1)) {
  // The page fills the card, so all pages share the same area and only one should be active at a
  // time. The caller keeps the returned object to switch it on.
  ObjectRef page = eng::ui::MakePanel(card, name, Fill());
  Label(page, "Title", Box({0.5f, 1}, {800, 120}, {0, -110}), title, 76, kRedDark);
  eng::ui::MakeImage(page, "Picture", Box({0.5f, 1}, {300, 300}, {0, -360}), tint, Sprite(picture));
  // Stretches with the card: the top inset of 540 clears the picture, which ends at 510 (centre
  // 360, half height 150), and the bottom 260 is left for the buttons.
  Label(page, "Text", Span({0, 0}, {1, 1}, {70, 260}, {-70, -540}), text, 44, kInk);
  page->SetActive(false);
  return page;
}

// One shade and one card serve every page. A page is visible only when both InfoPanel and the page
// itself are active, as both start switched off. BuildInfo stores each page in its own field of
// the manager.
void BuildInfo(UIManager& ui, ObjectRef canvas) {
  ObjectRef info = eng::ui::MakePanel(canvas, "InfoPanel", Fill());
  ui.InfoPanel = info;
  eng::ui::MakeImage(info, "InfoShade", Fill(), kDim);
  ObjectRef card = Card(info, "InfoCard", Box({0.5f, 0.5f}, {920, 1320}), kCream);

  ui.infoWargaPanel = InfoPage(card, "infoWargaPanel", T::kWargaTitle, T::kWargaText, "warga");
  ui.infoPowerupPanel =
      InfoPage(card, "infoPowerupPanel", T::kPowerUpTitle, T::kPowerUpText, "shield_blue");
  ui.infoBantuanPanel =
      InfoPage(card, "infoBantuanPanel", T::kBantuanTitle, T::kBantuanText, game::sprites::kLife);

  // Filled by the gong piece that was picked up.
  ObjectRef gamelan = eng::ui::MakePanel(card, "infoGamelanPanel", Fill());
  ui.infoGamelanPanel = gamelan;
  ui.infoObjectTitle = Label(gamelan, "infoObjectTitle", Box({0.5f, 1}, {800, 120}, {0, -110}),
                             T::kGamelanTitle, 76, kRedDark);
  // The first gong sprite is only a first picture. Title, image and description are stored
  // separately so that each can be replaced for the piece shown.
  ui.infoObjectImage =
      eng::ui::MakeImage(gamelan, "infoObjectImage", Box({0.5f, 1}, {340, 340}, {0, -380}),
                         Color(1, 1, 1, 1), Sprite(game::sprites::kGong[0]));
  ui.infoObjectKeterangan =
      Label(gamelan, "infoObjectKeterangan", Span({0.08f, 0.2f}, {0.92f, 0.56f}), "", 44, kInk);
  gamelan->SetActive(false);

  // The boss's lines; the boss fills and swaps these.
  ObjectRef boss = eng::ui::MakePanel(card, "infoCelulukPanel", Fill());
  ui.infoCelulukPanel = boss;
  Label(boss, "CelulukName", Box({0.5f, 1}, {800, 120}, {0, -110}), T::kCeluluk, 76, kRedDark);
  eng::ui::MakeImage(boss, "CelulukPortrait", Box({0.5f, 1}, {300, 300}, {0, -360}),
                     Color(1, 1, 1, 1), Sprite(game::sprites::kCeluluk));
  // Starts empty and has the same margins as an InfoPage text except for a bottom inset of 300
  // instead of 260, which leaves more room above the buttons.
  ui.celulukText =
      Label(boss, "celulukText", Span({0, 0}, {1, 1}, {70, 300}, {-70, -540}), "", 48, kInk);
  // Calls the same function as the button on the second help page, so the conversation goes on
  // from either page through one path in the manager. The two buttons also share their name, so a
  // search by name needs the page as its start.
  Button(boss, "BtnNextPercakapanCeluluk", Box({1, 0}, {300, kThumb}, {-200, 250}), T::kNext, ui,
         [](UIManager& u) { u.NextPercakapanCeluluk(); });
  boss->SetActive(false);

  ObjectRef help2 = InfoPage(card, "infoBantuan2Panel", T::kBantuan2Title, T::kBantuan2Text,
                             game::sprites::kLife);
  ui.infoBantuan2Panel = help2;
  Button(help2, "BtnNextPercakapanCeluluk", Box({1, 0}, {300, kThumb}, {-200, 250}), T::kNext, ui,
         [](UIManager& u) { u.NextPercakapanCeluluk(); });

  // Belongs to the card and not to a page, so one button closes whichever page is open. It is made
  // after the pages to lie over them, and its reference is kept so the manager can reach it.
  ui.btnClosePanelInfo = Button(
      card, "btnClosePanelInfo", Box({0.5f, 0}, {440, kThumb}, {0, 120}), T::kClose, ui,
      [](UIManager& u) { u.ClosePanelInfo(); }, kRed, 52, kCream);
  info->SetActive(false);
}

}  // namespace

eng::ObjectRef BuildHud(eng::ObjectRef streamer) {
  ObjectRef canvas = eng::ui::MakeCanvas("Canvas", {1080, 1920}, 0.5f, 0);
  canvas->tag = game::tags::kCanvas;
  // Laid out from the width on screens taller than 9:16, so the top bar's boxes keep apart.
  canvas->GetComponent<eng::Canvas>()->fitWidth = true;
  auto& ui = canvas->AddComponent<UIManager>();
  // Without a streamer the canvas is still built and tilesMove simply stays unset. A streamer that
  // is passed in should carry Tiles_Move.
  if (streamer) ui.tilesMove = streamer->GetComponent<game::Tiles_Move>();
  // The position in the list is the meaning: index 0 is the green shield, index 1 the blue one.
  // Code that picks by index depends on this order.
  ui.infoImageData = {Sprite(game::sprites::kShieldGreen), Sprite(game::sprites::kShieldBlue)};
  // Keeps the order of kGong, so index n here is gong piece n. The array has to have at least
  // seven entries.
  ui.textures = {Sprite(game::sprites::kGong[0]), Sprite(game::sprites::kGong[1]),
                 Sprite(game::sprites::kGong[2]), Sprite(game::sprites::kGong[3]),
                 Sprite(game::sprites::kGong[4]), Sprite(game::sprites::kGong[5]),
                 Sprite(game::sprites::kGong[6])};

  // The calls from here on set the stacking: play display, pause button, home, dimming layer,
  // dialogs, settings. Moving one changes what covers it and what takes the taps.
  BuildInGame(ui, canvas);
  // A child of the canvas and not of InGamePanel, so the pause button can be shown or hidden apart
  // from the rest of the play display. It therefore needs a safe area of its own.
  ObjectRef pauseCorner = eng::ui::MakePanel(canvas, "PauseCorner", Fill());
  pauseCorner->AddComponent<eng::SafeArea>();
  ui.BtnPause = Button(
                    pauseCorner, "BtnPause", Box({1, 1}, {kThumb, kThumb}, {-90, -82}), "II", ui,
                    [](UIManager& u) { u.Pause(); }, kCream, 60, kRedDark)
                    ->gameObject();
  BuildHome(ui, canvas);
  // Made after the home and play panels and before the dialogs, so it darkens the first and leaves
  // the second bright.
  ui.Panel = eng::ui::MakeImage(canvas, "Panel", Fill(), kDim)->gameObject();
  BuildPause(ui, canvas);
  BuildGameOver(ui, canvas);
  BuildWin(ui, canvas);
  BuildInfo(ui, canvas);
  // The same audio panel as the main menu's; a data reset has no place in a run.
  ui.SettingsPanel = BuildSettingsPanel(canvas, "SettingsPanel", false);
  return canvas;
}

}  // namespace content
