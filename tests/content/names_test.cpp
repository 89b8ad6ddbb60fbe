// Every name the game and content share, resolved against what content really builds:
// a name misspelt on either side (an asset that would play silence, a state the game
// waits for in vain, a tag nothing carries) fails here rather than in a run.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>

#include "content/art/library.h"
#include "content/scenes.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio.h"
#include "game/core/anim_names.h"
#include "game/core/asset_names.h"
#include "game/core/mixer_names.h"
#include "game/core/scene_index.h"
#include "game/core/tags.h"
#include "tests/support/world.h"

namespace {

namespace S = game::scenes;

std::string Warnings(const eng::MemorySink& log) {
  std::string out;
  for (const auto& l : log.lines())
    if (l.level == eng::LogLevel::Warning || l.level == eng::LogLevel::Error) out += l.text + "\n";
  return out;
}

// Each scene built in turn, and what its objects and templates carry.
struct Built {
  std::set<std::string> tags, states, params;
  std::string faults;  // a controller that names a state or parameter it lacks
};

Built BuildEveryScene(testing_support::TestWorld& w) {
  eng::Engine& e = w.engine();
  content::RegisterScenes(e);
  Built b;
  // Held, not just their addresses: a scene's controllers go with it, and the next scene's
  // may be made where one of them was.
  std::set<std::shared_ptr<const eng::AnimatorController>> seen;
  for (int scene : {S::kSplash, S::kMainMenu, S::kStory, S::kGameplay, S::kCredits, S::kWorkshop}) {
    EXPECT_TRUE(e.HasScene(scene)) << "scene " << scene;
    if (!e.HasScene(scene)) continue;
    e.LoadSceneNow(scene);
    w.Step();
    for (const eng::ObjectRef& o : e.AllObjects()) {
      b.tags.insert(o->tag);
      const auto anim = o->GetComponent<eng::Animator>();
      if (!anim || !anim->controller || !seen.insert(anim->controller).second) continue;
      const eng::AnimatorController& c = *anim->controller;
      std::set<std::string> states, params;
      for (const auto& s : c.states) states.insert(s.name);
      for (const auto& p : c.params) params.insert(p.name);
      auto need = [&](const std::set<std::string>& in, const std::string& n, const char* what) {
        if (!in.count(n)) b.faults += c.name + ": no " + what + " '" + n + "'\n";
      };
      need(states, c.defaultState, "state");
      for (const auto& t : c.transitions) {
        if (!t.from.empty()) need(states, t.from, "state");
        need(states, t.to, "state");
        for (const auto& cond : t.conditions) need(params, cond.param, "parameter");
      }
      b.states.insert(states.begin(), states.end());
      b.params.insert(params.begin(), params.end());
    }
  }
  return b;
}

TEST(Names, EveryNameTheGameAndContentShareResolves) {
  testing_support::TestWorld w;
  const Built b = BuildEveryScene(w);
  EXPECT_EQ(b.faults, "");

  for (const char* t : game::tags::kAll)
    EXPECT_TRUE(b.tags.count(t)) << "no object is tagged " << t;
  for (const std::string& t : b.tags) {
    bool known = t == "Untagged";
    for (const char* k : game::tags::kAll) known = known || t == k;
    EXPECT_TRUE(known) << "a tag of no vocabulary: " << t;
  }

  std::vector<const char*> states(game::anim::hero::kStates.begin(),
                                  game::anim::hero::kStates.end());
  states.insert(states.end(), game::anim::celuluk::kStates.begin(),
                game::anim::celuluk::kStates.end());
  states.insert(states.end(), game::anim::villager::kStates.begin(),
                game::anim::villager::kStates.end());
  states.insert(states.end(), game::anim::bird::kStates.begin(), game::anim::bird::kStates.end());
  for (const char* s : {game::anim::celuluk::kEntrance, game::anim::kStory, game::anim::kStorySpawn,
                        game::anim::kCreditRoll})
    states.push_back(s);
  for (const char* s : states) EXPECT_TRUE(b.states.count(s)) << "no animator has state " << s;
  std::vector<const char*> params(game::anim::hero::kParams.begin(),
                                  game::anim::hero::kParams.end());
  params.insert(params.end(), game::anim::celuluk::kParams.begin(),
                game::anim::celuluk::kParams.end());
  params.push_back(game::anim::villager::kHappyParam);
  params.push_back(game::anim::bird::kDeathTrigger);
  for (const char* p : params) EXPECT_TRUE(b.params.count(p)) << "no animator has parameter " << p;

  for (const char* p : game::mixer::kParams) {
    float db = 0;
    EXPECT_TRUE(eng::AudioMixer::Get().GetFloat(p, db)) << "the mixer exposes no " << p;
  }
  for (const char* g :
       {game::mixer::kMasterGroup, game::mixer::kMusicGroup, game::mixer::kEffectsGroup})
    EXPECT_TRUE(eng::AudioMixer::Get().HasGroup(g)) << "the mixer has no group " << g;

  // An asset content cannot make is a warning (and silence, or a white square).
  for (const char* c : game::clips::kAll) content::sounds::GetClip(c);
  for (const char* s : game::sprites::kNamed) content::art::GetSprite(s);
  for (const char* s : game::sprites::kGong) content::art::GetSprite(s);
  // Nor may building the scenes have asked for anything under a name content lacks.
  EXPECT_EQ(Warnings(w.log()), "");
}

// The check itself: a name content does not know is caught.
TEST(Names, AMisspeltAssetIsCaught) {
  testing_support::TestWorld w;
  content::sounds::GetClip("con");
  content::art::GetSprite("shield_gren");
  EXPECT_NE(Warnings(w.log()).find("con"), std::string::npos);
  EXPECT_NE(Warnings(w.log()).find("shield_gren"), std::string::npos);
}

}  // namespace
