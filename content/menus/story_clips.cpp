#include "content/menus/story_clips.h"

namespace content {

eng::Vec3 StoryCameraStart() { return {0, 4.5f, -30}; }

eng::AnimState StoryCameraState() { return {"Story", 8.f, false}; }

eng::AnimState CelulukSpawnState() { return {"Celuluk_SpawnAnim", 2.f, false}; }

eng::AnimState CreditRollState() { return {"CreditAnimation", 16.f, false}; }

}  // namespace content
