// Build index 0: the title and the bar while the main menu loads; the audio applier
// starts here, since this scene is loaded once per run.
#include "content/ads_content.h"
#include "content/menus/kit.h"
#include "content/menus/menu_scenes.h"
#include "content/menus/menu_texts.h"
#include "content/menus/prepare.h"
#include "game/core/asset_names.h"
#include "game/core/tags.h"
#include "game/scenes/music_player.h"
#include "game/scenes/splash_screen.h"

namespace content {

eng::SceneDef SplashScene() {
  eng::SceneDef def;
  def.name = "Splash";
  def.prepare = PrepareSteps({{}, {"panel", "button", "life"}, {}});
  def.build = [] {
    using eng::ui::Box;
    namespace T = menu_texts;
    auto& e = eng::Eng();
    e.NewObject("MusicPlayer")->AddComponent<game::MusicPlayer>();
    EnsureAds();  // from launch, so an advertisement is ready by the first lost run

    eng::ObjectRef canvas = eng::ui::MakeCanvas("Canvas", {1080, 1920}, 0.5f, 0);
    canvas->tag = game::tags::kCanvas;
    auto& splash = canvas->AddComponent<game::SplashScreen>();
    eng::ui::MakeImage(canvas, "Backdrop", eng::ui::Fill(), kit::kRedDark);
    eng::ObjectRef banner =
        kit::Card(canvas, "TitleBanner", Box({0.5f, 0.5f}, {920, 520}, {0, 260}), kit::kRed);
    kit::Label(banner, "Title", eng::ui::Span({0, 0.42f}, {1, 1}, {0, 0}, {0, -20}), T::kTitle, 170,
               kit::kGoldLight);
    kit::Label(banner, "Subtitle", eng::ui::Span({0, 0}, {1, 0.42f}, {0, 40}, {0, 0}), T::kSubtitle,
               84, kit::kCream);
    eng::ui::MakeImage(canvas, "Mask", Box({0.5f, 0.5f}, {260, 260}, {0, -220}),
                       eng::Color(1, 1, 1, 1), art::GetSprite(game::sprites::kLife));
    splash.slider = eng::ui::MakeSlider(canvas, "slider", Box({0.5f, 0}, {800, 44}, {0, 300}));
    splash.slider->fillColor = kit::kGold;
    splash.progressText = kit::Label(canvas, "progressText", Box({0.5f, 0}, {600, 90}, {0, 200}),
                                     "0%", 56, kit::kCream);
  };
  return def;
}

}  // namespace content
