#pragma once
// The three volumes the player sets, owned in one place for the mixer and the saved
// keys. The mixer hears a change at once; the store is written when a drag ends, when
// the panel closes, before the game is hidden, a scene goes or the game ends, and during
// a long drag at most twice a second (phone storage stutters under a write per frame).
// The advertisement's silence is a duck on top of the master volume: lifting it gives
// back the player's volume, whatever he set meanwhile.
#include <array>

#include "engine/core/engine.h"

namespace game {

class AudioSettings : public eng::Service {
 public:
  enum class Volume { Master, Music, Effects };
  // A change waits at most this long for the end of its drag.
  static constexpr double kSaveAfterSeconds = 0.5;

  // The current engine's, added on first use with the saved positions on the mixer.
  static AudioSettings& Get();
  explicit AudioSettings(eng::Engine& e);
  ~AudioSettings() override;  // what is pending is saved

  float volume(Volume v) const { return volume_[static_cast<size_t>(v)]; }  // 0..1
  void Set(Volume v, float linear);                                         // heard now, saved soon
  void ResetAll();  // full volume, saved now
  void Commit();    // what is pending, saved now
  void SetDucked(bool on);
  bool ducked() const { return ducked_; }
  bool pending() const { return pending_; }

  void EndFrame() override;
  void BeforeSceneUnload() override { Commit(); }
  void BeforeHide() override { Commit(); }

 private:
  void Apply(Volume v);
  eng::Engine& engine_;
  std::array<float, 3> volume_{1.f, 1.f, 1.f};
  bool pending_ = false, ducked_ = false;
  double pendingFor_ = 0;  // unscaled seconds: the pause menu runs at time scale 0
};

}  // namespace game
