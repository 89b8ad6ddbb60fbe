#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <functional>
#include <thread>

#include "content/art/library.h"
#include "content/hud/run_feedback_content.h"
#include "engine/audio/audio.h"
#include "engine/audio/loudness.h"
#include "engine/audio/synth.h"
#include "platform/headless/silent_audio.h"
#include "tests/support/world.h"

namespace {

using eng::AudioSource;

// The mixer starts as the master bus alone; these tests use it as a game would, with music
// and effects under it, a volume on each, and effects where a voice names no group.
class AudioMixer : public eng::AudioMixer {
 public:
  AudioMixer() {
    AddGroup("Music", "Master");
    AddGroup("SFX", "Master");
    ExposeParameter("MasterVolume", "Master");
    ExposeParameter("MusicVolume", "Music");
    ExposeParameter("MasterSFXVolume", "SFX");
    SetDefaultGroup("SFX");
  }
};
using eng::ClipRef;

ClipRef Constant(const char* name, float seconds, float value = 0.5f, int rate = 44100) {
  std::vector<float> s(static_cast<size_t>(seconds * rate), value);
  return eng::synth::MakeClip(name, std::move(s), rate);
}

bool Logged(testing_support::TestWorld& w, const std::string& part) {
  for (const auto& l : w.log().lines())
    if (l.text.find(part) != std::string::npos) return true;
  return false;
}

// ---- mixer: decibels down the group chain ----

struct ChainCase {
  float master, music, sfx;  // dB
  float gMaster, gMusic, gSfx;
};

TEST(AudioMixer, DecibelsMultiplyDownTheGroupChain) {
  const ChainCase cases[] = {
      {0, 0, 0, 1, 1, 1},
      {-20, 0, 0, 0.1f, 0.1f, 0.1f},
      {-20, -20, 0, 0.1f, 0.01f, 0.1f},
      {0, -25, -50, 1, 0.0562341f, 0.00316228f},  // slider 0 is quiet, not silent
      {-6.0206f, 0, -6.0206f, 0.5f, 0.5f, 0.25f},
      {-80, 0, 0, 0, 0, 0},  // the floor is silence for everything under Master
      {0, -200, 0, 1, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.master << " " << c.music << " " << c.sfx);
    AudioMixer m;
    ASSERT_TRUE(m.SetFloat("MasterVolume", c.master));
    ASSERT_TRUE(m.SetFloat("MusicVolume", c.music));
    ASSERT_TRUE(m.SetFloat("MasterSFXVolume", c.sfx));
    EXPECT_NEAR(m.GroupGain("Master"), c.gMaster, 1e-4f);
    EXPECT_NEAR(m.GroupGain("Music"), c.gMusic, 1e-4f);
    EXPECT_NEAR(m.GroupGain("SFX"), c.gSfx, 1e-4f);
    float db = 1;
    ASSERT_TRUE(m.GetFloat("MusicVolume", db));
    EXPECT_FLOAT_EQ(db, c.music);  // the value as set, not as clamped for the gain
  }
}

TEST(AudioMixer, GroupsAndParametersAddedByContent) {
  testing_support::TestWorld w;
  AudioMixer m;
  m.AddGroup("UI", "SFX");
  m.AddGroup("Stray", "Nowhere");  // falls under Master
  m.ExposeParameter("UIVolume", "UI");
  m.ExposeParameter("MasterVolume", "Master");  // exposing again is harmless
  ASSERT_TRUE(m.SetFloat("MasterSFXVolume", -20));
  ASSERT_TRUE(m.SetFloat("UIVolume", -20));
  EXPECT_NEAR(m.GroupGain("UI"), 0.01f, 1e-5f);
  ASSERT_TRUE(m.SetFloat("MasterVolume", -20));
  EXPECT_NEAR(m.GroupGain("UI"), 0.001f, 1e-6f);
  EXPECT_NEAR(m.GroupGain("Stray"), 0.1f, 1e-5f);

  EXPECT_FALSE(m.SetFloat("NoSuchVolume", 0));
  EXPECT_FALSE(m.SetFloat("MusicVolume", std::nanf("")));
  float db = 7;
  EXPECT_FALSE(m.GetFloat("NoSuchVolume", db));
  EXPECT_EQ(db, 7);
  EXPECT_EQ(m.GroupGain("NoSuchGroup"), 0.f);
  EXPECT_TRUE(Logged(w, "parent group 'Nowhere'"));
}

// ---- sources on the headless clock ----

class AudioSourceTest : public testing::Test {
 protected:
  AudioSourceTest() {
    headless::SilentAudioDevice::Install(w.engine());
    obj = w.engine().NewObject("emitter");
    src = eng::Ref<AudioSource>(&obj->AddComponent<AudioSource>());
  }
  eng::AudioMixer& mixer() { return eng::AudioMixer::Get(); }
  double Position() const { return src->time(); }

