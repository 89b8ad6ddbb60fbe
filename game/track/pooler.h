#pragma once
// A small object pool: prepares copies of a template up front, keeps inactive copies
// on a stack (last freed, first out) and copies the template only when it runs dry.
#include <vector>

#include "engine/core/engine.h"

namespace game {

class Pooler {
 public:
  Pooler(eng::ObjectRef original, int initialSize);

  eng::ObjectRef Get();
  eng::ObjectRef Get(eng::Vec3 pos, eng::Quat quat);
  // Detaches obj (it becomes a top-level object), deactivates it and keeps it.
  void Free(eng::ObjectRef obj);

  size_t freeCount() const { return m_FreeInstances.size(); }

 private:
  eng::ObjectRef m_Original;
  std::vector<eng::ObjectRef> m_FreeInstances;  // used as a stack
};

}  // namespace game
