// The story scene: taps up to the demon's line, his appearance once the camera has
// shown the village, the glide to z 155, the way into the game.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "game/core/player_data.h"
#include "game/scenes/story_manager.h"
#include "game/track/people.h"
#include "tests/game/scenes/scene_fixture.h"

namespace {

using game::StoryManager;

class Story : public testing_support::SceneFixture {
 protected:
  void SetUp() override {
    Open(2);
    story = &Find<StoryManager>();
  }
  float CameraLength() { return story->cameraAnim->GetCurrentAnimatorStateInfo(0).length; }
  std::string Shown() { return story->storyText->text; }
  StoryManager* story = nullptr;
};

TEST_F(Story, TapsReachTheDemonsLineAtMost) {
  EXPECT_EQ(Shown(), StoryManager::kLines[0]);
  EXPECT_FALSE(Active(story->celuluk));
  EXPECT_FALSE(Active(story->pendudukImg));
  EXPECT_FALSE(Active(story->barongImg->gameObject()));
  EXPECT_FALSE(Active(story->loadingGameplayPanel));
  EXPECT_EQ(story->speedMove, 20.f);
  for (int i = 1; i <= 5; ++i) {
    story->TapToNext();
    w.Step();
    EXPECT_EQ(story->indexStory, std::min(i, 3)) << "tap " << i;
    EXPECT_EQ(Shown(), StoryManager::kLines[std::min(i, 3)]);
  }
  // Line 3 reached long before the camera has ridden in: the demon waits for it.
  w.StepSeconds(CameraLength() - 1.f);
  EXPECT_FALSE(Active(story->celuluk));
  w.StepSeconds(1.1f);
  EXPECT_TRUE(Active(story->celuluk)) << "shown in the frame the ride ends";
}

TEST_F(Story, TheDemonWaitsForTheReaderThenGlidesToThePlea) {
  w.StepSeconds(CameraLength() + 2.f);
  EXPECT_FALSE(Active(story->celuluk)) << "still on line 0";
  for (int i = 0; i < 3; ++i) story->TapToNext();
  w.Step();
  ASSERT_TRUE(Active(story->celuluk));
  const float z0 = story->celuluk->position().z;
  const float camZ0 = story->cameraTransform->position().z;
  const float spawn = story->celulukAnimFirst->GetCurrentAnimatorStateInfo(0).length;
  w.StepSeconds(spawn + 0.05f);
  EXPECT_EQ(story->indexStory, 4);
  EXPECT_FALSE(story->cameraAnim->enabled());
  EXPECT_FALSE(story->celulukAnimFirst->enabled());
  w.Step();
  EXPECT_EQ(Shown(), StoryManager::kLines[4]);
  story->TapToNext();
  EXPECT_EQ(story->indexStory, 4) << "taps change nothing now";

  // 20 units a second along the scene's heading, camera and demon together.
  w.StepSeconds(1.f);
  const float moved = story->celuluk->position().z - z0;
  EXPECT_GT(moved, 15.f);
  EXPECT_NEAR(story->cameraTransform->position().z - camZ0, moved, 1e-3f);
  EXPECT_FALSE(Active(story->endStoryPanel));

  // Every resident in his path is struck grey as he passes.
  w.StepSeconds((155.f - story->celuluk->position().z) / 20.f + 0.1f);
  EXPECT_EQ(story->indexStory, 5);
  EXPECT_TRUE(Active(story->endStoryPanel));
  w.Step();
  EXPECT_EQ(Shown(), StoryManager::kLines[5]);
  EXPECT_TRUE(Active(story->pendudukImg));
  int struck = 0, passed = 0;
  for (auto& root : w.engine().SceneRoots(false)) {
    for (auto& wc : root->GetComponentsInChildren<game::WargaController>()) {
      const eng::Vec3 p = wc->object().position();
      if (p.z < z0 || p.z > 155.f || std::fabs(p.x) > 1.5f) continue;
      ++passed;
      struck += wc->peopleRenderer->material.color == game::People::kStruck ? 1 : 0;
    }
  }
  EXPECT_GT(passed, 3);
  EXPECT_EQ(struck, passed);

  // The glide stops where the plea comes, and the street stays in view however long the
  // last page is read.
  EXPECT_FLOAT_EQ(story->celuluk->position().z, StoryManager::kPleaZ);
  const float camZ = story->cameraTransform->position().z;
  w.StepSeconds(60.f);
  EXPECT_FLOAT_EQ(story->celuluk->position().z, StoryManager::kPleaZ);
  EXPECT_FLOAT_EQ(story->cameraTransform->position().z, camZ);
  EXPECT_EQ(Shown(), StoryManager::kLines[5]);
  EXPECT_TRUE(Active(story->endStoryPanel));
}

// The villagers call on the Barong the player chose; a damaged choice is Bangkung.
TEST_F(Story, TheDemonsLineNamesTheChosenBarong) {
  w.StepSeconds(CameraLength() + 0.1f);
  for (int i = 0; i < 3; ++i) story->TapToNext();
  w.StepSeconds(story->celulukAnimFirst->GetCurrentAnimatorStateInfo(0).length + 0.2f);
  ASSERT_EQ(story->indexStory, 4);
  EXPECT_EQ(Shown(), StoryManager::kLines[4]);
  ASSERT_TRUE(Active(story->barongImg->gameObject())) << "his face with the line that calls him";
  EXPECT_EQ(story->barongImg->sprite->name, "life");
  prefs().SetInt(game::PlayerData::key_character, 1);
  w.Step();
  EXPECT_EQ(Shown(), StoryManager::kLineKet);
  EXPECT_EQ(story->barongImg->sprite->name, "life_ket");
  prefs().SetFloat(game::PlayerData::key_character, 1.f);
  w.Step();
  EXPECT_EQ(Shown(), StoryManager::kLines[4]);
  EXPECT_EQ(story->barongImg->sprite->name, "life");
}

TEST_F(Story, ToGamePlayRecordsTheStoryAsAnIntegerAndLoadsTheRun) {
  story->ToGamePlay();
  EXPECT_FALSE(Active(story->endStoryPanel));
  EXPECT_TRUE(Active(story->loadingGameplayPanel));
  EXPECT_EQ(prefs().GetInt(game::PlayerData::key_story, -1), 1);
  EXPECT_FALSE(prefs().dirty()) << "saved at once";
  story->ToGamePlay();  // a second press starts nothing more
  EXPECT_TRUE(StepUntilScene(3));
}

}  // namespace
