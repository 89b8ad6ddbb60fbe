#include "game/workshop/object_pooler.h"

namespace game {

namespace {
constexpr float kLineY = -0.354f;
constexpr float kLineStep = 0.75f;
constexpr int kSparesEach = 4;
}  // namespace

eng::Ref<ObjectPooler> ObjectPooler::SharedInstance;

void ObjectPooler::Awake() { SharedInstance = eng::Ref<ObjectPooler>(this); }

void ObjectPooler::OnEnable() {
  auto& e = eng::Eng();
  // Enabled again, the pool is made afresh: the last lines go rather than pile up.
  if (objectRoot) {
    e.Destroy(objectRoot);
    std::erase_if(pooledObjects,
                  [](const eng::ObjectRef& o) { return !o || o->isPendingRemoval(); });
  }
  objectRoot = e.NewObject("ObjectRoot");
  objectRoot->SetParent(gameObject(), true);
  collectibleTransform = e.NewObject("Collectibles");
  collectibleTransform->SetParent(objectRoot, true);
  for (const ObjectPoolItem& item : itemsToPool) {
    if (item.amountToPool <= 0) continue;
    float z = static_cast<float>(item.amountToPool / 2);
    for (int i = 0; i < item.amountToPool; ++i) {
      z += kLineStep;
      eng::ObjectRef copy = e.Instantiate(item.objectToPool, {0, kLineY, z}, eng::Quat::Identity());
      copy->SetActive(true);
      copy->SetParent(collectibleTransform, true);
      pooledObjects.push_back(copy);
    }
  }
}

// The lines made on the first enabling stay in the scene but leave the pool.
void ObjectPooler::Start() { pooledObjects = {}; }

eng::ObjectRef ObjectPooler::GetPooledObject(const std::string& tag) {
  // Removed ones are dropped on the way, so the list never hands out a dead handle.
  std::erase_if(pooledObjects, [](const eng::ObjectRef& o) { return !o || o->isPendingRemoval(); });
  for (const eng::ObjectRef& o : pooledObjects)
    if (!o->activeInHierarchy() && o->tag == tag) return o;
  for (const ObjectPoolItem& item : itemsToPool) {
    if (!item.shouldExpand || !item.objectToPool || item.objectToPool->tag != tag) continue;
    eng::ObjectRef copy = eng::Eng().Instantiate(item.objectToPool);
    copy->SetActive(false);
    pooledObjects.push_back(copy);
    return copy;
  }
  return {};
}

void ObjectPooler::OnDestroy() {
  if (SharedInstance.id() == id()) SharedInstance.Reset();
}

void ObstacleManager::Start() {
  auto& e = eng::Eng();
  for (const Obstacle& o : obstacle) {
    for (int i = 0; i < kSparesEach; ++i) {
      eng::ObjectRef copy = e.Instantiate(o.itemObstacle, posObstacle, o.itemObstacle->rotation());
      copy->SetParent(gameObject(), true);
      copy->SetActive(false);
    }
  }
}

}  // namespace game
