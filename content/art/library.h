#pragma once
// Everything the player sees and hears is made in code. Look-ups by name; each asset
// is built once and shared (immutable).
#include <string>

#include "engine/audio/audio.h"
#include "engine/render/render.h"
#include "engine/ui/widgets.h"

namespace content::art {

// Meshes: "barong", "barong_ket", "celuluk", "villager", "coin", "gong_0".."gong_6", "barricade",
// "low_wall" (jump over), "high_gate" (slide under), "missile", "bullet", "road",
// "ground", "penjor", "split_gate", "shrine", "tree", "cube", "sphere".
eng::MeshRef GetMesh(const std::string& name);

// Sprites: "shield_green", "shield_blue", "life", "gong_0".."gong_6", "warga",
// "celuluk", "panel", "button", "slider_fill", "white".
eng::SpriteRef GetSprite(const std::string& name);

}  // namespace content::art

namespace content::sounds {

// Clips: "coin", "gong", "hit", "jump", "slide", "saved", "click", "boss_cry", "music".
eng::ClipRef GetClip(const std::string& name);
// Synthesises a clip afresh, bypassing the cache (benchmarks).
eng::ClipRef BuildClip(const std::string& name);

}  // namespace content::sounds
