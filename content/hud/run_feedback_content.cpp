/*
 * Keeps one table of effect levels and builds the canvas that carries the run's feedback.
 * BuildRunFeedback looks up each clip, pairs it with its level from the table and hands the pair
 * to the RunFeedback component, while the music takes its levels from the header's constants. It
 * also reads the boss bar out of the UIManager, so the HUD has to be built first.
 */
#include "content/hud/run_feedback_content.h"

#include "content/art/library.h"
#include "content/art/palette.h"
#include "content/hud/hud_texts.h"
#include "engine/ui/build.h"
#include "game/core/asset_names.h"
#include "game/ui/run_feedback.h"
#include "game/ui/ui_manager.h"

namespace content {

using namespace art::palette;

const std::vector<EffectLevel>& RunEffectLevels() {
  // Built on the first call and kept to the end of the program, so the returned reference and the
  // pointers to its entries stay valid.
  static const std::vector<EffectLevel> levels = {
      {game::clips::kCoin, 0.5f},   {game::clips::kHit, 1.f},      {game::clips::kClick, 0.6f},
      {game::clips::kLane, 0.35f},  {game::clips::kJump, 0.3f},    {game::clips::kSlide, 0.3f},
      {game::clips::kLand, 0.4f},   {game::clips::kSaved, 0.55f},  {game::clips::kGong, 0.7f},
      {game::clips::kShield, 0.5f}, {game::clips::kBossHit, 0.8f}, {game::clips::kBossEnter, 0.8f},
      {game::clips::kWin, 0.7f},    {game::clips::kLose, 0.7f}};
  return levels;
}

float RunEffectLevel(const std::string& clip) {
  // The clip is a std::string, so == compares the characters and not the addresses. The first
  // match wins; a second row for the same clip would have no effect.
  for (const EffectLevel& l : RunEffectLevels())
    if (clip == l.clip) return l.volume;
  return 1.f;
}

eng::ObjectRef BuildRunFeedback(game::UIManager& ui) {
  // Below the HUD's canvas (order 0): over the street, under every panel.
  eng::ObjectRef canvas = eng::ui::MakeCanvas("FeedbackCanvas", {1080, 1920}, 0.5f, -1);
  auto& fb = canvas->AddComponent<game::RunFeedback>();
  // Takes clip and level from the same name, so a sound can't be given another one's volume. A new
  // effect needs its row in the table, or it plays at 1.
  auto sound = [](const char* name) {
    return game::RunFeedback::Sound{sounds::GetClip(name), RunEffectLevel(name)};
  };
  fb.laneSound = sound(game::clips::kLane);
  fb.jumpSound = sound(game::clips::kJump);
  fb.slideSound = sound(game::clips::kSlide);
  fb.landSound = sound(game::clips::kLand);
  fb.savedSound = sound(game::clips::kSaved);
  fb.gongSound = sound(game::clips::kGong);
  fb.shieldSound = sound(game::clips::kShield);
  fb.bossHitSound = sound(game::clips::kBossHit);
  fb.bossEnterSound = sound(game::clips::kBossEnter);
  fb.winSound = sound(game::clips::kWin);
  fb.loseSound = sound(game::clips::kLose);
  fb.fightMusic = sounds::GetClip(game::clips::kMusicFight);
  fb.fightVolume = kFightMusicLevel;
  fb.afterFightMusic = sounds::GetClip(game::clips::kMusicRun);
  fb.afterFightVolume = kAfterFightMusicLevel;
  fb.strikeEffect = art::GetEffect("strike");

  // Alpha 0 keeps the glow invisible until something raises it. The image covers the whole canvas,
  // hence the raycastTarget switched off below.
  auto flash = eng::ui::MakeImage(canvas, "HitFlash", eng::ui::Fill(), Color(0.9f, 0.05f, 0.02f, 0),
                                  art::GetSprite(game::sprites::kEdgeGlow));
  flash->raycastTarget = false;
  fb.hitFlash = flash;

  // Gold on a dark drop, readable over the sunlit street.
  eng::ObjectRef cue =
      eng::ui::MakePanel(canvas, "JumpCue", eng::ui::Box({0.5f, 0.5f}, {900, 220}, {0, 280}));
  // Opposite insets of 6 and -6 move the box without shrinking it, so the shadow keeps the text's
  // size and only its position differs. It is made first to lie behind the gold label.
  eng::ui::MakeLabel(cue, "JumpCueShadow", eng::ui::Fill(6, -6, -6, 6), hud_texts::kJumpNow, 150,
                     Color(0.3f, 0.04f, 0.02f, 1.f));
  fb.jumpCueText =
      eng::ui::MakeLabel(cue, "JumpCueText", eng::ui::Fill(), hud_texts::kJumpNow, 150, kGold);
  // The panel is the parent of both labels, so switching it on or off takes text and shadow
  // together.
  fb.jumpCue = cue;

  fb.bossBar = ui.celulukHealthBarPanel;
  // Without a health bar there is nothing to hang the notch on, and fallingNotch stays unset. The
  // notch starts out filling the bar's whole area.
  if (ui.celulukHealthBar) {
    auto notch = eng::ui::MakeImage(ui.celulukHealthBar->gameObject(), "FallingNotch",
                                    eng::ui::Fill(), Color(1.f, 0.93f, 0.8f, 1.f));
    notch->raycastTarget = false;
    fb.fallingNotch = notch;
  }
  return canvas;
}

}  // namespace content