  testing_support::TestWorld w;
  eng::ObjectRef obj;
  eng::Ref<AudioSource> src;
};

TEST_F(AudioSourceTest, PositionsAdvanceWithRealTimeAndClipsEnd) {
  src->clip = Constant("one_second", 1.f);
  src->Play();
  EXPECT_TRUE(src->isPlaying());
  w.Step(30);
  EXPECT_NEAR(Position(), 0.5, 1e-3);
  // A paused game keeps its sounds going.
  w.engine().time.timeScale = 0;
  w.Step(15);
  EXPECT_NEAR(Position(), 0.75, 1e-3);
  w.Step(16);
  EXPECT_FALSE(src->isPlaying());
  EXPECT_EQ(mixer().playingCount(), 0);
}

TEST_F(AudioSourceTest, LoopWrapsAndFollowsTheSourceFlag) {
  src->clip = Constant("one_second", 1.f);
  src->loop = true;
  src->Play();
  w.Step(90);
  EXPECT_TRUE(src->isPlaying());
  EXPECT_NEAR(Position(), 0.5, 1e-3);
  // Switching the loop off lets the clip run out at its end.
  src->loop = false;
  w.Step(29);
  EXPECT_TRUE(src->isPlaying());
  w.Step(2);
  EXPECT_FALSE(src->isPlaying());
}

TEST_F(AudioSourceTest, OneShotsOverlapAndStopEndsThemAll) {
  src->clip = Constant("bed", 2.f);
  src->loop = true;
  src->Play();
  ClipRef coin = Constant("coin", 0.2f);
  src->PlayOneShot(coin);
  src->PlayOneShot(coin, 0.5f);
  auto v = mixer().Voices();
  ASSERT_EQ(v.size(), 3u);
  EXPECT_FALSE(v[1].loop);
  EXPECT_TRUE(v[2].oneShot);
  EXPECT_FLOAT_EQ(v[2].volume, 0.5f);

  // Play restarts the clip; the one-shots keep their place.
  w.Step(6);
  src->Play();
  v = mixer().Voices();
  ASSERT_EQ(v.size(), 3u);
  EXPECT_EQ(v[2].clip, "bed");
  EXPECT_NEAR(v[2].position, 0.0, 1e-9);
  EXPECT_NEAR(v[0].position, 0.1, 1e-3);

  w.Step(7);  // one-shots run out, the looping clip goes on
  EXPECT_EQ(mixer().playingCount(), 1);
  src->PlayOneShot(coin);
  src->Stop();
  EXPECT_FALSE(src->isPlaying());
  EXPECT_EQ(mixer().playingCount(), 0);
}

TEST_F(AudioSourceTest, ImpactSwapsALoopForAOneOffClip) {
  // The obstacle's impact: stop, loop off, set the clip, play.
  src->clip = Constant("engine_hum", 0.5f);
  src->loop = true;
  src->Play();
  w.Step(60);
  src->Stop();
  src->loop = false;
  src->clip = Constant("hit", 0.25f);
  src->Play();
  auto v = mixer().Voices();
  ASSERT_EQ(v.size(), 1u);
  EXPECT_EQ(v[0].clip, "hit");
  EXPECT_FALSE(v[0].loop);
  w.Step(16);
  EXPECT_FALSE(src->isPlaying());
}

TEST_F(AudioSourceTest, DisabledOrDestroyedSourcesLeaveNoVoices) {
  src->clip = Constant("loop", 1.f);
  src->loop = true;
  src->Play();
  src->PlayOneShot(src->clip);
  obj->SetActive(false);
  EXPECT_EQ(mixer().playingCount(), 0);
  src->Play();  // refused while inactive
  EXPECT_EQ(mixer().playingCount(), 0);
  EXPECT_TRUE(Logged(w, "enable it first"));

  obj->SetActive(true);
  src->Play();
  w.engine().Destroy(obj);
  w.Step();
  EXPECT_EQ(mixer().playingCount(), 0);

  // playOnAwake on a copied template starts the copy's own clip.
  auto proto = w.engine().NewPrototype("music_box");
  auto& ps = proto->AddComponent<AudioSource>();
  ps.clip = Constant("tune", 1.f);
  ps.playOnAwake = true;
  ps.outputGroup = "Music";
  auto copy = w.engine().Instantiate(proto);
  ASSERT_EQ(mixer().playingCount(), 1);
  EXPECT_EQ(mixer().Voices()[0].source, copy->GetComponent<AudioSource>().id());
}

TEST_F(AudioSourceTest, LevelFollowsVolumeAndGroupParameters) {
  src->clip = Constant("tone", 1.f, 0.5f);
  src->loop = true;
  src->Play();
  auto& device = *w.engine().GetService<headless::SilentAudioDevice>();
  device.SetListening(true);
  w.Step();
  EXPECT_NEAR(device.lastPeak(), 0.5f, 1e-4f);
  ASSERT_TRUE(mixer().SetFloat("MasterSFXVolume", -20));
  src->volume = 0.5f;
  w.Step();
  EXPECT_NEAR(mixer().Voices()[0].gain, 0.05f, 1e-5f);
  EXPECT_NEAR(device.lastPeak(), 0.025f, 1e-5f);
  EXPECT_NEAR(device.lastRms(), 0.025f, 1e-5f);
  ASSERT_TRUE(mixer().SetFloat("MusicVolume", -80));  // another branch: no effect here
  w.Step();
  EXPECT_NEAR(device.lastPeak(), 0.025f, 1e-5f);
}

// The engine's mixer knows no game's groups: the master bus alone, where a voice that names
// no group goes until the game picks another default.
TEST(AudioMixerTest, StartsAsTheMasterBusAloneAndTakesTheGamesDefault) {
  testing_support::TestWorld w;
  eng::AudioMixer bare;
  EXPECT_TRUE(bare.HasGroup("Master"));
  EXPECT_FALSE(bare.HasGroup("Music"));
  EXPECT_FALSE(bare.HasGroup("SFX"));
  float db = 0;
  EXPECT_FALSE(bare.GetFloat("MasterVolume", db)) << "no parameter until the game exposes one";
  ASSERT_TRUE(bare.PlayEffect(Constant("click", 0.1f)));
  EXPECT_EQ(bare.Voices().back().group, "Master");

  bare.SetDefaultGroup("Nowhere");
  EXPECT_EQ(bare.defaultGroup(), "Master") << "an unknown default is refused";
  bare.AddGroup("Effects", "Master");
  bare.SetDefaultGroup("Effects");
  ASSERT_TRUE(bare.PlayEffect(Constant("click", 0.1f)));
  EXPECT_EQ(bare.Voices().back().group, "Effects");
}

// ---- Mix: the device's pull ----

// A clip made in the background keeps time as silence until it is there, then plays
// from where the clock has got to; one whose maker fails stays silent, never hangs.
TEST(AudioMix, ALateClipPlaysSilenceOfItsLengthUntilMade) {
  std::atomic<bool> go{false};
  ClipRef late = eng::synth::MakeLater("late", 1.f, [&] {
    while (!go) std::this_thread::yield();
    return std::vector<float>(10, 0.5f);  // short: padded with silence to its length
  });
  EXPECT_FLOAT_EQ(late->length(), 1.f);
  AudioMixer m;
  m.Start({}, late, 1.f, "SFX", false, false);
  float out[4];
  m.Mix(out, 4, 44100, 1);
  EXPECT_EQ(out[0], 0.f);
  EXPECT_EQ(m.playingCount(), 1);
  go = true;
  late->Wait();
  EXPECT_EQ(late->samples.size(), 44100u);
  m.Mix(out, 4, 44100, 1);
  EXPECT_NEAR(out[0], 0.5f, 1e-6f);  // samples 4..7: inside the ten that were made

  // An effect started before the background has made it is made there and then.
  std::atomic<bool> busy{false}, free{false};
  eng::JobRef blocker = eng::RunInBackground([&] {
    busy = true;
    while (!free) std::this_thread::yield();
  });
  while (!busy) std::this_thread::yield();
  ClipRef effect = eng::synth::MakeLater(
      "effect", 0.1f, [] { return std::vector<float>(4410, 0.25f); }, eng::UntilMade::MakeOnPlay);
  EXPECT_FALSE(effect->ready());
  m.Start({}, effect, 1.f, "SFX", false, true);
  EXPECT_TRUE(effect->ready());
  m.Mix(out, 4, 44100, 1);
  EXPECT_NEAR(out[0], 0.5f + 0.25f, 1e-6f);
  free = true;
  blocker->Finish();  // it reads this frame's flags

  ClipRef failed = eng::synth::MakeLater(
      "failed", 0.5f, []() -> std::vector<float> { throw std::runtime_error("no"); });
  failed->Wait();
  EXPECT_EQ(failed->samples.size(), 22050u);
  EXPECT_EQ(eng::synth::Peak(failed->samples), 0.f);
}

TEST(AudioMix, OutputScalesWithTheGroupChain) {
  const struct {
    const char* param;
    float db;
    const char* group;
    float expected;  // for a 0.5 clip
  } cases[] = {
      {"MasterSFXVolume", 0, "SFX", 0.5f},
      {"MasterSFXVolume", -20, "SFX", 0.05f},
      {"MasterVolume", -6.0206f, "Music", 0.25f},
      {"MusicVolume", -20, "SFX", 0.5f},  // other branch
      {"MasterVolume", -80, "SFX", 0.f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.param << " " << c.db << " " << c.group);
    AudioMixer m;
    ASSERT_TRUE(m.SetFloat(c.param, c.db));
    ASSERT_TRUE(m.Start({}, Constant("c", 1.f), 1.f, c.group, false, false));
    float out[2 * 64];
    m.Mix(out, 64, 44100, 2);
    for (float x : out) ASSERT_NEAR(x, c.expected, 1e-5f);
  }
}

TEST(AudioMix, SumsVoicesClipsAndAdvancesAtTheDeviceRate) {
  AudioMixer m;
  EXPECT_FALSE(m.deviceClock());
  // A 22.05 kHz clip pulled at 44.1 kHz plays at its own speed: half a sample per frame.
  std::vector<float> ramp(100);
  for (int i = 0; i < 100; ++i) ramp[i] = i / 100.f;
  ASSERT_TRUE(m.Start({}, eng::synth::MakeClip("ramp", ramp, 22050), 1.f, "SFX", false, false));
  float out[200];
  m.Mix(out, 101, 44100);
  EXPECT_TRUE(m.deviceClock());        // the device now owns the clock
  EXPECT_NEAR(out[1], 0.005f, 1e-6f);  // halfway between the first two samples
  EXPECT_NEAR(out[100], 0.5f, 1e-6f);
  EXPECT_NEAR(m.Voices()[0].position, 50.5 / 22050, 1e-9);
  m.Mix(out, 200, 44100);
  EXPECT_EQ(out[199], 0.f);  // ran out, silent after its end
  EXPECT_EQ(m.playingCount(), 0);
}

// Coins picked up in a run over the music: the sum goes far past full scale, the master
// limiter holds it under its ceiling, and a quiet voice afterwards is heard unchanged.
TEST(AudioMix, MasterLimiterKeepsBurstsUnderFullScale) {
  AudioMixer m;
  m.SetHeadroom(-3.f);
  const float trim = AudioMixer::DbToGain(-3.f);
  std::vector<float> tone(44100);
  for (size_t i = 0; i < tone.size(); ++i) tone[i] = 0.8f * std::sin(0.06f * static_cast<float>(i));
  m.Start({}, eng::synth::MakeClip("music", tone, 44100), 1.f, "Music", true, false);
  std::vector<float> out(2 * 441);
  int clipped = 0;
  float loudest = 0;
  for (int block = 0; block < 700; ++block) {  // 7 s in 10 ms pulls
    if (block < 500 && block % 10 == 0)
      m.Start({}, Constant("coin", 0.3f, 0.9f), 1.f, "SFX", false, true);
    m.Mix(out.data(), 441, 44100, 2);
    for (float x : out) {
      loudest = std::max(loudest, std::fabs(x));
      clipped += std::fabs(x) >= 1.f ? 1 : 0;
    }
  }
  EXPECT_EQ(clipped, 0);
  // What reached the device is counted: the coins' sum went past full scale before the
  // limiter (and would have clipped without it) and was turned down.
  const AudioMixer::OutputCounts counts = m.outputCounts();
  EXPECT_EQ(counts.samples, 700u * 441u * 2u);
  EXPECT_GT(counts.clipped, 0u);
  EXPECT_GE(counts.limited, counts.clipped);
  EXPECT_LE(loudest, AudioMixer::kLimiterCeiling + 1e-6f);
  EXPECT_GT(loudest, 0.8f) << "limited, not silenced";
  m.StopAll();  // the last coin faded two seconds ago: the gain is back
  m.Start({}, Constant("quiet", 1.f, 0.5f), 1.f, "SFX", false, false);
  m.Mix(out.data(), 441, 44100, 2);
  EXPECT_NEAR(out.back(), 0.5f * trim, 1e-4f);
  m.SetHeadroom(std::nanf(""));
  EXPECT_EQ(m.headroom(), -3.f);
}

// Long music from short phrases: the parts play back to back at the clip's own rate and
// round the loop, one not made yet is silent while the rest sounds, and a one-shot no
// source owns stays until it ends.
TEST(AudioMix, AJoinedClipPlaysItsPartsBackToBack) {
  AudioMixer m;
  std::atomic<bool> release{false};
  eng::JobRef hold = eng::RunInBackground([&] {
    while (!release) std::this_thread::yield();
  });
  ClipRef late = eng::synth::MakeLater(
      "b", 0.002f, [] { return std::vector<float>(44, 0.25f); }, eng::UntilMade::PlaySilence,
      22050);
  ClipRef a = Constant("a", 0.002f, 0.5f, 22050);  // 44 samples each, at half rate
  ClipRef joined = eng::JoinClips("ab", {a, late, a, nullptr});
  EXPECT_EQ(joined->frames, 132u);
  EXPECT_EQ(joined->sampleRate, 22050);
  EXPECT_FLOAT_EQ(joined->length(), 132.f / 22050);
  EXPECT_FALSE(joined->ready());
  ASSERT_TRUE(m.Start({}, joined, 1.f, "Music", true, false));
  std::vector<float> out(264);
  m.Mix(out.data(), 264, 44100);  // once through: a, silence for b, a
  EXPECT_FLOAT_EQ(out[10], 0.5f);
  EXPECT_FLOAT_EQ(out[100], 0.f) << "a part not made yet is silent";
  EXPECT_FLOAT_EQ(out[200], 0.5f) << "and the part after it sounds";
  release = true;
  hold->Finish();
  late->Wait();
  EXPECT_TRUE(joined->ready());
  m.Mix(out.data(), 264, 44100);  // round the loop again, b made now
  EXPECT_FLOAT_EQ(out[10], 0.5f);
  EXPECT_FLOAT_EQ(out[100], 0.25f);
  EXPECT_FLOAT_EQ(out[200], 0.5f);
  EXPECT_FLOAT_EQ(out[263], 0.5f);
  EXPECT_TRUE(m.PlayEffect(Constant("shot", 0.01f)));
  auto v = m.Voices();
  ASSERT_EQ(v.size(), 2u);
  EXPECT_TRUE(v[1].source.IsNull());
  EXPECT_EQ(v[1].group, "SFX");
  EXPECT_TRUE(v[1].oneShot);
}

TEST(AudioMix, FullTableStealsTheOldestOneShot) {
  AudioMixer m;
  ClipRef bed = Constant("bed", 1.f), shot = Constant("shot", 1.f);
  m.Start({}, bed, 1.f, "Music", true, false);
  for (int i = 0; i < AudioMixer::kMaxVoices - 1; ++i) m.Start({}, shot, 0.1f, "SFX", false, true);
  ASSERT_TRUE(m.Start({}, Constant("newest", 1.f), 1.f, "SFX", false, true));
  auto v = m.Voices();
  ASSERT_EQ(v.size(), size_t(AudioMixer::kMaxVoices));
  EXPECT_EQ(v.front().clip, "bed");  // the loop survives
  EXPECT_EQ(v.back().clip, "newest");
}

TEST(AudioMix, AudioThreadMixesWhileTheMainThreadPlays) {
  testing_support::TestWorld w;
  auto obj = w.engine().NewObject("emitter");
  auto& src = obj->AddComponent<AudioSource>();
  ClipRef shot = Constant("shot", 0.05f, 0.3f);
  eng::AudioMixer& m = eng::AudioMixer::Get();
  std::atomic<bool> stop{false}, bad{false};
  std::thread device([&] {
    float buf[512];
    while (!stop) {
      m.Mix(buf, 256, 48000, 2);
      for (float x : buf)
        if (!(std::abs(x) <= 1.f)) bad = true;
    }
  });
  for (int i = 0; i < 300; ++i) {
    src.PlayOneShot(shot);
    if (i % 7 == 0) src.Stop();
    w.Step();
  }
  stop = true;
  device.join();
  EXPECT_FALSE(bad);
}

// ---- synthesiser ----

TEST(Synth, EnvelopesShapeLengthAndPeak) {
  using eng::synth::Envelope;
  const struct {
    float hold;
    Envelope env;
  } cases[] = {
      {0.2f, {0.01f, 0.f, 1.f, 0.05f}},
      {0.1f, {0.05f, 0.05f, 0.3f, 0.2f}},
      {0.02f, {0.05f, 0.f, 1.f, 0.01f}},  // released before the attack peaks
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hold);
    eng::synth::Tone t;
    t.freq = 220;
    t.hold = c.hold;
    t.env = c.env;
    t.partials = {{1, 1, 0, 0}, {2, 1, 0, 0}, {3, 1, 0, 0}};  // sums past 1 before normalising
    auto s = eng::synth::Render(t);
    ASSERT_EQ(s.size(), size_t(std::lround((c.hold + c.env.release) * 44100)));
    EXPECT_EQ(s.front(), 0.f);
    EXPECT_LT(std::abs(s.back()), 0.01f);
    eng::synth::Normalise(s, 0.9f);
    EXPECT_NEAR(eng::synth::Peak(s), 0.9f, 1e-6f);
  }
  std::vector<float> silence(10, 0.f);
  eng::synth::Normalise(silence);
  EXPECT_EQ(eng::synth::Peak(silence), 0.f);
}

