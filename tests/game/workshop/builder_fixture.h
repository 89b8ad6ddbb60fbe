#pragma once
// Small worlds for the earlier track builders: the track's own test world (a game
// manager, a bare streamer, a coin template) plus tile templates with a straight path
// and obstacle templates that say which slot or lane they went to by name and place.
#include <string>
#include <vector>

#include "game/core/layers.h"
#include "game/workshop/tiles.h"
#include "tests/game/track/track_fixture.h"

namespace builder_test {

class BuilderWorld : public track_test::TrackWorld {
 public:
  // An obstacle template named name; with a volume on the obstacle layer when solid.
  eng::ObjectRef ObstacleTemplate(const std::string& name, bool solid = false) {
    auto o = engine().NewPrototype(name);
    o->layer = game::layers::kObstacle;
    if (solid) {
      auto& box = o->AddComponent<eng::BoxCollider>();
      box.isTrigger = true;
      box.size = {1, 1, 0.4f};
    }
    return o;
  }

  // A tile whose path runs straight along its own z from 0 to length.
  eng::ObjectRef TileTemplate(float length, const std::vector<eng::ObjectRef>& obstacles = {},
                              const std::vector<float>& slots = {}) {
    auto tile = engine().NewPrototype("Tile");
    auto path = engine().NewPrototype("Path", tile);
    engine().NewPrototype("Node0", path);
    engine().NewPrototype("Node1", path)->SetLocalPosition({0, 0, length});
    auto collectibles = engine().NewPrototype("Collectibles", tile);
    auto& t = tile->AddComponent<game::Tiles>();
    t.pathParent = path;
    t.collectiblesTransform = collectibles;
    t.PowerUp = coinTemplate ? coinTemplate : (coinTemplate = CoinTemplate());
    t.possibleObstacles = obstacles;
    t.obstaclePositions = slots;
    return tile;
  }

  eng::Ref<game::Tiles> PlaceTile(eng::ObjectRef tmpl, eng::Vec3 at = {}) {
    return engine().Instantiate(tmpl, at, eng::Quat::Identity())->GetComponent<game::Tiles>();
  }

  // Log lines containing text (the sink's own count wants the whole line).
  size_t LogLinesWith(const std::string& text) {
    size_t n = 0;
    for (auto& l : log().lines()) n += l.text.find(text) != std::string::npos;
    return n;
  }

  // A volume on the obstacle layer across the given width, to block lanes by hand.
  void Block(float x, float z, float width) {
    auto o = engine().NewObject("Block");
    o->layer = game::layers::kObstacle;
    o->SetPosition({x, 0, z});
    auto& b = o->AddComponent<eng::BoxCollider>();
    b.isTrigger = true;
    b.size = {width, 1, 0.4f};
  }
};

}  // namespace builder_test
