/*
 * Fixed colours as compile-time constants, with red, green and blue in 0..1 and the fourth
 * component left to Color's default; a change to one reaches the code that uses it only when that
 * code is recompiled.
 */
#pragma once
// The colours of a Galungan afternoon, shared by the meshes and the sprites.
#include "engine/core/math.h"

namespace content::art::palette {

using eng::Color;
constexpr Color kRed{0.78f, 0.09f, 0.07f};
constexpr Color kDeepRed{0.48f, 0.05f, 0.04f};
constexpr Color kGold{0.98f, 0.74f, 0.16f};
constexpr Color kDarkGold{0.72f, 0.48f, 0.1f};
// Slightly warm, with blue lowest. The portrait light peaks at 1.1, so red becomes 0.97 * 1.1 =
// 1.067 and is clamped to 1, while blue reaches 0.99.
constexpr Color kWhite{0.97f, 0.95f, 0.9f};
// Kept above zero in each channel: portraits multiply colour by light, and zero would stay zero
// and show no shading.
constexpr Color kBlack{0.07f, 0.06f, 0.05f};
constexpr Color kMirror{0.75f, 0.9f, 0.95f};
constexpr Color kPale{0.88f, 0.9f, 0.8f};
constexpr Color kPaleShade{0.7f, 0.74f, 0.64f};
constexpr Color kHair{0.8f, 0.8f, 0.76f};
constexpr Color kSkin{0.72f, 0.5f, 0.34f};
constexpr Color kWood{0.45f, 0.27f, 0.13f};
constexpr Color kDarkWood{0.3f, 0.17f, 0.08f};
constexpr Color kBamboo{0.86f, 0.73f, 0.4f};
constexpr Color kJanur{0.97f, 0.9f, 0.5f};
constexpr Color kLeaf{0.25f, 0.55f, 0.2f};
constexpr Color kDarkLeaf{0.15f, 0.4f, 0.15f};
constexpr Color kGrass{0.42f, 0.62f, 0.25f};
constexpr Color kDirt{0.6f, 0.46f, 0.3f};
constexpr Color kBrick{0.74f, 0.33f, 0.2f};
constexpr Color kParas{0.72f, 0.7f, 0.62f};
constexpr Color kThatch{0.16f, 0.13f, 0.11f};
constexpr Color kAsphalt{0.36f, 0.35f, 0.36f};
constexpr Color kKerb{0.8f, 0.78f, 0.72f};
constexpr Color kBronze{0.82f, 0.58f, 0.26f};
constexpr Color kDarkBronze{0.55f, 0.36f, 0.15f};
constexpr Color kMagenta{0.85f, 0.2f, 0.55f};
constexpr Color kTeal{0.1f, 0.62f, 0.6f};
constexpr Color kYellow{1.f, 0.85f, 0.2f};
constexpr Color kOrange{1.f, 0.5f, 0.1f};
constexpr Color kFlame{1.f, 0.8f, 0.25f};
constexpr Color kCoconut{0.42f, 0.26f, 0.12f};
constexpr Color kTerracotta{0.78f, 0.4f, 0.22f};
constexpr Color kFlower{1.f, 0.97f, 0.85f};
constexpr Color kFlowerHeart{1.f, 0.78f, 0.2f};

}  // namespace content::art::palette
