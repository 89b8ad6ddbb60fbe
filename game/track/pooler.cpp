#include "game/track/pooler.h"

#include "game/track/coin.h"

namespace game {

std::shared_ptr<Pooler> Coin::coinPool;

Pooler::Pooler(eng::ObjectRef original, int initialSize) : m_Original(original) {
  if (initialSize < 1) return;
  m_FreeInstances.reserve(static_cast<size_t>(initialSize));
  auto& e = eng::Eng();
  for (int i = 0; i < initialSize; ++i) {
    eng::ObjectRef copy = e.Instantiate(m_Original);
    copy->SetActive(false);
    m_FreeInstances.push_back(copy);
  }
}

eng::ObjectRef Pooler::Get() { return Get(eng::Vec3::Zero(), eng::Quat::Identity()); }

eng::ObjectRef Pooler::Get(eng::Vec3 pos, eng::Quat quat) {
  eng::ObjectRef obj;
  // A pooled copy may have gone with its scene, been removed by someone else, or come
  // from an earlier engine (tests make many): its handle reads null, so skip it.
  while (!obj && !m_FreeInstances.empty()) {
    obj = m_FreeInstances.back();
    m_FreeInstances.pop_back();
    if (obj && obj->isPendingRemoval()) obj.Reset();
  }
  if (!obj) obj = eng::Eng().Instantiate(m_Original);
  // Placed before it wakes, so its volume never shows up where it was kept.
  obj->SetPosition(pos);
  obj->SetRotation(quat);
  obj->SetActive(true);
  return obj;
}

void Pooler::Free(eng::ObjectRef obj) {
  if (!obj) return;
  obj->SetParent({}, true);
  obj->SetActive(false);
  m_FreeInstances.push_back(obj);
}

}  // namespace game
