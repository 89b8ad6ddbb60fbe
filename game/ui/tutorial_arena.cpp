#include "game/ui/tutorial_arena.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "game/core/game_manager.h"
#include "game/core/item_manager.h"
#include "game/core/player_data.h"
#include "game/core/tags.h"
#include "game/player/player_move.h"
#include "game/track/tags.h"
#include "game/track/tiles_move.h"
#include "game/ui/ui_manager.h"

namespace game {

bool TutorialArena::hitObstacle = false;

namespace {

constexpr float kWindBackSpeed = 100;

// The four gestures: each completes once the arena has come far enough with the hero
// doing what the hint shows. The hint shows from where doing the move at once gets the
// hero past the lesson (the first barricades behind him before he crosses their lanes;
// the wall or the gate near enough for the jump or the slide to last), so a player who
// follows it at once is never wound back, and it stays up until the step is done. A jump
// made from one frame to 0.3 s after its hint clears the wall; the other moves allow more.
struct Gesture {
  const char* name;  // of the lane or the direction, as the enumerations name them
  bool lane;         // the hero's lane, else his input direction
  float atZ;
  float showZ;
};
constexpr Gesture kGestures[4] = {{"Left", true, -35, 0},
                                  {"Right", true, -58, -42},
                                  {"Up", false, -67, -68.5f},
                                  {"Down", false, -80, -79}};
// Checkpoints of steps 0 to 5.
constexpr float kWindBack[] = {0, -40, -60, -75, -95, -120};

}  // namespace

std::optional<float> TutorialArena::WindBackZ(int step) {
  if (step < 0 || step >= static_cast<int>(std::size(kWindBack))) return std::nullopt;
  return kWindBack[step];
}

void TutorialArena::OnEnable() {
  hitObstacle = false;
  if (newSwipeObj) return;  // enabled again: the hint is already on the interface
  auto& e = eng::Eng();
  newSwipeObj = e.Instantiate(swipeObj);
  newSwipeObj->SetParent(e.FindWithTag(tags::kCanvas), false);
  // Behind every panel and menu: the hint never covers a button.
  newSwipeObj->SetSiblingIndex(0);
  swipeImage = newSwipeObj->GetComponent<eng::Image>();
  swipeAnimation = newSwipeObj->GetComponent<eng::Animation>();
}

void TutorialArena::Start() { newSwipeObj->SetActive(false); }

void TutorialArena::Update() {
  if (GameManager::instance->state() != GameState::Play) return;
  eng::Object& self = object();
  self.Translate(Tiles_Move::moveVector * (Tiles_Move::get->m_Speed * eng::Clock().deltaTime),
                 eng::Space::Self);
  Proses();
  HitObstacle();
  if (self.position().z < kRemoveBelowZ) eng::Eng().Destroy(gameObject());
}

void TutorialArena::Proses() {
  const float z = object().position().z;
  if (tutorialIndex <= 3) {
    const Gesture& g = kGestures[tutorialIndex];
    const PlayerMove& hero = *PlayerMove::instace;
    newSwipeObj->SetActive(z <= g.showZ);
    swipeAnimation->Play();
    const char* done = g.lane ? PositionName(hero.positionStand) : DirectionName(hero.directInput);
    if (std::string_view(done) == g.name && z <= g.atZ) {
      // The lane steps stop the hint's clip; the moves only hide it.
      if (tutorialIndex <= 1) swipeAnimation->Stop();
      tutorialIndex += 1;
      newSwipeObj->SetActive(false);
    }
  } else if (tutorialIndex == 4) {
    if (ItemManager::PeopleSave == 1) {
      UIManager::instance->OpenPanelInfo("warga");
      tutorialIndex = 5;
    }
  } else if (tutorialIndex == 5) {
    if (ItemManager::PowerUpCollected == 1) {
      UIManager::instance->OpenPanelInfo("powerUp");
      tutorialIndex = kComplete;
    }
  }
  swipeImage->sprite = swipeSprites;
  if (tutorialIndex <= 3) {
    const eng::AnimClipRef& clip = swipeAnimClip[static_cast<size_t>(tutorialIndex)];
    swipeAnimation->AddClip(clip);
    swipeAnimation->clip = clip->name;
    swipeAnimation->Play();
  }
  // Written when the step changes only: the store then always holds the current step
  // without a disk write every frame.
  const float step = static_cast<float>(tutorialIndex);
  if (PlayerData::Load(PlayerData::key_Tutorial) != step)
    PlayerData::Save(PlayerData::key_Tutorial, step);
}

void TutorialArena::HitObstacle() {
  if (!hitObstacle) return;
  const std::optional<float> target = WindBackZ(tutorialIndex);
  if (!target) return;  // complete: nothing to wind back to, and the flag stays
  eng::Object& self = object();
  const float allowed = eng::Clock().deltaTime * kWindBackSpeed;
  self.SetPosition(eng::MoveTowards(self.position(), {0, 0, *target}, allowed));
  if (self.position().z == *target) hitObstacle = false;
}

void TutorialArena::OnTriggerEnter(eng::Ref<eng::Collider> other) {
  if (!IsTagged(other, tags::kTutorialSkip)) return;
  // Skips the gestures; a step already past them stays where it is.
  tutorialIndex = std::max(tutorialIndex, 4);
  newSwipeObj->SetActive(false);
}

void TutorialArena::OnDestroy() {
  // The hint lives on the interface, not under the arena: it goes with the arena.
  if (newSwipeObj) eng::Eng().Destroy(newSwipeObj);
}

}  // namespace game
