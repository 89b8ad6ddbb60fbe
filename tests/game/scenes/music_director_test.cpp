// The music across scenes: pieces crossfade on the director's own voices, through a
// scene load too, and the player's music volume is never touched.
#include "game/scenes/music_director.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/synth.h"
#include "tests/support/world.h"

namespace {

using game::MusicDirector;

eng::ClipRef Piece(const char* name) {
  return eng::synth::MakeClip(name, std::vector<float>(44100 * 4, 0.5f));
}

// The level each piece is heard at now (0 when it is not playing).
float Level(const char* clip) {
  float v = 0;
  for (const auto& i : eng::AudioMixer::Get().Voices())
    if (i.clip == clip) {
      EXPECT_EQ(i.group, "Music");
      EXPECT_TRUE(i.loop);
      v += i.volume;
    }
  return v;
}

TEST(MusicDirector, PiecesCrossfadeAtEqualPowerAndSurviveASceneLoad) {
  testing_support::TestWorld w;
  eng::Engine& e = w.engine();
  const eng::ClipRef menu = Piece("menu"), run = Piece("run");
  for (int index : {1, 3}) {
    eng::SceneDef def;
    def.name = index == 1 ? "Menu" : "Run";
    def.build = [&, index] {
      auto& cue = eng::Eng().NewObject("Music")->AddComponent<game::SceneMusic>();
      cue.piece = index == 1 ? menu : run;
      cue.volume = index == 1 ? 0.5f : 0.8f;
    };
    e.RegisterScene(index, def);
  }
  e.LoadScene(1);
  w.Step();
  ASSERT_TRUE(MusicDirector::instance);
  w.StepSeconds(MusicDirector::kFadeSeconds + 0.1f);
  EXPECT_NEAR(Level("menu"), 0.5f, 1e-4f);
  EXPECT_EQ(Level("run"), 0.f);

  e.LoadScene(3);
  w.StepSeconds(MusicDirector::kFadeSeconds / 2);
  ASSERT_TRUE(MusicDirector::instance) << "it outlives the menu";
  const float out = Level("menu"), in = Level("run");
  EXPECT_GT(out, 0.05f);
  EXPECT_LT(out, 0.5f);
  EXPECT_GT(in, 0.05f);
  EXPECT_LT(in, 0.8f);
  // Equal power: halfway, each at about 1/sqrt(2) of its own level.
  EXPECT_NEAR(out / 0.5f, std::sqrt(0.5f), 0.08f);
  EXPECT_NEAR(in / 0.8f, std::sqrt(0.5f), 0.08f);
  w.StepSeconds(MusicDirector::kFadeSeconds);
  EXPECT_EQ(Level("menu"), 0.f) << "faded out and stopped";
  EXPECT_NEAR(Level("run"), 0.8f, 1e-4f);
  EXPECT_EQ(MusicDirector::instance->piece(), run);

  // The same piece again only moves its level: it goes on where it was.
  double before = -1;
  for (const auto& i : eng::AudioMixer::Get().Voices())
    if (i.clip == "run") before = i.position;
  MusicDirector::PlayPiece(run, 0.3f, 0.5f);
  w.StepSeconds(0.6f);
  EXPECT_NEAR(Level("run"), 0.3f, 1e-4f);
  for (const auto& i : eng::AudioMixer::Get().Voices())
    if (i.clip == "run") {
      EXPECT_GT(i.position, before);
    }
  float db = 1;
  ASSERT_TRUE(eng::AudioMixer::Get().GetFloat("MusicVolume", db));
  EXPECT_EQ(db, 0.f) << "the player's music volume is the settings' alone";
}

}  // namespace
