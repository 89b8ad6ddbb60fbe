#pragma once
// Everything the player sees and hears is made in code. Look-ups by name; each asset
// is built once and shared (immutable).
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/render/render.h"
#include "engine/ui/widgets.h"

namespace content::art {

// Meshes: "barong", "barong_ket", "celuluk", "villager", "coin", "gong_0".."gong_6", "barricade",
// "low_wall" (jump over), "high_gate" (slide under), "missile", "bullet", "road",
// "ground", "penjor", "split_gate", "shrine", "tree", "gebogan", "umbul_umbul",
// "festive_woman", "blob_shadow", "cube", "sphere", and the parts the rigs below name.
eng::MeshRef GetMesh(const std::string& name);

// Models drawn as rigid parts, so clips can pose them; parents before children. `parent`
// names the parent part ("" for the model's visual root); `joint` is where the part's
// origin sits in its parent's frame, in the units of the whole mesh. Parts that share a
// mesh (Barong's four legs) draw in one call.
struct RigPart {
  std::string name, parent, mesh;
  eng::Vec3 joint;
};
const std::vector<RigPart>& BarongRig();     // Body, Head, Beard, Tail, four legs
const std::vector<RigPart>& BarongKetRig();  // the same parts, in his own look
const std::vector<RigPart>& VillagerRig();   // Lower, Upper, ArmLeft, ArmRight
// Makes the parts below `visual` (template objects when `prototype`), at rest; their
// renderers in rig order.
std::vector<eng::Ref<eng::Renderer>> BuildParts(eng::ObjectRef visual,
                                                const std::vector<RigPart>& rig, bool prototype);

// Particle effects: "sparks", "shield", "stars", "magic", "rescue".
eng::ParticleEffectRef GetEffect(const std::string& name);

// Sprites: "shield_green", "shield_blue", "life" (and "life_ket"), "gong_0".."gong_6", "warga",
// "celuluk", "panel", "button", "slider_fill", "hand", "white". Handed out at once, of
// their full size, and drawn in the background; whatever draws one first waits for it.
eng::SpriteRef GetSprite(const std::string& name);
// Draws a sprite afresh, here and now, bypassing the cache (tests).
eng::SpriteRef BuildSprite(const std::string& name);

// The game's icon, `size` pixels square, straight RGBA rows from the top: Barong's mask on
// a lacquer-red disc with a gold rim. `maskable` fills the whole square and keeps the mask
// inside the middle circle a launcher may cut it to.
std::vector<uint8_t> AppIcon(int size, bool maskable);

}  // namespace content::art

namespace content::sounds {

// Clips: "coin", "gong", "hit", "jump", "slide", "saved", "click", "boss_cry", "lane",
// "land", "shield", "boss_hit", "boss_enter", "win", "lose"; the music pieces
// "music_menu", "music_run", "music_fight", each joined from its phrases.
// Handed out at once, of their full length, and made in the background: the effects are
// made when first played if the background has not got to them yet, the music plays
// silence until it is made.
eng::ClipRef GetClip(const std::string& name);
// Synthesises a clip afresh, here and now, bypassing the cache (benchmarks, tests).
eng::ClipRef BuildClip(const std::string& name);

}  // namespace content::sounds