TEST(Synth, SweepsRiseAndLoopingSequencesWrapTheirTails) {
  auto crossings = [](const std::vector<float>& s, size_t from, size_t to) {
    int n = 0;
    for (size_t i = from + 1; i < to; ++i) n += (s[i - 1] < 0) != (s[i] < 0);
    return n;
  };
  eng::synth::Tone up;
  up.freq = 200;
  up.endFreq = 800;
  up.hold = 1.f;
  up.env.release = 0;
  auto s = eng::synth::Render(up);
  EXPECT_GT(crossings(s, 34000, 44000), 2.5 * crossings(s, 0, 10000));

  eng::synth::Note late{0.9f, eng::synth::Tone{}, 1.f};
  late.tone.hold = 0.3f;
  auto looped = eng::synth::Sequence({late}, 1.f, true);
  auto cut = eng::synth::Sequence({late}, 1.f, false);
  ASSERT_EQ(looped.size(), 44100u);
  EXPECT_GT(eng::synth::Peak({looped.begin(), looped.begin() + 4410}), 0.5f);
  EXPECT_EQ(eng::synth::Peak({cut.begin(), cut.begin() + 4410}), 0.f);

  eng::synth::Noise n;
  n.lowpassHz = 2000;
  n.seed = 3;
  EXPECT_EQ(eng::synth::Render(n), eng::synth::Render(n));
}

