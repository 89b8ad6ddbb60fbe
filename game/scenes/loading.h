#pragma once
// The loading routine every scene hand-over uses: an asynchronous load polled once a
// frame, its progress on a bar and a percentage label.
#include <string>

#include "engine/core/engine.h"
#include "engine/ui/widgets.h"

namespace game {

// What one owner shows while its load runs.
struct LoadingView {
  eng::ObjectRef panel;  // activated on every pass; unset: none
  bool setMaximum = false;
  eng::Ref<eng::Slider> slider;
  eng::Ref<eng::Text> label;
};

// The share of the load done: the platform's progress over 0.9, clamped to 0..1.
float LoadingProgress(float loadProgress);
// "50%", "33.33334%", "100%": progress x 100 in the general format.
std::string LoadingLabel(float progress);

// Begins the load at once and shows its progress in the same frame; the routine ends
// when the new scene replaces the old one (which takes its owner with it).
eng::Routine LoadAsynchronously(int sceneIndex, LoadingView view);

// Starts the routine unless one of the owner's loads is already running: the first
// press of play, about or home wins, a second one starts nothing.
// `loading` is the owner's own flag; the owner goes with the scene it loaded away from.
void StartLoading(eng::Component& owner, bool& loading, int sceneIndex, const LoadingView& view);

}  // namespace game
