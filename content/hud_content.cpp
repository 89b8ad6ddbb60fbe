#include "content/hud_content.h"

namespace content {

eng::ObjectRef BuildHud(eng::ObjectRef) { return {}; }

}  // namespace content
