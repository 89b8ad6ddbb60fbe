// The audio applier, the settings panel and the service that owns the volumes:
// decibels from slider positions, when a change is saved, what each button writes and
// leaves alone, damaged saved volumes, the advertisement's silence.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/audio.h"
#include "engine/ui/widgets.h"
#include "game/core/audio_settings.h"
#include "game/core/player_data.h"
#include "game/scenes/main_menu_manager.h"
#include "game/scenes/music_player.h"
#include "game/scenes/settings_audio.h"
#include "tests/game/scenes/scene_fixture.h"

namespace {

using game::PlayerData;
using game::SettingsAudio;
using V = game::AudioSettings::Volume;

// Opens the game's own scenes and checks how the volume sliders, the saved preferences and the
// mixer levels follow one another. Moving a slider sends decibels to the mixer and the slider
// position to the store at once; showing the panel goes the other way and only reads the store. At
// the splash scene an applier carries saved volumes to the mixer. The tests read the mixer by
// parameter name through its shared accessor, so they see what would be heard and not just what
// the panel believes.
class AudioSettings : public testing_support::SceneFixture {
 protected:
  float Db(const char* param) {
    // 99 lies outside the -50 to 0 range in use, so a failed read cannot pass for a real level.
    float db = 99;
    EXPECT_TRUE(eng::AudioMixer::Get().GetFloat(param, db));
    return db;
  }
  SettingsAudio& OpenMenuSettings() {
    Open(1);
    auto& menu = Find<game::MainMenuManager>();
    menu.Settings();
    return *menu.SettingUI->GetComponent<SettingsAudio>();
  }
};

TEST_F(AudioSettings, SliderPositionsAreLinearInDecibels) {
  SettingsAudio& s = OpenMenuSettings();
  const struct { float v, db; } cases[] = {{0.5f, -25.f}, {0.f, -50.f}, {1.f, 0.f}};
  for (const auto& c : cases) {
    s.masterSlider->set_value(c.v);
    s.musicSlider->set_value(c.v);
    s.masterSFXSlider->set_value(c.v);
    EXPECT_FLOAT_EQ(Db("MasterVolume"), c.db) << c.v;
    EXPECT_FLOAT_EQ(Db("MusicVolume"), c.db) << c.v;
    EXPECT_FLOAT_EQ(Db("MasterSFXVolume"), c.db) << c.v;
    EXPECT_FLOAT_EQ(s.m_MasterVolume, c.db);
    s.EndDrag();
    for (const std::string* k : {&PlayerData::key_masterVolume, &PlayerData::key_musicVolume,
                                 &PlayerData::key_masterSFXVolume})
      EXPECT_EQ(prefs().GetFloat(*k, -1), c.v) << *k;
    EXPECT_FALSE(prefs().dirty());
  }
  EXPECT_GT(eng::AudioMixer::DbToGain(-50.f), 0.f) << "the bottom is quiet, not silent";
}

TEST_F(AudioSettings, ShowingThePanelShowsTheVolumesSetAndWritesNothing) {
  SettingsAudio& s = OpenMenuSettings();
  s.Close();
  EXPECT_FALSE(s.object().activeSelf());
  game::AudioSettings::Get().Set(V::Music, 0.25f);
  game::AudioSettings::Get().Commit();
  const int writes = prefs().flushWrites();
  Find<game::MainMenuManager>().Settings();
  EXPECT_EQ(s.musicSlider->value(), 0.25f);
  EXPECT_EQ(s.m_MusicVolume, 0.25f);
  EXPECT_EQ(prefs().flushWrites(), writes);
}

// A drag the way a finger makes it: a second across the music slider, a frame at a
// time. The mixer follows every frame; the store is written at most twice a second
// during the drag and once at its end, with where it ended.
TEST_F(AudioSettings, ADragIsHeardAtOnceAndSavedAtItsEnd) {
  SettingsAudio& s = OpenMenuSettings();
  const eng::Rect r = eng::ScreenRectOf(s.musicSlider->object(), {540, 960});
  ASSERT_GT(r.w, 0.f);
  const float y = r.y + r.h / 2;
  eng::Input& in = w.engine().input;
  const int before = prefs().flushWrites();
  in.QueuePointerDown({r.x + 1, y});
  w.Step();
  for (int f = 1; f <= 60; ++f) {
    in.QueuePointerMove({r.x + r.w * (1.f - static_cast<float>(f) / 80.f), y});
    w.Step();
    EXPECT_FLOAT_EQ(Db("MusicVolume"), game::AudioLevels::ToDecibels(s.musicSlider->value()))
        << "frame " << f;
  }
  const int during = prefs().flushWrites() - before;
  in.QueuePointerUp({r.x + r.w * 0.25f, y});
  w.Step();
  const int all = prefs().flushWrites() - before;
  EXPECT_LE(during, 2) << "at most twice in the second of dragging";
  RecordProperty("flushesDuringOneSecondDrag", during);
  EXPECT_EQ(all, during + 1) << "once more as the finger lifts";
  EXPECT_NEAR(prefs().GetFloat(PlayerData::key_musicVolume), 0.25f, 0.01f);
  EXPECT_EQ(prefs().GetFloat(PlayerData::key_musicVolume), s.musicSlider->value());
  EXPECT_FALSE(prefs().dirty());
  w.Step(120);
  EXPECT_EQ(prefs().flushWrites() - before, all) << "nothing more to save";
}

// A change the player made is on disk before the game can be lost: whichever way the
// drag stops short of its end.
TEST_F(AudioSettings, AChangeIsSavedBeforeThePanelClosesTheGameHidesOrTheSceneGoes) {
  enum class After { Close, Hide, Unload };
  const struct {
    const char* what;
    After after;
  } cases[] = {{"panel closed", After::Close},
               {"game hidden", After::Hide},
               {"scene unloaded", After::Unload}};
  float v = 0.3f;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SettingsAudio& s = OpenMenuSettings();
    s.masterSlider->set_value(v);  // a frame of a drag, no release
    ASSERT_NE(prefs().GetFloat(PlayerData::key_masterVolume), v);
    if (c.after == After::Close) s.Close();
    if (c.after == After::Hide) w.engine().NotifyHidden();
    if (c.after == After::Unload) Open(4);
    EXPECT_EQ(prefs().GetFloat(PlayerData::key_masterVolume), v);
    EXPECT_FALSE(prefs().dirty());
    v += 0.1f;
  }
}

