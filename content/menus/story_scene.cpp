// Build index 2: the story. The camera rides into the village, the Celuluk rises in the
// street and glides through it, striking the villagers grey, and they ask for help.
#include <memory>

#include "content/hud/run_feedback_content.h"
#include "content/menus/kit.h"
#include "content/menus/labels.h"
#include "content/menus/menu_scenes.h"
#include "content/menus/menu_texts.h"
#include "content/menus/prepare.h"
#include "content/menus/story_clips.h"
#include "content/menus/village.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "game/core/asset_names.h"
#include "game/core/tags.h"
#include "game/scenes/story_manager.h"

namespace content {

namespace {

using eng::ObjectRef;
using eng::ui::Box;
using eng::ui::Fill;
using game::StoryManager;
namespace T = menu_texts;

// Where the demon rises; he glides on to z 155 at 20 a second.
constexpr eng::Vec3 kCelulukStart{0, 0, 62};

ObjectRef BuildCeluluk() {
  ObjectRef c = eng::Eng().NewObject("celuluk");
  c->tag = game::tags::kEnemy;
  c->SetPosition(kCelulukStart);
  ObjectRef visual = eng::Eng().NewObject("Visual", c);
  visual->SetLocalRotation(eng::Quat::Euler(0, 180, 0));  // faces the camera
  visual->AddComponent<eng::Renderer>().mesh = art::GetMesh("celuluk");
  // A moving body, so the residents' triggers feel him pass.
  c->AddComponent<eng::Rigidbody>();
  auto& reach = c->AddComponent<eng::SphereCollider>();
  reach.isTrigger = true;
  reach.radius = 1.3f;
  reach.center = {0, 1.4f, 0};
  c->AddComponent<eng::Animator>().controller = OneState("CelulukStory", CelulukSpawnState());
  auto& cry = c->AddComponent<eng::AudioSource>();
  cry.clip = sounds::GetClip(game::clips::kBossCry);
  cry.playOnAwake = true;
  return c;
}

void BuildStoryCanvas(StoryManager& story) {
  ObjectRef canvas = eng::ui::MakeCanvas("Canvas", {1080, 1920}, 0.5f, 0);
  canvas->tag = game::tags::kCanvas;

  ObjectRef penduduk =
      kit::Card(canvas, "pendudukImg", Box({0.5f, 1}, {860, 420}, {0, -300}), kit::kCream);
  for (int i = 0; i < 3; ++i)
    eng::ui::MakeImage(penduduk, "Warga" + std::to_string(i),
                       Box({0.5f, 0.5f}, {260, 260}, {-270.f + 270.f * static_cast<float>(i), 0}),
                       eng::Color(1, 1, 1, 1), art::GetSprite(game::sprites::kVillager));
  story.pendudukImg = penduduk;

  ObjectRef panel = eng::ui::MakePanel(canvas, "storyPanel", Fill());
  story.storyPanel = panel;
  ObjectRef card = kit::Card(panel, "StoryCard", Box({0.5f, 0}, {980, 560}, {0, 360}), kit::kRed);
  story.storyText = kit::Label(card, "storyText", Fill(60, 110, 60, 50), "", 50, kit::kCream);
  // The Barong the villagers call on, over the card's top edge.
  story.barongImg =
      eng::ui::MakeImage(card, "barongImg", Box({0.5f, 1}, {240, 240}, {0, 60}),
                         eng::Color(1, 1, 1, 1), art::GetSprite(game::sprites::kLife));
  story.barongImg->raycastTarget = false;
  story.barongSprites[0] = art::GetSprite(game::sprites::kLife);
  story.barongSprites[1] = art::GetSprite(game::sprites::kLifeKet);
  auto& hint = panel->AddComponent<StoryTapHint>();
  hint.story = eng::Ref<StoryManager>(&story);
  hint.hint = kit::Label(card, "TapHint", eng::ui::Span({0, 0}, {1, 0}, {0, 30}, {0, 100}),
                         T::kTapToNext, 36, kit::kGoldLight)
                  ->gameObject();
  // Last, so it is on top: a tap anywhere turns the page.
  auto tap = eng::ui::MakeButton(panel, "BtnTapToNext", Fill(), "", eng::Color(1, 1, 1, 0));
  tap->onClick.push_back(eng::Bind(story, [](StoryManager& s) { s.TapToNext(); }));

  ObjectRef end = eng::ui::MakePanel(canvas, "endStoryPanel", Box({0.5f, 0}, {760, 200}, {0, 180}));
  story.endStoryPanel = end;
  kit::Button(
      end, "BtnToGamePlay", Fill(), T::kToGamePlay, story, [](StoryManager& s) { s.ToGamePlay(); },
      kit::kGoldLight, 64);
  end->SetActive(false);

  kit::LoadingParts loading = kit::LoadingPanel(canvas, "loadingGameplayPanel");
  story.loadingGameplayPanel = loading.panel;
  story.slider = loading.slider;
  story.progressValue = loading.label;
}

}  // namespace

eng::SceneDef StoryScene() {
  eng::SceneDef def;
  def.name = "Story";
  def.prepare = PrepareSteps(
      {{"ground", "road", "penjor", "split_gate", "shrine", "tree", "villager", "celuluk"},
       {"panel", "button", "warga", "life", "life_ket"},
       {game::clips::kMusicMenu, game::clips::kBossCry}});
  def.build = [] {
    auto& e = eng::Eng();
    VillageDesign village;
    village.fromZ = -36;
    village.toZ = 200;
    // In the road and at its edges, where the demon's glide brushes them.
    for (float z = 72; z <= 150; z += 9)
      village.residents.push_back({static_cast<int>(z) % 2 ? -1.3f : 1.3f, z, 180});
    village.residents.push_back({-2.1f, 20, 120});
    village.residents.push_back({2.0f, 34, 240});
    village.residents.push_back({-1.8f, 46, 90});
    BuildVillage(village);

    ObjectRef cam = BuildSceneCamera(StoryCameraStart(), {12, 0, 0}, village.sky, 200.f);
    cam->AddComponent<eng::Animator>().controller = OneState("StoryCamera", StoryCameraState());

    ObjectRef celuluk = BuildCeluluk();

    // Its object's heading (+z) is the way of the glide.
    ObjectRef director = e.NewObject("StoryManager");
    auto& story = director->AddComponent<StoryManager>();
    story.cameraAnim = cam->GetComponent<eng::Animator>();
    story.cameraTransform = cam;
    story.celuluk = celuluk;
    story.celulukAnimFirst = celuluk->GetComponent<eng::Animator>();
    BuildStoryCanvas(story);

    BuildMusic("StoryMusic", game::clips::kMusicMenu, kMenuMusicLevel);
  };
  return def;
}

}  // namespace content
