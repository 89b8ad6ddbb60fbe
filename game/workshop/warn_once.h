#pragma once
// A set-up fault that would repeat every frame is worth one line, not thousands.
#include "engine/core/log.h"

namespace game {

template <class... A>
void WarnOnce(bool& warned, const A&... what) {
  if (warned) return;
  warned = true;
  LOG_WARN(what...);
}

}  // namespace game
