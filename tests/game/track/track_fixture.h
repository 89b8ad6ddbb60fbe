#pragma once
// Small worlds for the track's tests: a game manager in a chosen state, a streamer,
// tiny segment templates with a straight path, a coin template and an interface that
// only carries the panels the track writes.
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "engine/ui/widgets.h"
#include "game/core/game_manager.h"
#include "game/core/layers.h"
#include "game/core/player_data.h"
#include "game/track/coin.h"
#include "game/track/obstacle.h"
#include "game/track/power_up.h"
#include "game/track/tiles_move.h"
#include "game/track/track_segment.h"
#include "game/ui/ui_manager.h"
#include "tests/support/world.h"

namespace track_test {

class TrackWorld : public testing_support::TestWorld {
 public:
  TrackWorld() {
    auto gm = engine().NewObject("GameManager");
    manager = eng::Ref<game::GameManager>(&gm->AddComponent<game::GameManager>());
    Step();  // its first frame sets GameManager::instance
  }

  void SetTutorial(float v) { game::PlayerData::Save(game::PlayerData::key_Tutorial, v); }
  void SetGong(float v) { game::PlayerData::Save(game::PlayerData::key_gong, v); }
  void Play() { manager->Play(); }

  // A streamer with no templates: counts, speeds and panels only.
  game::Tiles_Move& BareStreamer() {
    eng::Engine::BuildScope scope(engine());
    auto o = engine().NewObject("Tiles_Move");
    return o->AddComponent<game::Tiles_Move>();
  }

  eng::ObjectRef CoinTemplate() {
    auto c = engine().NewPrototype("Coin");
    c->layer = game::layers::kCoin;
    c->tag = "Collectibles";
    c->AddComponent<game::Coin>();
    return c;
  }

  // A chunk template whose path nodes sit at the given local points.
  eng::ObjectRef SegmentTemplate(const std::vector<eng::Vec3>& nodes,
                                 const std::string& name = "Seg") {
    auto seg = engine().NewPrototype(name);
    auto path = engine().NewPrototype("Path", seg);
    for (size_t i = 0; i < nodes.size(); ++i) {
      engine().NewPrototype("Node" + std::to_string(i), path)->SetLocalPosition(nodes[i]);
    }
    auto spots = engine().NewPrototype("PeoplePos", seg);
    auto& ts = seg->AddComponent<game::TrackSegment>();
    ts.pathParent = path;
    ts.peoplePos = spots;
    ts.powerUp = coinTemplate ? coinTemplate : (coinTemplate = CoinTemplate());
    return seg;
  }
  eng::ObjectRef StraightTemplate(float length = 18) {
    return SegmentTemplate({{0, 0, 0}, {0, 0, length}});
  }

  eng::Ref<game::TrackSegment> Place(eng::ObjectRef tmpl, eng::Vec3 at = {}, eng::Quat rot = {}) {
    auto o = engine().Instantiate(tmpl, at, rot);
    return o->GetComponent<game::TrackSegment>();
  }

  // An interface on an inactive object: its own frame work stays out of these tests,
  // its operations and panels are real.
  game::UIManager& Interface() {
    auto& e = engine();
    auto root = e.NewObject("UI");
    root->SetActive(false);
    auto& ui = root->AddComponent<game::UIManager>();
    auto panel = [&](const char* n) {
      auto p = e.NewObject(n);
      p->SetActive(false);
      return p;
    };
    ui.InfoPanel = panel("InfoPanel");
    ui.infoGamelanPanel = panel("infoGamelanPanel");
    ui.infoBantuanPanel = panel("infoBantuanPanel");
    ui.BtnPause = e.NewObject("BtnPause");
    auto label = [&](const char* n) {
      auto o = e.NewObject(n);
      o->AddComponent<eng::RectTransform>();
      return eng::Ref<eng::Text>(&o->AddComponent<eng::Text>());
    };
    ui.infoObjectTitle = label("infoObjectTitle");
    ui.infoObjectKeterangan = label("infoObjectKeterangan");
    ui.infoObjectImage =
        eng::Ref<eng::Image>(&e.NewObject("infoObjectImage")->AddComponent<eng::Image>());
    game::UIManager::instance = eng::Ref<game::UIManager>(&ui);
    return ui;
  }

  // A collider on an object with that tag, to hand to contact callbacks.
  eng::Ref<eng::Collider> Toucher(const std::string& tag) {
    auto o = engine().NewObject(tag + "Toucher");
    o->tag = tag;
    auto& c = o->AddComponent<eng::SphereCollider>();
    c.isTrigger = true;
    o->SetPosition({100, 100, 100});  // far from everything, so no real contact fires
    return eng::Ref<eng::Collider>(&c);
  }

  size_t CountRoots(const std::string& name) {
    size_t n = 0;
    for (auto& r : engine().SceneRoots(false))
      if (r->name == name) ++n;
    return n;
  }

  eng::Ref<game::GameManager> manager;
  eng::ObjectRef coinTemplate;
};

// The gong piece's own field `id` hides Component::id(), so a Ref<GongPowerUp> cannot
// be made from a pointer: look the component up by hand.
inline const game::GongPowerUp* GongOf(eng::ObjectRef o) {
  for (eng::Id cid : o->components())
    if (auto* g = dynamic_cast<const game::GongPowerUp*>(eng::Eng().LookupComponent(cid))) return g;
  return nullptr;
}

inline std::vector<eng::ObjectRef> Children(eng::ObjectRef o) {
  std::vector<eng::ObjectRef> out;
  if (!o) return out;
  for (size_t i = 0; i < o->childCount(); ++i) out.push_back(o->GetChild(i));
  return out;
}

}  // namespace track_test
