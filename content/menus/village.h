#pragma once
// The village street the menus and the story stand in: road and verges, penjor all
// along, split gates, shrines and trees, and its cheering residents.
#include <vector>

#include "engine/core/engine.h"

namespace content {

struct Resident {
  float x, z;
  float turnY = 180;  // degrees; 180 faces down the street towards -z
};

struct VillageDesign {
  float fromZ = -18, toZ = 90;
  float gateEvery = 36;  // a candi bentar every so far, from fromZ + 9
  std::vector<Resident> residents;
  float residentReach = 0;  // how far a resident's trigger reaches sideways
  eng::Color sky = eng::Color::RGBA8(247, 205, 150);
};

// Scene objects under one root "Village".
eng::ObjectRef BuildVillage(const VillageDesign& d);
// The gamelan loop under the music group, so the volume settings reach it.
eng::ObjectRef BuildMusic(const char* name, const char* piece, float volume);
// A camera for the scene, named "Main Camera".
eng::ObjectRef BuildSceneCamera(eng::Vec3 at, eng::Vec3 euler, eng::Color clear,
                                float farClip = 160.f);

}  // namespace content