// The advertisement silences the game over the player's volume: a volume set while it
// shows is kept, and lifting the silence gives back the volume set, not an old one.
TEST_F(AudioSettings, TheAdvertisementsSilenceNeverOverwritesAVolume) {
  OpenMenuSettings();
  auto& audio = game::AudioSettings::Get();
  audio.Set(V::Master, 0.8f);
  audio.SetDucked(true);
  EXPECT_EQ(Db("MasterVolume"), eng::AudioMixer::kSilenceDb);
  audio.Set(V::Master, 0.5f);
  EXPECT_EQ(Db("MasterVolume"), eng::AudioMixer::kSilenceDb) << "still silent";
  audio.Commit();
  EXPECT_EQ(prefs().GetFloat(PlayerData::key_masterVolume), 0.5f) << "the player's, not silence";
  audio.SetDucked(false);
  EXPECT_FLOAT_EQ(Db("MasterVolume"), -25.f);
}

TEST_F(AudioSettings, ResetMusicAndDeleteDataLeaveEachOthersKeysAlone) {
  SettingsAudio& s = OpenMenuSettings();
  s.masterSlider->set_value(0.2f);
  s.musicSlider->set_value(0.4f);
  s.EndDrag();
  prefs().SetFloat(PlayerData::key_Tutorial, 6);
  prefs().SetFloat(PlayerData::key_gong, 4);
  prefs().SetInt(PlayerData::key_story, 1);

  s.DeleteData();
  EXPECT_EQ(prefs().GetFloat(PlayerData::key_Tutorial, -1), 0.f);
  EXPECT_EQ(prefs().GetFloat(PlayerData::key_gong, -1), 0.f);
  EXPECT_EQ(prefs().GetFloat(PlayerData::key_story, -1), 0.f) << "as a float";
  EXPECT_EQ(prefs().GetFloat(PlayerData::key_masterVolume), 0.2f);
  EXPECT_EQ(prefs().GetFloat(PlayerData::key_musicVolume), 0.4f);
  EXPECT_FLOAT_EQ(Db("MasterVolume"), -40.f);

  prefs().SetFloat(PlayerData::key_gong, 5);
  s.ResetMusic();
  for (const char* p : {"MasterVolume", "MusicVolume", "MasterSFXVolume"}) EXPECT_EQ(Db(p), 0.f);
  for (auto* sl : {&s.masterSlider, &s.musicSlider, &s.masterSFXSlider})
    EXPECT_EQ((*sl)->value(), 1.f);
  EXPECT_EQ(prefs().GetFloat(PlayerData::key_masterVolume), 1.f);
  EXPECT_EQ(prefs().GetFloat(PlayerData::key_gong), 5.f);
  EXPECT_FALSE(prefs().dirty());
}

