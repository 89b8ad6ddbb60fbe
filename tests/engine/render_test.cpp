/*
 * Checks when particle effects start, run out and restart, and which camera holds Camera::main as
 * cameras are enabled, disabled and destroyed. Effects are set up on a prototype and then
 * instantiated, and playback is advanced by stepping the world, so elapsed time can be counted in
 * steps. Camera::main is static and outlives a world, so the last test looks at it after its
 * TestWorld has gone.
 */
#include <gtest/gtest.h>

#include "engine/render/render.h"
#include "tests/support/world.h"

using namespace eng;
using testing_support::TestWorld;

namespace {

// The values are set before Instantiate, so the live copy already has playOnAwake when it is
// created; the returned reference is to the copy, not to the prototype.
Ref<ParticleSystem> MakeEffect(TestWorld& w, bool loop, bool playOnAwake, float duration = 0.5f) {
  auto proto = w.engine().NewPrototype("effect");
  auto& p = proto->AddComponent<ParticleSystem>();
  p.loop = loop;
  p.playOnAwake = playOnAwake;
  p.duration = duration;
  return w.engine().Instantiate(proto)->GetComponent<ParticleSystem>();
}

TEST(Particles, OneShotStopsAfterItsDurationOfScaledTimeAndPlaysAgain) {
  TestWorld w;
  auto p = MakeEffect(w, false, false);
  EXPECT_FALSE(p->isPlaying());
  p->Play();
  EXPECT_TRUE(p->isPlaying());
  w.engine().time.timeScale = 0;
  w.Step(100);
  EXPECT_TRUE(p->isPlaying());
  w.engine().time.timeScale = 1;
  w.Step(15);
  p->Play();  // playing already: goes on, no restart
  EXPECT_NEAR(p->time(), 0.25f, 1e-5f);
  // The check above puts 15 steps at 0.25 s, so a step is 1/60 s: 29 steps stay under the 0.5 s
  // duration and the 30th ends it.
  w.Step(14);
  EXPECT_TRUE(p->isPlaying());
  w.Step();
  EXPECT_FALSE(p->isPlaying());
  p->Play();  // finished: starts afresh
  EXPECT_TRUE(p->isPlaying());
  EXPECT_EQ(p->time(), 0.f);
  p->Stop();
  EXPECT_FALSE(p->isPlaying());
}

TEST(Particles, PlayOnAwakeFollowsTheObjectBeingShownAndHidden) {
  TestWorld w;
  auto loopOnAwake = MakeEffect(w, true, true);
  auto manual = MakeEffect(w, true, false);
  EXPECT_TRUE(loopOnAwake->isPlaying());
  EXPECT_FALSE(manual->isPlaying());
  w.Step(600);
  EXPECT_TRUE(loopOnAwake->isPlaying());  // a loop never ends by itself

  // The shield is hidden and shown again: hiding stops it, showing replays it.
  loopOnAwake->gameObject()->SetActive(false);
  EXPECT_FALSE(loopOnAwake->isPlaying());
  loopOnAwake->Play();  // nothing plays on a hidden object
  EXPECT_FALSE(loopOnAwake->isPlaying());
  loopOnAwake->gameObject()->SetActive(true);
  EXPECT_TRUE(loopOnAwake->isPlaying());
  EXPECT_EQ(loopOnAwake->time(), 0.f);

  manual->gameObject()->SetActive(false);
  manual->gameObject()->SetActive(true);
  EXPECT_FALSE(manual->isPlaying());

  // Set-up values travel with a copy.
  loopOnAwake->startColor = {0.1f, 0.2f, 0.3f, 0.4f};
  loopOnAwake->effect = std::make_shared<ParticleEffect>();
  auto copy = w.engine().Instantiate(loopOnAwake->gameObject())->GetComponent<ParticleSystem>();
  EXPECT_EQ(copy->effect, loopOnAwake->effect);
  EXPECT_FLOAT_EQ(copy->startColor.b, 0.3f);
}

TEST(CameraMain, FirstEnabledCameraIsMainUntilItGoes) {
  TestWorld w;
  EXPECT_FALSE(Camera::main);
  auto a = w.engine().NewObject("a");
  auto& ca = a->AddComponent<Camera>();
  auto b = w.engine().NewObject("b");
  auto& cb = b->AddComponent<Camera>();
  EXPECT_EQ(Camera::main.get(), &ca);

  // Switching off the main camera promotes nobody: cb is enabled, yet has to be switched off and
  // on again to claim the empty place.
  ca.SetEnabled(false);
  EXPECT_FALSE(Camera::main);
  cb.SetEnabled(false);
  cb.SetEnabled(true);
  EXPECT_EQ(Camera::main.get(), &cb);
  ca.SetEnabled(true);
  EXPECT_EQ(Camera::main.get(), &cb);  // does not take over from a live main

  w.engine().Destroy(b);
  w.Step();
  EXPECT_FALSE(Camera::main);
  a->SetActive(false);
  a->SetActive(true);
  EXPECT_EQ(Camera::main.get(), &ca);
}

TEST(CameraMain, ClearedWhenTheWorldGoes) {
  {
    TestWorld w;
    w.engine().NewObject("cam")->AddComponent<Camera>();
    EXPECT_TRUE(Camera::main);
  }
  // Tests the stored id, so a reference that merely fails to find its object would not pass.
  EXPECT_TRUE(Camera::main.id().IsNull());
}

}  // namespace
