#pragma once
#include <memory>

#include "engine/core/engine.h"
#include "game/track/pooler.h"

namespace game {

// Marks the coin template; holds the pool every track segment takes its coins from.
class Coin : public eng::Component {
  ENG_COMPONENT(Coin)
 public:
  // Installed by each track segment on creation: the last one created wins.
  static std::shared_ptr<Pooler> coinPool;
  bool isPremium = false;
};

}  // namespace game