// The applier runs once, in the splash scene; what a damaged file holds is clamped
// before the mixer hears it.
TEST_F(AudioSettings, ApplierSetsTheSavedVolumesOnceAndClampsDamagedOnes) {
  // The saved position is limited to 0 to 1 before it becomes decibels: 7 counts as 1 and gives 0
  // dB, -3 counts as 0 and gives -50 dB. A value that is not a number is treated as full volume.
  const struct {
    const char* what;
    float master;
    float db;
  } cases[] = {{"saved half", 0.5f, -25.f},
               {"above the range", 7.f, 0.f},
               {"below the range", -3.f, -50.f},
               {"not a number", std::nanf(""), 0.f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case needs its own world, because the applier does its work once, and the preferences
    // have to be in place before the splash scene loads.
    testing_support::TestWorld fresh;
    content::RegisterScenes(fresh.engine());
    for (const std::string* k : {&PlayerData::key_musicVolume, &PlayerData::key_masterSFXVolume})
      fresh.engine().prefs.SetFloat(*k, 1.f);
    fresh.engine().prefs.SetFloat(PlayerData::key_masterVolume, c.master);
    fresh.engine().LoadSceneNow(0);
    fresh.Step();
    float db = 99;
    eng::AudioMixer::Get().GetFloat("MasterVolume", db);
    EXPECT_FLOAT_EQ(db, c.db);
  }
  // Nothing saved yet (a first launch): the mixer keeps its set-up levels.
  Open(0);
  EXPECT_EQ(Db("MasterVolume"), 0.f);
  // A level no step here would set by itself. It is still there after two scene changes only if
  // neither scene sets the volume again.
  eng::AudioMixer::Get().SetFloat("MasterVolume", -10.f);
  ASSERT_TRUE(StepUntilScene(1));
  Find<game::MainMenuManager>().About();
  ASSERT_TRUE(StepUntilScene(4));
  EXPECT_EQ(Db("MasterVolume"), -10.f) << "later scenes keep the same applier";
  int appliers = 0;
  // Counted after the move through scenes 1 and 4: exactly one means the applier was neither lost
  // nor doubled on the way.
  for (auto& r : w.engine().SceneRoots(true))
    appliers += r->GetComponent<game::MusicPlayer>() ? 1 : 0;
  EXPECT_EQ(appliers, 1);
}

TEST_F(AudioSettings, InGamePanelOffersVolumesResetAndCloseButNoDataReset) {
  prefs().SetFloat(PlayerData::key_Tutorial, 6);
  Open(3);
  eng::ObjectRef panel = w.engine().FindWithTag("Canvas");
  ASSERT_TRUE(panel);
  auto audios = panel->GetComponentsInChildren<SettingsAudio>(true);
  ASSERT_EQ(audios.size(), 1u);
  const eng::Object& p = audios[0]->object();
  auto has = [&](const char* name) {
    for (auto& b : p.GetComponentsInChildren<eng::Button>(true))
      if (b->object().name == name) return true;
    return false;
  };
  EXPECT_TRUE(has("BtnResetMusic"));
  EXPECT_TRUE(has("BtnCloseSettings"));
  EXPECT_FALSE(has("BtnDeleteData"));
  // Nothing was saved before the scene opened, so a key found here could only come from sliders
  // writing their starting positions while the panel was built.
  for (const std::string* k : {&PlayerData::key_masterVolume, &PlayerData::key_musicVolume,
                               &PlayerData::key_masterSFXVolume})
    EXPECT_FALSE(prefs().HasKey(*k)) << "building the panel wrote " << *k;
}

}  // namespace
