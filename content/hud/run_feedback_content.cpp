#include "content/hud/run_feedback_content.h"

#include "content/art/library.h"
#include "content/art/palette.h"
#include "content/hud/hud_texts.h"
#include "engine/ui/build.h"
#include "game/ui/run_feedback.h"
#include "game/ui/ui_manager.h"

namespace content {

using namespace art::palette;

const std::vector<EffectLevel>& RunEffectLevels() {
  static const std::vector<EffectLevel> levels = {
      {"coin", 0.5f},     {"hit", 1.f},         {"click", 0.6f},  {"lane", 0.35f}, {"jump", 0.3f},
      {"slide", 0.3f},    {"land", 0.4f},       {"saved", 0.55f}, {"gong", 0.7f},  {"shield", 0.5f},
      {"boss_hit", 0.8f}, {"boss_enter", 0.8f}, {"win", 0.7f},    {"lose", 0.7f}};
  return levels;
}

float RunEffectLevel(const std::string& clip) {
  for (const EffectLevel& l : RunEffectLevels())
    if (clip == l.clip) return l.volume;
  return 1.f;
}

eng::ObjectRef BuildRunFeedback(game::UIManager& ui) {
  // Below the HUD's canvas (order 0): over the street, under every panel.
  eng::ObjectRef canvas = eng::ui::MakeCanvas("FeedbackCanvas", {1080, 1920}, 0.5f, -1);
  auto& fb = canvas->AddComponent<game::RunFeedback>();
  auto sound = [](const char* name) {
    return game::RunFeedback::Sound{sounds::GetClip(name), RunEffectLevel(name)};
  };
  fb.laneSound = sound("lane");
  fb.jumpSound = sound("jump");
  fb.slideSound = sound("slide");
  fb.landSound = sound("land");
  fb.savedSound = sound("saved");
  fb.gongSound = sound("gong");
  fb.shieldSound = sound("shield");
  fb.bossHitSound = sound("boss_hit");
  fb.bossEnterSound = sound("boss_enter");
  fb.winSound = sound("win");
  fb.loseSound = sound("lose");
  fb.fightMusic = sounds::GetClip("music_fight");
  fb.fightVolume = kFightMusicLevel;
  fb.afterFightMusic = sounds::GetClip("music_run");
  fb.afterFightVolume = kAfterFightMusicLevel;
  fb.strikeEffect = art::GetEffect("strike");

  auto flash = eng::ui::MakeImage(canvas, "HitFlash", eng::ui::Fill(), Color(0.9f, 0.05f, 0.02f, 0),
                                  art::GetSprite("edge_glow"));
  flash->raycastTarget = false;
  fb.hitFlash = flash;

  // Gold on a dark drop, readable over the sunlit street.
  eng::ObjectRef cue =
      eng::ui::MakePanel(canvas, "JumpCue", eng::ui::Box({0.5f, 0.5f}, {900, 220}, {0, 280}));
  eng::ui::MakeLabel(cue, "JumpCueShadow", eng::ui::Fill(6, -6, -6, 6), hud_texts::kJumpNow, 150,
                     Color(0.3f, 0.04f, 0.02f, 1.f));
  fb.jumpCueText =
      eng::ui::MakeLabel(cue, "JumpCueText", eng::ui::Fill(), hud_texts::kJumpNow, 150, kGold);
  fb.jumpCue = cue;

  fb.bossBar = ui.celulukHealthBarPanel;
  if (ui.celulukHealthBar) {
    auto notch = eng::ui::MakeImage(ui.celulukHealthBar->gameObject(), "FallingNotch",
                                    eng::ui::Fill(), Color(1.f, 0.93f, 0.8f, 1.f));
    notch->raycastTarget = false;
    fb.fallingNotch = notch;
  }
  return canvas;
}

}  // namespace content
