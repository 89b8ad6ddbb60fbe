#pragma once
// A pool of scene objects looked up by tag, and a maker of hidden spare obstacles.
#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace game {

class ObjectPooler : public eng::Component {
  ENG_COMPONENT(ObjectPooler)
 public:
  struct ObjectPoolItem {
    int amountToPool = 0;
    eng::ObjectRef objectToPool;
    bool shouldExpand = false;  // the pool may grow by this template
  };

  static eng::Ref<ObjectPooler> SharedInstance;

  std::vector<ObjectPoolItem> itemsToPool;
  std::vector<eng::ObjectRef> pooledObjects;
  eng::ObjectRef objectRoot;            // "ObjectRoot", under the pooler
  eng::ObjectRef collectibleTransform;  // "Collectibles", under "ObjectRoot"

  // An inactive pooled object with that tag, a new one if a growing record carries
  // it, else null.
  eng::ObjectRef GetPooledObject(const std::string& tag);

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDestroy() override;
};

class ObstacleManager : public eng::Component {
  ENG_COMPONENT(ObstacleManager)
 public:
  struct Obstacle {
    eng::ObjectRef itemObstacle;
  };
  std::vector<Obstacle> obstacle;
  eng::Vec3 posObstacle{-50, 0, 0};  // where the spares are parked

  void Start() override;
};

}  // namespace game