// ---- the game's sounds ----

TEST(GameSounds, EveryClipIsBuiltOnceAudibleAndInRange) {
  const struct {
    const char* name;
    float minLen, maxLen;
  } clips[] = {{"coin", 0.1f, 1.f},       {"gong", 2.f, 6.f},      {"hit", 0.1f, 1.f},
               {"jump", 0.1f, 1.f},       {"slide", 0.1f, 1.f},    {"saved", 0.3f, 1.5f},
               {"click", 0.005f, 0.1f},   {"boss_cry", 0.5f, 2.f}, {"lane", 0.05f, 0.3f},
               {"land", 0.05f, 0.3f},     {"shield", 0.3f, 1.5f},  {"boss_hit", 0.2f, 1.f},
               {"boss_enter", 1.5f, 4.f}, {"win", 1.5f, 4.f},      {"lose", 1.f, 4.f}};
  for (const auto& c : clips) {
    SCOPED_TRACE(c.name);
    ClipRef clip = content::sounds::GetClip(c.name);
    ASSERT_TRUE(clip);
    clip->Wait();
    EXPECT_EQ(clip, content::sounds::GetClip(c.name));
    // Made in the background to the length promised up front, exactly as if made here.
    EXPECT_TRUE(clip->samples == content::sounds::BuildClip(c.name)->samples);
    EXPECT_EQ(clip->name, c.name);
    EXPECT_EQ(clip->sampleRate, 44100);
    EXPECT_GE(clip->length(), c.minLen);
    EXPECT_LE(clip->length(), c.maxLen);
    float peak = eng::synth::Peak(clip->samples);
    EXPECT_LE(peak, 1.f);
    EXPECT_GT(peak, 0.3f);
  }
}

