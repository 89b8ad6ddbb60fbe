#include <map>
#include <mutex>

#include "content/art/library.h"

namespace content::sounds {

eng::ClipRef GetClip(const std::string& name) {
  static std::mutex mu;
  static std::map<std::string, eng::ClipRef> cache;
  std::lock_guard lock(mu);
  auto& slot = cache[name];
  if (!slot) {
    auto c = std::make_shared<eng::AudioClip>();
    c->name = name;
    c->samples.assign(4410, 0.f);
    slot = c;
  }
  return slot;
}

}  // namespace content::sounds
