// The gameplay camera as the scene sets it up, seen on the phones the game runs on: the
// lanes and the roadside stay in the picture on any portrait shape, the hero keeps to the
// lower middle at about a sixth of the height, and the road ahead has room. And what
// tells his height off the road: his shadow.
#include <gtest/gtest.h>

#include <cmath>

#include "content/art/shadow.h"
#include "engine/render/render.h"
#include "tests/game/player/run_fixture.h"

namespace {

using testing_support::RunFixture;

class CameraFramingTest : public RunFixture {
 protected:
  // A point's place on a screen `aspect` wide: x from -1 (left edge) to 1, y from 0
  // (bottom) to 1, as the window's perspective draws it.
  eng::Vec2 OnScreen(eng::Vec3 p, float aspect) {
    const eng::Camera& cam = *camera->GetComponent<eng::Camera>();
    const eng::Vec3 local = camera->rotation().Inverse() * (p - camera->position());
    const float tanHalf = std::tan(cam.VerticalFieldOfView(aspect) * eng::kDeg2Rad * 0.5f);
    return {local.x / (local.z * tanHalf * aspect), 0.5f + 0.5f * local.y / (local.z * tanHalf)};
  }
};

TEST_F(CameraFramingTest, LanesRoadsideAndHeroFitEveryPortraitShape) {
  StartPlaying(30);  // the follow step has settled behind the hero in the middle lane
  struct Shape {
    const char* name;
    float aspect;
  } shapes[] = {{"9:16", 9.f / 16.f}, {"1080 x 2340", 1080.f / 2340.f}, {"9:21", 9.f / 21.f}};
  for (const Shape& s : shapes) {
    SCOPED_TRACE(s.name);
    // The outer lanes' far edges (and the kerbs) at the hero's feet; the verge with its
    // penjor from a few steps ahead.
    for (float x : {-2.4f, 2.4f}) EXPECT_LT(std::fabs(OnScreen({x, 0, 0}, s.aspect).x), 1.f);
    for (float x : {-3.4f, 3.4f}) EXPECT_LT(std::fabs(OnScreen({x, 0, 3}, s.aspect).x), 1.f);
    // Barong from his tail on the road to the top of his crown.
    const float feet = OnScreen({0, 0, -0.8f}, s.aspect).y;
    const float crown = OnScreen({0, 1.55f, 0.3f}, s.aspect).y;
    EXPECT_GT(feet, 0.12f);
    EXPECT_LT(crown, 0.55f);
    EXPECT_GT(crown - feet, 0.12f);
    EXPECT_LT(crown - feet, 0.21f);
    // Two seconds of road at the top speed (26 units) well apart from his feet, and the
    // horizon below the top of the screen.
    EXPECT_GT(OnScreen({0, 0, 26}, s.aspect).y - OnScreen({0, 0, 0}, s.aspect).y, 0.25f);
    EXPECT_LT(OnScreen({0, 0, 1e4f}, s.aspect).y, 0.9f);
  }
}

TEST_F(CameraFramingTest, HeroShadowStaysOnTheRoadAndShrinksWhileHeJumps) {
  StartPlaying(10);
  eng::ObjectRef shadow;
  for (size_t i = 0; i < hero->childCount(); ++i)
    if (hero->GetChild(i)->GetComponent<content::art::GroundShadow>()) shadow = hero->GetChild(i);
  ASSERT_TRUE(shadow) << "the hero casts no shadow";
  const float restWidth = shadow->localScale().x;
  const float restAlpha = shadow->GetComponent<eng::Renderer>()->material.color.a;
  PressKey(eng::Key::W);
  w.Step(15);  // a quarter of a second: near the top of the jump
  ASSERT_GT(heroPos().y, 0.6f) << "the jump did not lift him";
  EXPECT_NEAR(shadow->position().y, 0.025f, 1e-3f) << "the shadow rose with him";
  EXPECT_NEAR(shadow->position().x, heroPos().x, 1e-4f);
  EXPECT_LT(shadow->localScale().x, restWidth);
  EXPECT_LT(shadow->GetComponent<eng::Renderer>()->material.color.a, restAlpha);
  w.Step(60);  // landed
  EXPECT_NEAR(shadow->localScale().x, restWidth, 1e-4f);
}

TEST(CameraFieldOfView, FollowsTheScreensShapeOnlyWhenAWidthIsSet) {
  eng::Camera cam;
  cam.fieldOfView = 50.f;
  EXPECT_FLOAT_EQ(cam.VerticalFieldOfView(9.f / 16.f), 50.f);
  cam.horizontalFieldOfView = 36.f;
  const float tall = cam.VerticalFieldOfView(9.f / 21.f),
              wide = cam.VerticalFieldOfView(9.f / 16.f);
  EXPECT_NEAR(wide, 60.f, 0.3f);
  EXPECT_GT(tall, wide);
  // The width across is what stays.
  for (float aspect : {9.f / 16.f, 9.f / 21.f, 1.5f})
    EXPECT_NEAR(std::tan(cam.VerticalFieldOfView(aspect) * eng::kDeg2Rad * 0.5f) * aspect,
                std::tan(18.f * eng::kDeg2Rad), 1e-4f);
  // A screen of no size keeps the vertical field rather than dividing by zero.
  EXPECT_FLOAT_EQ(cam.VerticalFieldOfView(0.f), 50.f);
}

}  // namespace
