// Build index 1: the menu over the village street on the feast day, Barong standing in
// the road with the other Barong beside him for the character carousel.
#include "content/hud/run_feedback_content.h"
#include "content/menus/kit.h"
#include "content/menus/labels.h"
#include "content/menus/menu_scenes.h"
#include "content/menus/menu_texts.h"
#include "content/menus/prepare.h"
#include "content/menus/settings_panel.h"
#include "content/menus/story_clips.h"
#include "content/menus/village.h"
#include "engine/anim/animator.h"
#include "engine/render/render.h"
#include "game/core/asset_names.h"
#include "game/core/tags.h"
#include "game/scenes/main_menu_manager.h"
#include "game/scenes/select_characters.h"

namespace content {

namespace {

using eng::ObjectRef;
using eng::ui::Box;
using eng::ui::Fill;
using game::MainMenuManager;
using game::SelectCharacters;
namespace T = menu_texts;

// Makes a prototype that carries just a renderer, for the carousel's list. Both mesh names passed
// in are also in MainMenuScene's prepare list, so the mesh is ready by the time the scene is
// built.
ObjectRef Figure(const char* name, const char* mesh) {
  ObjectRef f = eng::Eng().NewPrototype(name);
  f->AddComponent<eng::Renderer>().mesh = art::GetMesh(mesh);
  return f;
}

// Returns a reference to the component on the new row object, because the character panel has to
// bind its buttons to this same carousel.
SelectCharacters& BuildCarousel() {
  ObjectRef row = eng::Eng().NewObject("SelectCharacters");
  auto& c = row->AddComponent<SelectCharacters>();
  // The order counts: Barong Bangkung comes first, and the character panel starts with that name
  // and with its left arrow disabled. Reorder the list and those two start values must change with
  // it.
  c.characters = {{T::kBarongBangkung, Figure("BarongBangkung", "barong")},
                  {T::kBarongKet, Figure("BarongKet", "barong_ket")}};
  return c;
}

// Joins two components in one panel: the arrows act on the carousel, while the closing button acts
// on both the carousel and the menu. References to the panel, the name label and the arrows are
// stored in those components as they are made.
void BuildCharacterPanel(MainMenuManager& menu, SelectCharacters& carousel, ObjectRef canvas) {
  ObjectRef panel = eng::ui::MakePanel(canvas, "characterPanel", Fill());
  menu.characterPanel = panel;
  // Clear over the figures, but it takes the taps: the menu's buttons wait beneath.
  eng::ui::MakeImage(panel, "CharacterCover", Fill(), eng::Color(0, 0, 0, 0));
  ObjectRef top =
      kit::Card(panel, "CharacterCard", Box({0.5f, 1}, {900, 300}, {0, -230}), kit::kRed);
  kit::Label(top, "CharacterTitle", eng::ui::Span({0, 0.5f}, {1, 1}), T::kChoose, 64,
             kit::kGoldLight);
  carousel.CharacterName = kit::Label(top, "CharacterName", eng::ui::Span({0, 0}, {1, 0.5f}),
                                      T::kBarongBangkung, 56, kit::kCream);
  // The text above is just a start value; this component follows the carousel from then on.
  panel->AddComponent<CharacterNameLabel>().carousel = eng::Ref<SelectCharacters>(&carousel);
  carousel.btnLeftArrow = kit::Button(
      panel, "btnLeftArrow", Box({0, 0.5f}, {160, 200}, {110, 0}), "<", carousel,
      [](SelectCharacters& c) { c.ButtonLeftArrow(); }, kit::kGold, 90);
  // The first figure is the one shown at the start, so there is nothing further left to go to.
  carousel.btnLeftArrow->interactable = false;
  carousel.btnRightArrow = kit::Button(
      panel, "btnRightArrow", Box({1, 0.5f}, {160, 200}, {-110, 0}), ">", carousel,
      [](SelectCharacters& c) { c.ButtonRightArrow(); }, kit::kGold, 90);
  ObjectRef bottom =
      kit::Card(panel, "CharacterFooter", Box({0.5f, 0}, {900, 700}, {0, 410}), kit::kGreen);
  auto chosen = kit::Button(bottom, "BtnCloseCharacters", Box({0.5f, 0.5f}, {560, kit::kThumb}),
                            T::kChosen, menu, [](MainMenuManager& m) { m.CloseCharacters(); });
  // kit::Button has already put CloseCharacters in the list, so Choose is inserted ahead of it:
  // the choice is taken first and the panel closed after. Appending it would turn that order
  // round.
  chosen->onClick.insert(chosen->onClick.begin(),
                         eng::Bind(carousel, [](SelectCharacters& c) { c.Choose(); }));
  panel->SetActive(false);
}

// Asks before quitting. The dim shade fills the screen behind the card, and the panel starts
// hidden, with the menu holding the reference to show it by. The two buttons are 340 wide at
// offsets -190 and 190, which leaves a gap of 40 between them.
void BuildConfirm(MainMenuManager& menu, ObjectRef canvas) {
  ObjectRef confirm = eng::ui::MakePanel(canvas, "confirmPanel", Fill());
  menu.confirmPanel = confirm;
  eng::ui::MakeImage(confirm, "ConfirmShade", Fill(), kit::kDim);
  ObjectRef card = kit::Card(confirm, "ConfirmCard", Box({0.5f, 0.5f}, {860, 620}), kit::kRed);
  kit::Label(card, "ConfirmText", Box({0.5f, 1}, {760, 200}, {0, -160}), T::kQuitQuestion, 64,
             kit::kGoldLight);
  kit::Button(card, "BtnCancel", Box({0.5f, 0}, {340, kit::kThumb}, {-190, 150}), T::kCancel, menu,
              [](MainMenuManager& m) { m.Cancel(); });
  kit::Button(
      card, "BtnExit", Box({0.5f, 0}, {340, kit::kThumb}, {190, 150}), T::kExit, menu,
      [](MainMenuManager& m) { m.Exit(); }, kit::kCream);
  confirm->SetActive(false);
}

// Puts the MainMenuManager on the canvas and fills in its references while building the widgets.
// Later children lie over earlier ones, so the full-screen panels have to be made after the banner
// and the buttons they cover.
void BuildMenuCanvas(SelectCharacters& carousel) {
  ObjectRef canvas = eng::ui::MakeCanvas("Canvas", {1080, 1920}, 0.5f, 0);
  canvas->tag = game::tags::kCanvas;
  auto& menu = canvas->AddComponent<MainMenuManager>();

  ObjectRef banner =
      kit::Card(canvas, "TitleBanner", Box({0.5f, 1}, {860, 360}, {0, -250}), kit::kRed);
  kit::Label(banner, "Title", eng::ui::Span({0, 0.42f}, {1, 1}, {0, 0}, {0, -16}), T::kTitle, 140,
             kit::kGoldLight);
  kit::Label(banner, "Subtitle", eng::ui::Span({0, 0}, {1, 0.42f}, {0, 26}, {0, 0}), T::kSubtitle,
             70, kit::kCream);

  ObjectRef buttons =
      eng::ui::MakePanel(canvas, "MenuButtons", Box({0.5f, 0}, {640, 1000}, {0, 500}));
  // One entry a button, from the top down: object name, caption and the menu operation it calls.
  // The first entry also gets the lighter gold and the larger text in the loop below.
  const struct {
    const char* name;
    const char* label;
    void (MainMenuManager::*op)();
  } rows[] = {{"BtnPlayGame", T::kPlay, &MainMenuManager::PlayGame},
              {"BtnCharacters", T::kCharacters, &MainMenuManager::Characters},
              {"BtnSettings", T::kSettings, &MainMenuManager::Settings},
              {"BtnAbout", T::kAbout, &MainMenuManager::About},
              {"BtnQuit", T::kQuit, &MainMenuManager::Quit}};
  // Six rows a thumb tall fit under the Barong only a little closer together than a card's.
  constexpr float kGap = 14;
  // Offsets go down from the panel's top by 145 + 14 = 159 a row: -80, -239, -398 and so on.
  auto row = [&](int i) {
    return eng::ui::Box({0.5f, 1.f}, {560, kit::kThumb},
                        {0.f, -80 - static_cast<float>(i) * (kit::kThumb + kGap)});
  };
  // Declared outside the loop because its last value is used again: after five entries it is 5,
  // which puts the best-run button at -80 - 5 * 159 = -875 in a panel 1000 high. Another entry in
  // the table would push that button down by 159 more.
  int i = 0;
  for (const auto& r : rows) {
    // Copied so the handler holds the member pointer itself; it runs long after this loop and the
    // table are gone.
    auto op = r.op;
    kit::Button(
        buttons, r.name, row(i), r.label, menu, [op](MainMenuManager& m) { (m.*op)(); },
        i == 0 ? kit::kGoldLight : kit::kGold, i == 0 ? 64 : 52);
    ++i;
  }

  // The best run, once there is one, is the column's last row: it used to sit in a corner
  // over the bottom rows.
  auto best = eng::ui::MakeButton(buttons, "BtnBestRun", row(i), T::kBestRun, kit::kCream,
                                  art::GetSprite("button"), 44, kit::kInk);
  best->gameObject()->SetActive(false);

  BuildCharacterPanel(menu, carousel, canvas);
  menu.SettingUI = BuildSettingsPanel(canvas, "SettingUI", true);
  BuildConfirm(menu, canvas);
  // Made last, so the loading screen covers the other panels too.
  kit::LoadingParts loading = kit::LoadingPanel(canvas, "loadingPanel");
  menu.loadingPanel = loading.panel;
  menu.slider = loading.slider;
  menu.progressValue = loading.label;
}

}  // namespace

// Describes the scene without building it: prepare holds the steps that make its assets one by
// one, and build creates the objects afterwards. A mesh, sprite or sound newly used in the build
// belongs in these lists too, so that its making stays part of the loading bar's work.
eng::SceneDef MainMenuScene() {
  eng::SceneDef def;
  def.name = "MainMenu";
  def.prepare = PrepareSteps({{"ground", "road", "penjor", "split_gate", "shrine", "tree",
                               "villager", "barong", "barong_ket"},
                              {"panel", "button"},
                              {game::clips::kMusicMenu, game::clips::kClick}});
  def.build = [] {
    VillageDesign village;
    // The street begins behind the camera, which stands near z -5.6, and runs on well past the
    // last resident at z 33.
    village.fromZ = -18;
    village.toZ = 90;
    village.residents = {{-2.0f, 6, 150}, {1.9f, 9, 210},   {-1.6f, 15, 170},
                         {2.2f, 20, 200}, {-2.3f, 27, 160}, {1.5f, 33, 190}};
    BuildVillage(village);
    // The same position and angles as the first keys of MenuCameraState, so the view does not jump
    // when the animator takes over. Change one and the other has to follow.
    ObjectRef cam = BuildSceneCamera(MenuCameraStart(), {17, 0, 0}, village.sky);
    cam->AddComponent<eng::Animator>().controller = OneState("MenuCamera", MenuCameraState());
    // The carousel has to exist before the canvas, whose character panel binds buttons to it.
    BuildMenuCanvas(BuildCarousel());

    BuildMusic("MenuMusic", game::clips::kMusicMenu, kMenuMusicLevel);
  };
  return def;
}

}  // namespace content
