#pragma once
// Keeps the workshop going for as long as it is left open: starts play, brings what
// has run behind the camera round to the far end, and lets the dog drop coins taken
// from the tag pool, handing each back a few seconds later.
#include <deque>
#include <vector>

#include "engine/core/engine.h"
#include "game/workshop/ground_manager.h"
#include "game/workshop/tiles.h"

namespace content::workshop {

class WorkshopLoop : public eng::Component {
  ENG_COMPONENT(WorkshopLoop)
 public:
  std::vector<eng::Ref<game::Tiles>> tiles;  // the Tiles street, nearest first
  eng::ObjectRef dog;
  float tileLength = 18;
  float dogFromZ = 40, dogToZ = -30;
  float dropEvery = 2, dropFor = 4;  // seconds

  void Start() override;
  void LateUpdate() override;

 private:
  void LoopGround();
  void LoopTiles();
  void DropCoins();
  struct Drop {
    eng::ObjectRef coin;
    double until;
  };
  std::deque<Drop> drops_;
  double nextDrop_ = 0;
};

}  // namespace content::workshop
