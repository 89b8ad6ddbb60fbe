/*
 * Turns the engine's present state into JSON: TraceLine for one frame, DumpScene for the object
 * trees, Summary for a whole run. Summary copies its counters out of a fresh trace line, and
 * RunSummary is the same object as text. The recorder reads "score" back from that text to rank
 * runs, so renaming that key or changing its type reaches beyond the reports. Objects that may be
 * absent are looked up anew on each call and reported as null when missing.
 */
#include "autopilot/report.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio.h"
#include "engine/render/render.h"
#include "engine/ui/widgets.h"
#include "game/ads/rewarded_ad_controller.h"
#include "game/boss/celuluk.h"
#include "game/core/game_manager.h"
#include "game/core/item_manager.h"
#include "game/core/mixer_names.h"
#include "game/core/tags.h"
#include "game/player/player_move.h"
#include "game/track/tiles_move.h"
#include "game/ui/ui_manager.h"

namespace headless {

using game::ItemManager;
using nlohmann::ordered_json;

const char* ResultName(RunResult r) {
  switch (r) {
    case RunResult::Won:
      return "won";
    case RunResult::Dead:
      return "dead";
    case RunResult::Running:
      return "running";
  }
  // Reached only by a value outside the enum; the switch has no default, so a compiler can warn
  // when a new result has no case.
  return "running";
}

static bool ActiveObject(const eng::ObjectRef& o) { return o && o->activeInHierarchy(); }

bool GameOverShown(eng::Engine&) {
  auto ui = game::UIManager::instance;
  return ui && ActiveObject(ui->PanelGameOver);
}

RunResult CurrentResult(eng::Engine&) {
  // The win panel is asked first, so a run that shows it counts as won even if the state is Dead.
  // Death goes by the state, not the panel, and can therefore be reported before GameOverShown
  // turns true.
  if (auto ui = game::UIManager::instance; ui && ActiveObject(ui->winPanel)) return RunResult::Won;
  if (auto gm = game::GameManager::instance; gm && gm->state() == game::GameState::Dead)
    return RunResult::Dead;
  return RunResult::Running;
}

// A saved value as stored: float or integer, null when missing.
static ordered_json Saved(eng::Engine& e, const std::string& key) {
  auto& v = e.prefs.values();
  auto it = v.find(key);
  if (it == v.end()) return nullptr;
  // The stored variant is taken to be float or int; with a third type, std::get<int> below would
  // throw.
  if (auto* f = std::get_if<float>(&it->second)) return *f;
  return std::get<int>(it->second);
}

static void CollectPanels(eng::Engine& e, const eng::Object& o, ordered_json& out) {
  // An inactive object ends the walk for its whole subtree. A match does not: panels inside panels
  // are listed as well, parent first.
  if (!o.activeInHierarchy()) return;
  if (o.name.find("Panel") != std::string::npos || o.name.find("panel") != std::string::npos)
    out.push_back(o.name);
  for (eng::Id ch : o.children())
    if (eng::Object* c = e.LookupObject(ch)) CollectPanels(e, *c, out);
}

// The rewarded advertisement: its state, the seconds until a failed load is tried
// again, whether its show button can be pressed and whether its card is on screen.
static ordered_json AdJson(eng::Engine& e) {
  ordered_json j;
  auto ads = game::RewardedAdController::instance;
  // Both arms of the choice are wrapped in ordered_json because a conditional needs one common
  // type. The same form recurs in the lines below and in TraceLine.
  j["state"] = ads ? ordered_json(game::AdStatusName(ads->status())) : ordered_json(nullptr);
  // A missing controller is given -1, and any negative wait becomes null. A wait of 0 is still
  // written as 0, so "due now" and "nothing to wait for" stay apart.
  const double retry = ads ? ads->retryIn() : -1;
  j["retryIn"] = retry >= 0 ? ordered_json(retry) : ordered_json(nullptr);
  eng::Button* button = ads ? ads->_showAdButton.get() : nullptr;
  j["button"] = button ? ordered_json(button->interactable) : ordered_json(nullptr);
  j["card"] = static_cast<bool>(e.Find("AdOverlay"));
  return j;
}

ordered_json TraceLine(eng::Engine& e, long long frame, double t) {
  // Every key is set on every call, with null where its source is missing, and ordered_json keeps
  // them in the order written. Lines from different moments can thus be compared key by key.
  ordered_json j;
  j["frame"] = frame;
  j["t"] = t;
  j["scene"] = e.activeScene();
  auto gm = game::GameManager::instance;
  j["state"] = gm ? ordered_json(game::GameStateName(gm->state())) : ordered_json(nullptr);
  j["timeScale"] = e.time.timeScale;
  auto tiles = game::Tiles_Move::get;
  j["distance"] = tiles ? ordered_json(tiles->m_TotalWorldDistance) : ordered_json(nullptr);
  // This and the other ItemManager values are static, so they have a number even in a scene
  // without a track or a hero.
  j["worldDistance"] = ItemManager::worldDistance;
  j["score"] = tiles ? ordered_json(tiles->m_Score) : ordered_json(nullptr);
  j["speed"] = tiles ? ordered_json(tiles->m_Speed) : ordered_json(nullptr);
  j["lives"] = ItemManager::PlayerHealth;
  j["angryBar"] = ItemManager::angryBar;
  j["angryLevel"] = ItemManager::angryLevel;
  j["peopleSave"] = ItemManager::PeopleSave;
  j["powerUps"] = ItemManager::PowerUpCollected;
  j["totalPeople"] = ItemManager::totalPeopleCollected;
  j["totalPowerUps"] = ItemManager::totalPowerUpCollected;
  j["celulukHealth"] = ItemManager::celulukHealth;
  auto hero = game::PlayerMove::instace;
  if (hero) {
    j["lane"] = game::PositionName(hero->positionStand);
    j["input"] = game::DirectionName(hero->directInput);
    eng::Vec3 p = hero->object().position();
    j["heroX"] = p.x;
    j["heroY"] = p.y;
    j["immune"] = hero->isImmune();
  } else {
    // Repeats the keys of the branch above; one added there belongs here too, or it vanishes from
    // the line when there is no hero.
    j["lane"] = j["input"] = j["heroX"] = j["heroY"] = j["immune"] = nullptr;
  }
  // The demon once he is in: where he stands and how far his conversation has got.
  auto enemy = e.FindWithTag(game::tags::kEnemy);
  // The empty Ref gives both arms one type. An object that has the enemy tag but no Celuluk
  // component also ends up with null in both fields.
  auto boss = enemy ? enemy->GetComponent<game::Celuluk>() : eng::Ref<game::Celuluk>();
  j["bossZ"] = boss ? ordered_json(enemy->position().z) : ordered_json(nullptr);
  j["bossLine"] = boss ? ordered_json(boss->indexPercakapan) : ordered_json(nullptr);
  j["tutorial"] = Saved(e, "tutorial");
  j["gong"] = Saved(e, "gong");
  j["story"] = Saved(e, "story");
  ordered_json panels = ordered_json::array();
  // The scene's own roots come before the persistent ones, which fixes the order of the list.
  for (bool persistent : {false, true})
    for (auto& r : e.SceneRoots(persistent)) CollectPanels(e, *r.get(), panels);
  j["panels"] = panels;
  ordered_json mixer;
  for (const char* p : game::mixer::kParams) {
    float db = 0;
    // When the mixer has no value to give, null is written, since 0 is a real level in decibels.
    mixer[p] = eng::AudioMixer::Get().GetFloat(p, db) ? ordered_json(db) : ordered_json(nullptr);
  }
  j["mixer"] = mixer;
  j["ad"] = AdJson(e);
  return j;
}

static ordered_json ColorJson(const eng::Color& c) {
  return ordered_json::array({c.r, c.g, c.b, c.a});
}

// World-space box around a mesh as drawn on this object (its vertices through the
// object's transform), for tests that check where a posed part reaches.
static ordered_json DrawnBounds(const eng::Object& o, const eng::Mesh& m) {
  // Without vertices there is no first one to start the box from, so the result is null.
  if (m.positions.empty()) return nullptr;
  // The transform is affine: its origin and three axes place every vertex.
  eng::Vec3 at = o.TransformPoint({}), ax = o.TransformPoint({1, 0, 0}) - at,
            ay = o.TransformPoint({0, 1, 0}) - at, az = o.TransformPoint({0, 0, 1}) - at;
  // Each axis is a transformed unit point less the origin, so rotation and scale are already in
  // it. With the origin at x = 10 and a scale of 2, ax is (2, 0, 0) and a vertex at x = 3 lands at
  // 16. Four transforms serve the whole mesh.
  auto place = [&](eng::Vec3 v) { return at + ax * v.x + ay * v.y + az * v.z; };
  // Starts from a real vertex; starting from zero would stretch the box of a distant mesh back to
  // the world origin.
  eng::Vec3 lo = place(m.positions[0]), hi = lo;
  for (const eng::Vec3& v : m.positions) {
    eng::Vec3 w = place(v);
    lo = {std::min(lo.x, w.x), std::min(lo.y, w.y), std::min(lo.z, w.z)};
    hi = {std::max(hi.x, w.x), std::max(hi.y, w.y), std::max(hi.z, w.z)};
  }
  return ordered_json{{"min", {lo.x, lo.y, lo.z}}, {"max", {hi.x, hi.y, hi.z}}};
}

// Goes down through the children and includes inactive objects, unlike CollectPanels, so hidden
// parts can be inspected too.
static ordered_json DumpObject(eng::Engine& e, const eng::Object& o) {
  ordered_json j;
  j["name"] = o.name;
  j["tag"] = o.tag;
  j["layer"] = o.layer;
  // The object's own switch; the next key also depends on its parents, so an object can be active
  // here and still be hidden.
  j["active"] = o.activeSelf();
  j["activeInHierarchy"] = o.activeInHierarchy();
  eng::Vec3 p = o.position();
  j["pos"] = ordered_json::array({p.x, p.y, p.z});
  // The posed local transform, and the world up axis, so a test can read a pose.
  eng::Vec3 lp = o.localPosition(), ls = o.localScale(), le = o.localEulerAngles();
  eng::Quat lr = o.localRotation();
  j["localPos"] = ordered_json::array({lp.x, lp.y, lp.z});
  j["localRot"] = ordered_json::array({lr.x, lr.y, lr.z, lr.w});
  j["localEuler"] = ordered_json::array({le.x, le.y, le.z});
  j["localScale"] = ordered_json::array({ls.x, ls.y, ls.z});
  eng::Vec3 up = o.up();
  j["up"] = ordered_json::array({up.x, up.y, up.z});
  ordered_json comps = ordered_json::array();
  for (eng::Id cid : o.components()) {
    eng::Component* c = e.LookupComponent(cid);
    // Components and children are held by id, and an id that no longer resolves is skipped.
    if (!c) continue;
    comps.push_back(c->TypeName());
    // The values found from here on are stored on the object, not per component, so with two
    // components of one kind the later one overwrites the earlier.
    if (auto* t = dynamic_cast<eng::Text*>(c)) j["text"] = t->text;
    if (auto* s = dynamic_cast<eng::Slider*>(c)) {
      j["value"] = s->value();
      j["min"] = s->minValue();
      j["max"] = s->maxValue();
    }
    if (auto* im = dynamic_cast<eng::Image*>(c)) j["color"] = ColorJson(im->color);
    if (auto* b = dynamic_cast<eng::Button*>(c)) j["interactable"] = b->interactable;
    if (auto* r = dynamic_cast<eng::Renderer*>(c); r && r->mesh) {
      j["mesh"] = r->mesh->name;
      j["bounds"] = DrawnBounds(o, *r->mesh);
    }
  }
  j["components"] = comps;
  ordered_json kids = ordered_json::array();
  for (eng::Id ch : o.children())
    if (eng::Object* c = e.LookupObject(ch)) kids.push_back(DumpObject(e, *c));
  j["children"] = kids;
  return j;
}

ordered_json DumpScene(eng::Engine& e) {
  ordered_json j;
  j["scene"] = e.activeScene();
  j["sceneName"] = e.activeSceneName();
  ordered_json objs = ordered_json::array(), pers = ordered_json::array();
  // Roots are enough, as DumpObject brings in everything below them.
  for (auto& r : e.SceneRoots(false)) objs.push_back(DumpObject(e, *r.get()));
  for (auto& r : e.SceneRoots(true)) pers.push_back(DumpObject(e, *r.get()));
  j["objects"] = objs;
  j["persistent"] = pers;
  return j;
}

ordered_json Summary(eng::Engine& e, RunResult r, long long frames, double seconds) {
  ordered_json j;
  j["result"] = ResultName(r);
  j["frames"] = frames;
  j["seconds"] = seconds;
  // The final counters, as the last trace line has them.
  ordered_json last = TraceLine(e, frames, seconds);
  // These names must match the keys in TraceLine. Indexing with an unknown one yields null, not an
  // error, so a typing mistake would show only as an empty field.
  for (const char* k : {"scene", "state", "distance", "score", "worldDistance", "lives", "angryBar",
                        "peopleSave", "totalPeople", "totalPowerUps", "celulukHealth"})
    j[k] = last[k];
  return j;
}

}  // namespace headless

namespace replay {
std::string RunSummary(eng::Engine& e, uint32_t frames, double seconds) {
  // dump() without an indent gives a single line. The result is the one at the moment of the call,
  // so a run left halfway reads "running".
  return headless::Summary(e, headless::CurrentResult(e), frames, seconds).dump();
}
}  // namespace replay