// Each piece runs over a minute before it repeats, from at least four phrases of which
// no two neighbours are the same; the phrases sit at one level; and no seam clicks,
// whichever phrase follows which (round the loop too): across it the signal moves no more
// than it does between neighbouring samples inside.
TEST(GameSounds, MusicPiecesAreLongVariedAndSeamless) {
  for (const char* name : {"music_menu", "music_run", "music_fight"}) {
    SCOPED_TRACE(name);
    ClipRef piece = content::sounds::GetClip(name);
    piece->Wait();
    EXPECT_EQ(piece, content::sounds::GetClip(name));
    EXPECT_GE(piece->length(), 60.f);
    EXPECT_LE(piece->length(), 90.f);
    ASSERT_GE(piece->parts.size(), 4u);
    std::vector<const eng::AudioClip*> distinct;
    float step = 0, lo = 1e9f, hi = -1e9f;
    for (size_t i = 0; i < piece->parts.size(); ++i) {
      const eng::AudioClip& p = *piece->parts[i];
      EXPECT_NE(&p, piece->parts[(i + 1) % piece->parts.size()].get()) << "part " << i;
      if (std::find(distinct.begin(), distinct.end(), &p) != distinct.end()) continue;
      distinct.push_back(&p);
      ASSERT_EQ(p.samples.size(), p.frames);
      EXPECT_LE(eng::synth::Peak(p.samples), 0.95f);
      for (size_t k = 1; k < p.samples.size(); ++k)
        step = std::max(step, std::abs(p.samples[k] - p.samples[k - 1]));
      const float level = eng::loudness::Integrated(p.samples, p.sampleRate);
      lo = std::min(lo, level);
      hi = std::max(hi, level);
    }
    EXPECT_GE(distinct.size(), 4u);
    EXPECT_LE(hi - lo, 4.f) << "phrases' loudness from " << lo << " to " << hi << " LUFS";
    for (const auto* a : distinct)
      for (const auto* b : distinct)
        EXPECT_LE(std::abs(a->samples.back() - b->samples.front()), step);
    // Made in the background exactly as when made here.
    ClipRef here = content::sounds::BuildClip(name);
    ASSERT_EQ(here->parts.size(), piece->parts.size());
    for (size_t i = 0; i < here->parts.size(); ++i)
      EXPECT_TRUE(here->parts[i]->samples == piece->parts[i]->samples) << "part " << i;
  }
}

