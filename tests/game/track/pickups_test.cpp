/*
 * Exercises what happens when something touches a pickup, and the holder that Invicibility fills
 * when enabled. Most tests pass a tagged object straight to OnTriggerEnter; one moves a coin
 * through the magnet's box so that the physics makes the call. A hero's touch hides the pickup and
 * sets the angry bar to 50, and a gong piece may also raise the saved count, open the info panel
 * and pause the game. The bar is static and the count is a saved key, so the touch tests build a
 * new world per case and set their starting values by hand.
 */
#include <gtest/gtest.h>

#include "content/art/library.h"
#include "game/core/item_manager.h"
#include "game/track/power_up.h"
#include "tests/game/track/track_fixture.h"

namespace {

using game::GameState;
using game::ItemManager;
using game::PlayerData;
using track_test::TrackWorld;

TEST(PickupsTest, OnlyTheHeroTakesAPickup) {
  for (const char* tag : {"Player", "Enemy", "Collectibles", "Untagged"}) {
    SCOPED_TRACE(tag);
    TrackWorld w;
    w.Interface();
    // With seven pieces already saved the gong opens no panel, so the game is not paused in the
    // middle of this test.
    w.SetGong(7);
    ItemManager::angryBar = 12;
    auto coin = w.engine().NewObject("Coin");
    auto& powerUp = coin->AddComponent<game::PowerUp>();
    auto piece = w.engine().NewObject("Gong");
    auto& gong = piece->AddComponent<game::GongPowerUp>();
    auto other = w.Toucher(tag);
    powerUp.OnTriggerEnter(other);
    gong.OnTriggerEnter(other);
    bool hero = std::string(tag) == "Player";
    EXPECT_EQ(coin->activeSelf(), !hero);
    EXPECT_EQ(piece->activeSelf(), !hero);
    EXPECT_EQ(ItemManager::angryBar, hero ? 50.f : 12.f);
  }
}

// One starting count and what the touch should leave behind. `saved` is used only when `hasSaved`
// is true; otherwise the key is not set at all, as for a new player.
struct GongCase {
  const char* name;
  bool hasSaved;
  float saved;
  bool panel;
  float savedAfter;
};

TEST(PickupsTest, TheFirstSevenGongPiecesArePresented) {
  // The count goes up and the panel opens while fewer than seven are saved: none becomes 1, 6
  // becomes 7. From 7 on the count stands still, so 12 stays 12.
  const GongCase cases[] = {{"first ever", false, 0, true, 1},
                            {"saved 6", true, 6, true, 7},
                            {"saved 7", true, 7, false, 7},
                            {"saved 12", true, 12, false, 12}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TrackWorld w;
    auto& ui = w.Interface();
    if (c.hasSaved) w.SetGong(c.saved);
    w.Play();
    ItemManager::angryBar = 3;
    // Given a margin first, so the zero checked below shows that opening the panel resets the
    // text's rectangle.
    ui.infoObjectKeterangan->GetComponent<eng::RectTransform>()->offsetMax = {-20, -40};
    auto piece = w.engine().NewObject("Gong");
    auto& gong = piece->AddComponent<game::GongPowerUp>();
    gong.objectName = "Kempur";
    gong.objectKeterangan = "Kempur adalah gong gantung berukuran sedang.";
    gong.objectSprite = content::art::GetSprite("gong_1");
    // Taken after all the setup, so a higher number later can only come from the touch.
    int flushes = w.engine().prefs.flushWrites();

    gong.OnTriggerEnter(w.Toucher("Player"));
    EXPECT_FALSE(piece->activeSelf());
    EXPECT_EQ(ItemManager::angryBar, 50.f) << "the bar refills in every case";
    EXPECT_EQ(PlayerData::Load(PlayerData::key_gong), c.savedAfter);
    EXPECT_EQ(ui.InfoPanel->activeSelf(), c.panel);
    EXPECT_EQ(ui.infoGamelanPanel->activeSelf(), c.panel);
    if (c.panel) {
      EXPECT_EQ(ui.infoObjectTitle->text, "Kempur");
      EXPECT_EQ(ui.infoObjectKeterangan->text, gong.objectKeterangan);
      EXPECT_TRUE(ui.infoObjectImage->sprite == gong.objectSprite);
      EXPECT_EQ(ui.infoObjectKeterangan->GetComponent<eng::RectTransform>()->offsetMax,
                eng::Vec2(0, 0));
      EXPECT_EQ(w.manager->state(), GameState::Pause);
      EXPECT_EQ(eng::Clock().timeScale, 0);
      EXPECT_GT(w.engine().prefs.flushWrites(), flushes) << "saved at once";
    } else {
      EXPECT_EQ(w.manager->state(), GameState::Play);
      EXPECT_EQ(eng::Clock().timeScale, 1);
      EXPECT_EQ(ui.infoObjectTitle->text, "");
    }
  }
}

// The magnet keeps no memory of what it has met: the same coin handed over twice gives two log
// lines, and the hero gives none.
TEST(PickupsTest, MagnetNotesEachCollectibleContact) {
  TrackWorld w;
  auto& magnet = w.engine().NewObject("Magnet")->AddComponent<game::Magnet>();
  auto coin = w.Toucher("Collectibles");
  magnet.OnTriggerEnter(coin);
  magnet.OnTriggerEnter(w.Toucher("Player"));
  magnet.OnTriggerEnter(coin);
  EXPECT_EQ(w.log().Count("trigger collectibles"), 2u);
}

// Through the physics: a coin carried past the magnet's volume is noted once.
TEST(PickupsTest, MagnetSeesCoinsComeThrough) {
  TrackWorld w;
  auto m = w.engine().NewObject("Magnet");
  auto& box = m->AddComponent<eng::BoxCollider>();
  box.isTrigger = true;
  // The constant holds half extents while the collider takes the full size, hence the doubling.
  box.size = game::Magnet::k_HalfExtentsBox * 2.f;
  m->AddComponent<eng::Rigidbody>();
  m->AddComponent<game::Magnet>();
  auto coin = w.engine().NewObject("Coin");
  coin->tag = "Collectibles";
  coin->SetPosition({1.5f, 0, 5});
  auto& s = coin->AddComponent<eng::SphereCollider>();
  s.isTrigger = true;
  s.radius = 0.3f;
  // A hundred steps of 0.1 take the coin from z 5 to z -5, in one side and out the other. It
  // overlaps the box for many frames, yet only the entry is logged.
  for (int i = 0; i < 100; ++i) {
    coin->SetPosition(coin->position() + eng::Vec3{0, 0, -0.1f});
    w.Step();
  }
  EXPECT_EQ(w.log().Count("trigger collectibles"), 1u);
}

TEST(PickupsTest, InvicibilityFillsAFreshHolderEachTimeItIsEnabled) {
  TrackWorld w;
  auto tmpl = w.engine().NewPrototype("Glow");
  auto other = w.engine().NewPrototype("Other");
  auto spawnerObj = w.engine().NewObject("Spawner");
  // Switched off before the component is added, so that the first enabling comes after the spawn
  // list is set and not with an empty one.
  spawnerObj->SetActive(false);
  // Away from the origin, so a holder placed at its parent's position would be told apart from one
  // made at the world's origin.
  spawnerObj->SetPosition({3, 0, 0});
  auto& spawner = spawnerObj->AddComponent<game::Invicibility>();
  // Only the first entry yields anything: two copies with its flag on. The second asks for three
  // with the flag off, the third for none with it on, so each holder has two children.
  spawner.ItemSpawn = {{2, tmpl, 0, true}, {3, other, 0, false}, {0, other, 0, true}};

  spawnerObj->SetActive(true);
  auto first = spawner.invicibility;
  // Switching off does not remove the first holder, and switching on again adds a second beside
  // it; `invicibility` then refers to the newer one.
  spawnerObj->SetActive(false);
  spawnerObj->SetActive(true);
  auto second = spawner.invicibility;

  ASSERT_TRUE(first && second);
  EXPECT_FALSE(first == second);
  auto holders = track_test::Children(spawnerObj);
  ASSERT_EQ(holders.size(), 2u);
  const eng::Quat turn = eng::Quat::Euler(-64, -90, 90);
  for (auto& h : holders) {
    EXPECT_EQ(h->name, "Invicibility");
    EXPECT_EQ(h->position(), eng::Vec3(0, 0, 0)) << "made at the origin, kept there";
    ASSERT_EQ(h->childCount(), 2u);
    for (auto& c : track_test::Children(h)) {
      EXPECT_EQ(c->name, "Glow");
      EXPECT_LT(eng::Distance(c->position(), {0, -0.608f, 0}), 1e-5f);
      EXPECT_LT(eng::Distance(c->forward(), turn * eng::Vec3::Forward()), 1e-5f);
    }
  }
}

}  // namespace
