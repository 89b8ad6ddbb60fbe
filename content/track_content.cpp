#include "content/track_content.h"

namespace content {

eng::ObjectRef BuildTrack() { return {}; }

}  // namespace content
