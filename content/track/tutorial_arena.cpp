// The tutorial arena: the first run's street, with one lesson at each checkpoint, and
// the swipe hint that shows the gesture of each of the first four.
//
// Lessons along the arena (local z; the arena's z falls as it comes towards the hero,
// so a lesson at 38 reaches him when the arena is at -38):
//   38  barricades in the middle and right lanes: be in the left lane by -35
//   57  barricades in the left and middle lanes: be in the right lane by -58
//   73  a low wall across the road: jump from -67 on
//   86  a high gate across the road: slide from -80 on
//  108  a villager in the right lane, barricades beside him: save him
//  131  a coin in the right lane, barricades beside it: take it
// Every lesson lies past the checkpoint a hit winds back to (0, -40, -60, -75, -95,
// -120), and nothing stands between a checkpoint and its lesson, so a wind-back never
// drags an obstacle back through the hero. A player who follows the hints is in the
// right lane from the second lesson on, where the villager and the coin wait.
#include <memory>

#include "content/art/library.h"
#include "content/track/street.h"
#include "content/track/track_templates.h"
#include "engine/anim/clip.h"
#include "engine/ui/build.h"
#include "game/core/asset_names.h"
#include "game/track/obstacle.h"
#include "game/ui/tutorial_arena.h"

namespace content::track {

namespace {

// Long enough that when the last lesson is done (the arena near -131) its far end
// meets the chunk list standing at 92, and the whole street runs on as one. Until then
// its far part lies under the standing chunks, more than 92 ahead, in the haze.
constexpr float kLength = 224;

void Place(eng::ObjectRef arena, eng::ObjectRef thing, int lane, float z) {
  thing->SetParent(arena, false);
  thing->SetLocalPosition({static_cast<float>(lane) * kLaneOffset, 0, z});
}

void Barricades(eng::ObjectRef arena, std::initializer_list<int> lanes, float z) {
  for (int lane : lanes) Place(arena, BuildBarricade()->gameObject(), lane, z);
}

// The hand moves the way the finger should: fading in, sliding 400 units, fading out.
eng::AnimClipRef SwipeClip(const char* name, eng::Vec2 from, eng::Vec2 to) {
  auto c = eng::AnimationClip::New(name, 1.2f, true);
  c->Curve("", eng::ClipProperty::AnchoredPosition)
      .Key(0.f, {from.x, from.y})
      .Key(0.15f, {from.x, from.y})
      .Key(0.85f, {to.x, to.y})
      .Key(1.2f, {to.x, to.y});
  c->Curve("", eng::ClipProperty::Alpha)
      .Key(0.f, 0.f)
      .Key(0.15f, 1.f)
      .Key(0.75f, 1.f)
      .Key(0.95f, 0.f)
      .Key(1.2f, 0.f);
  c->Curve("", eng::ClipProperty::LocalScale)
      .Key(0.f, eng::Vec3{1.15f, 1.15f, 1})
      .Key(0.15f, eng::Vec3{1, 1, 1})
      .Key(0.85f, eng::Vec3{1, 1, 1})
      .Key(1.f, eng::Vec3{1.1f, 1.1f, 1});
  return c;
}

std::vector<eng::AnimClipRef> SwipeClips() {
  constexpr float d = 200;
  return {SwipeClip("SwipeLeft", {d, 0}, {-d, 0}), SwipeClip("SwipeRight", {-d, 0}, {d, 0}),
          SwipeClip("SwipeUp", {0, -d}, {0, d}), SwipeClip("SwipeDown", {0, d}, {0, -d})};
}

// "SwipeHint": a hand over the road between the hero and the horizon; it takes no clicks.
eng::ObjectRef SwipeHint() {
  eng::ObjectRef hint = eng::Eng().NewPrototype("SwipeHint");
  eng::ui::Apply(hint->AddComponent<eng::RectTransform>(), eng::ui::Box({0.5f, 0.56f}, {260, 260}));
  auto& img = hint->AddComponent<eng::Image>();
  img.sprite = art::GetSprite(game::sprites::kHand);
  img.raycastTarget = false;
  hint->AddComponent<eng::Animation>();
  return hint;
}

}  // namespace

eng::ObjectRef BuildTutorialArena() {
  eng::ObjectRef arena = eng::Eng().NewPrototype("TutorialArena");
  Street(arena, kLength);
  std::vector<Prop> props;
  SplitGate(props, 0.5f);
  PenjorRow(props, 4, kLength - 2, 9);
  Decorate(arena, props);

  Barricades(arena, {0, 1}, 38);
  Barricades(arena, {-1, 0}, 57);
  Place(arena, BuildLowWall()->gameObject(), 0, 73);
  Place(arena, BuildHighGate()->gameObject(), 0, 86);
  eng::ObjectRef villager = BuildVillager("Warga_Tutorial", 1.0f);
  villager->GetChild(0)->SetLocalRotation(eng::Quat::Euler(0, 180, 0));  // facing the hero
  Place(arena, villager, 1, 108);
  Barricades(arena, {-1, 0}, 108);
  Place(arena, BuildCoin(), 1, 131);
  Barricades(arena, {-1, 0}, 131);

  auto& lessons = arena->AddComponent<game::TutorialArena>();
  lessons.swipeObj = SwipeHint();
  lessons.swipeSprites = art::GetSprite(game::sprites::kHand);
  lessons.swipeAnimClip = SwipeClips();
  return arena;
}

}  // namespace content::track
