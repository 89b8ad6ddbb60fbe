/*
 * Trigger handlers for track pickups, plus a component that builds copies of its templates
 * whenever it is enabled. The pickups answer the player's tag alone and end by deactivating their
 * own object; the gong piece also touches shared run state, the saved count and the info panel.
 */
#include "game/track/power_up.h"

#include "game/core/game_manager.h"
#include "game/core/item_manager.h"
#include "game/core/player_data.h"
#include "game/core/tags.h"
#include "game/track/tags.h"
#include "game/ui/run_feedback.h"
#include "game/ui/ui_manager.h"

namespace game {

void PowerUp::OnTriggerEnter(eng::Ref<eng::Collider> other) {
  // Switched off, not destroyed, so TrackSegment::ClearContent can still find it among the group's
  // children and pool it if it carries a Coin.
  if (IsTagged(other, tags::kPlayer)) object().SetActive(false);
}

void GongPowerUp::OnTriggerEnter(eng::Ref<eng::Collider> other) {
  if (!IsTagged(other, tags::kPlayer)) return;
  ItemManager::angryBar = static_cast<float>(ItemManager::maxAngry);
  RunFeedback::GongPieceTaken();
  float found = PlayerData::Load(PlayerData::key_gong);
  // A saved count of 6 still opens the panel and becomes 7; from then on pieces only refill the
  // bar and play their sound.
  if (found <= 6) {
    UIManager& ui = *UIManager::instance;
    ui.infoObjectKeterangan->GetComponent<eng::RectTransform>()->offsetMax = {0, 0};
    ui.InfoPanel->SetActive(true);
    ui.infoGamelanPanel->SetActive(true);
    ui.infoObjectTitle->text = objectName;
    ui.infoObjectKeterangan->text = objectKeterangan;
    ui.infoObjectImage->sprite = objectSprite;
    PlayerData::Save(PlayerData::key_gong, found + 1);
    GameManager::instance->Pause();
  }
  object().SetActive(false);
}

void Magnet::OnTriggerEnter(eng::Ref<eng::Collider> other) {
  if (IsTagged(other, tags::kCollectibles)) LOG_DEBUG("trigger collectibles");
}

void Invicibility::OnEnable() {
  auto& e = eng::Eng();
  eng::ObjectRef holder = e.NewObject("Invicibility");
  holder->SetParent(gameObject(), true);
  invicibility = holder;
  const eng::Vec3 where{0, -0.608f, 0};
  const eng::Quat turn = eng::Quat::Euler(-64, -90, 90);
  // An entry with amountToPool 3 yields three copies at the same pose, or none while isSpawn is
  // false.
  for (const ItemtoSpawn& item : ItemSpawn) {
    for (int i = 0; i < item.amountToPool; ++i) {
      if (!item.isSpawn) continue;
      eng::ObjectRef copy = e.Instantiate(item.objectToPool, where, turn);
      copy->SetParent(holder, true);
      holder->SetActive(true);
    }
  }
}

}  // namespace game