// The mix at the game's default levels (every volume full, the master bus's headroom,
// the run's music at its scene's level and a coin at the hero's), measured as a listener
// hears it: a trail of coins (six a second) stands out over the music, at most 6 dB
// above it in short-term loudness; and the whole run's worth of effects over the music,
// fight music included, sends the device no sample that reached full scale.
TEST(GameSounds, ACoinTrailStandsOutOverTheMusicWithoutDrowningItAndNothingClips) {
  constexpr int kRate = 44100;
  auto render = [&](const std::function<void(AudioMixer&, int)>& play, float seconds,
                    AudioMixer::OutputCounts* counts) {
    AudioMixer m;
    m.SetHeadroom(content::kMasterHeadroomDb);
    std::vector<float> out;
    std::vector<float> block(441 * 2);
    const int blocks = static_cast<int>(seconds * 100);
    for (int b = 0; b < blocks; ++b) {
      play(m, b);
      m.Mix(block.data(), 441, kRate, 2);
      for (int i = 0; i < 441; ++i) out.push_back(block[static_cast<size_t>(i) * 2]);
      m.Advance(0);  // sweep what ended
    }
    if (counts) *counts = m.outputCounts();
    return out;
  };
  ClipRef run = content::sounds::GetClip("music_run");
  ClipRef fight = content::sounds::GetClip("music_fight");
  ClipRef coin = content::sounds::GetClip("coin");
  run->Wait();
  fight->Wait();
  coin->Wait();
  const float kMusicVolume = content::kRunMusicLevel;
  const float kCoinVolume = content::RunEffectLevel("coin");
  const auto music = render(
      [&](AudioMixer& m, int b) {
        if (b == 0) m.Start({}, run, kMusicVolume, "Music", true, false);
      },
      60.f, nullptr);
  const auto coins = render(
      [&](AudioMixer& m, int b) {
        if (b % 17 == 0) m.PlayEffect(coin, kCoinVolume);
      },
      6.f, nullptr);
  const float musicLevel = eng::loudness::Median(eng::loudness::ShortTerm(music, kRate));
  const float coinLevel = eng::loudness::Max(eng::loudness::ShortTerm(coins, kRate));
  std::printf(
      "short-term loudness: run music %.1f LUFS (median), coin trail %.1f LUFS (max), "
      "%+.1f dB\n",
      musicLevel, coinLevel, coinLevel - musicLevel);
  EXPECT_LE(coinLevel - musicLevel, 6.f);
  EXPECT_GE(coinLevel - musicLevel, 0.f) << "a coin trail is heard over the music";

  std::vector<std::pair<ClipRef, float>> effects;
  for (const content::EffectLevel& l : content::RunEffectLevels()) {
    effects.push_back({content::sounds::GetClip(l.clip), l.volume});
    effects.back().first->Wait();
  }
  AudioMixer::OutputCounts counts;
  render(
      [&](AudioMixer& m, int b) {
        if (b == 0) m.Start({}, fight, content::kFightMusicLevel, "Music", true, false);
        if (b % 17 == 0) m.PlayEffect(coin, kCoinVolume);
        // Every other effect at its level, two or three at once, over and over.
        for (int every : {23, 61}) {
          if (b % every) continue;
          const auto& [clip, volume] =
              effects[static_cast<size_t>(b / every + every) % effects.size()];
          m.PlayEffect(clip, volume);
        }
      },
      40.f, &counts);
  std::printf("effects over the fight music: %llu samples, %llu limited, %llu clipped\n",
              static_cast<unsigned long long>(counts.samples),
              static_cast<unsigned long long>(counts.limited),
              static_cast<unsigned long long>(counts.clipped));
  EXPECT_EQ(counts.clipped, 0u);
}

}  // namespace
