#include "content/hero_content.h"

namespace content {

eng::ObjectRef BuildHero() { return {}; }
eng::ObjectRef BuildCamera(eng::ObjectRef) { return {}; }

}  // namespace content
