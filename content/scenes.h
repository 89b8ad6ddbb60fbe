#pragma once
// The scene table: build index -> how to set the scene up.
namespace eng {
class AudioMixer;
class Engine;
}  // namespace eng

namespace content {

// Registers every scene that exists and the services the game needs.
void RegisterScenes(eng::Engine& e);

// The game's mixer: music and effects under the master bus, a volume on each, and effects
// where a voice names no group. RegisterScenes builds it; so does a test world.
void BuildMixer(eng::AudioMixer& m);

}  // namespace content
