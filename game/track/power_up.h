#pragma once
// Pickups on the track and two small scene helpers. What a pickup adds to the run
// counters is the hero's business (by layer); these only react to their own contacts.
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/physics.h"
#include "engine/ui/widgets.h"
#include "game/core/layers.h"

namespace game {

// A coin: gone when the hero touches it.
class PowerUp : public eng::Component {
  ENG_COMPONENT(PowerUp)
 public:
  void OnTriggerEnter(eng::Ref<eng::Collider> other) override;
};

// A gong piece: refills the angry bar; the first seven a player finds are presented.
class GongPowerUp : public eng::Component {
  ENG_COMPONENT(GongPowerUp)
 public:
  int id = 0;
  std::string objectName;
  std::string objectKeterangan;
  eng::SpriteRef objectSprite;
  void OnTriggerEnter(eng::Ref<eng::Collider> other) override;
};

// Notes the collectibles that come through its volume.
class Magnet : public eng::Component {
  ENG_COMPONENT(Magnet)
 public:
  eng::ObjectRef p;
  static constexpr eng::Vec3 k_HalfExtentsBox{20, 1, 1};
  static constexpr int k_LayerMask = layers::Mask(layers::kGong);  // the gong layer alone
  std::vector<eng::Ref<eng::Collider>> returnColls = std::vector<eng::Ref<eng::Collider>>(20);
  void OnTriggerEnter(eng::Ref<eng::Collider> other) override;
};

// Fills a fresh holder object with copies of its templates each time it is enabled.
class Invicibility : public eng::Component {
  ENG_COMPONENT(Invicibility)
 public:
  struct ItemtoSpawn {
    int amountToPool = 0;
    eng::ObjectRef objectToPool;
    int lengthSpawn = 0;
    bool isSpawn = false;
  };
  eng::ObjectRef invicibility;  // the holder made by the latest enabling
  std::vector<ItemtoSpawn> ItemSpawn;
  std::vector<eng::ObjectRef> objectToSpawn;
  void OnEnable() override;
};

}  // namespace game
