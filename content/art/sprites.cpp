#include <map>
#include <mutex>

#include "content/art/library.h"

namespace content::art {

eng::SpriteRef GetSprite(const std::string& name) {
  static std::mutex mu;
  static std::map<std::string, eng::SpriteRef> cache;
  std::lock_guard lock(mu);
  auto& slot = cache[name];
  if (!slot) {
    auto s = std::make_shared<eng::Sprite>();
    s->name = name;
    s->width = s->height = 8;
    s->rgba.assign(8 * 8 * 4, 255);
    slot = s;
  }
  return slot;
}

}  // namespace content::art
