/*
 * Builds the scene objects for a street backdrop: the street itself, a music object and a camera.
 * BuildVillage walks the same z range three times, for road stretches, penjor and gates, then adds
 * the residents, all under one root. The three builders share no state, so a scene can call them
 * in whichever order suits it.
 */
#include "content/menus/village.h"

#include <string>

#include "content/art/library.h"
#include "content/track/track_templates.h"
#include "engine/audio/audio.h"
#include "engine/render/render.h"
#include "game/scenes/music_director.h"

namespace content {

namespace {

// The mesh name doubles as the object's name, and the position is local to the parent.
eng::ObjectRef Prop(eng::ObjectRef parent, const char* mesh, eng::Vec3 at, float turnY) {
  eng::ObjectRef o = eng::Eng().NewObject(mesh, parent);
  o->SetLocalPosition(at);
  o->SetLocalRotation(eng::Quat::Euler(0, turnY, 0));
  o->AddComponent<eng::Renderer>().mesh = art::GetMesh(mesh);
  return o;
}

}  // namespace

eng::ObjectRef BuildVillage(const VillageDesign& d) {
  auto& e = eng::Eng();
  eng::ObjectRef root = e.NewObject("Village");
  int k = 0;
  // Stretches are laid whole: -18 to 90 gives six, while a range that is no multiple of 18 runs
  // past toZ.
  for (float z = d.fromZ; z < d.toZ; z += track::kChunkSize, ++k) {
    Prop(root, "ground", {0, -0.02f, z}, 0);
    Prop(root, "road", {0, 0, z}, 0);
    // Houses' shrines and trees stand back from the road, a little different each stretch.
    const float side = k % 2 ? 1.f : -1.f;
    // For k = 0, side is -1: shrine at x -5.2 turned 90, first tree opposite at 6.5, second behind
    // the shrine at -8.
    Prop(root, "shrine", {side * 5.2f, 0, z + 5}, side * -90);
    Prop(root, "tree", {-side * 6.5f, 0, z + 11}, 30.f * static_cast<float>(k));
    Prop(root, "tree", {side * 8.f, 0, z + 15}, 70.f * static_cast<float>(k));
  }
  for (float z = d.fromZ + 2; z < d.toZ; z += 4.5f) {
    Prop(root, "penjor", {-2.9f, 0, z}, 0);
    Prop(root, "penjor", {2.9f, 0, z}, 180);
  }
  // With the defaults, gates stand at z -9, 27 and 63. gateEvery must be positive, or z never
  // reaches toZ.
  for (float z = d.fromZ + 9; z < d.toZ; z += d.gateEvery) {
    Prop(root, "split_gate", {-3.4f, 0, z}, 0);
    Prop(root, "split_gate", {3.4f, 0, z}, 180);
  }
  int n = 0;
  for (const Resident& r : d.residents) {
    const std::string name = "Warga" + std::to_string(n);
    // Sizes cycle 1, 0.9, 1.08, so neighbours in the list differ in height.
    const float size = n % 3 == 0 ? 1.f : (n % 3 == 1 ? 0.9f : 1.08f);
    eng::ObjectRef v =
        track::BuildVillageResident(name.c_str(), {r.x, 0, r.z}, r.turnY, size, d.residentReach);
    v->SetParent(root, true);
    ++n;
  }
  return root;
}

eng::ObjectRef BuildMusic(const char* name, const char* piece, float volume) {
  eng::ObjectRef music = eng::Eng().NewObject(name);
  auto& cue = music->AddComponent<game::SceneMusic>();
  cue.piece = sounds::GetClip(piece);
  cue.volume = volume;
  return music;
}

// The 36 degrees below come from 2 * atan(tan(30) * 9 / 16).
eng::ObjectRef BuildSceneCamera(eng::Vec3 at, eng::Vec3 euler, eng::Color clear, float farClip) {
  eng::ObjectRef cam = eng::Eng().NewObject("Main Camera");
  cam->SetPosition(at);
  cam->SetEulerAngles(euler);
  auto& camera = cam->AddComponent<eng::Camera>();
  // What a 60-degree view shows across a 9:16 screen, on every screen: a taller phone
  // sees more above and below, the street's width stays.
  camera.horizontalFieldOfView = 36.f;
  camera.farClipPlane = farClip;
  camera.clearColor = clear;
  return cam;
}

}  // namespace content
