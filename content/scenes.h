#pragma once
// The scene table: build index -> how to set the scene up.
namespace eng {
class Engine;
}

namespace content {

// Registers every scene that exists and the services the game needs.
void RegisterScenes(eng::Engine& e);

}  // namespace content
