// The hero's poses as the simulator's scene dump shows them: running, sliding under the
// high gate's bar, and lying down once dead.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/e2e/sim_support.h"

namespace {

using e2e::RunSim;
using e2e::SimDir;
using nlohmann::json;

const char* kPrefs = "--scene 3 --pref tutorial=6 --pref story=1i --pref gong=0";
// The high gate's bar starts 1.4 above the road (its volume spans 1.4 to 2.6).
constexpr double kGateBarBottom = 1.4;

const json* Find(const json& o, const std::string& name) {
  if (o["name"] == name) return &o;
  for (const json& c : o["children"])
    if (const json* f = Find(c, name)) return f;
  return nullptr;
}

struct Pose {
  json hero;  // the "BarongVisual" subtree
  double top = -1e9;
  const json& Part(const std::string& name) const { return *Find(hero, name); }
  double UpY(const std::string& name) const { return Part(name)["up"][1].get<double>(); }
};

void Reach(const json& o, double& top) {
  if (o.contains("bounds")) top = std::max(top, o["bounds"]["max"][1].get<double>());
  for (const json& c : o["children"]) Reach(c, top);
}

// Plays the gameplay scene with `input` until `until` (a barong-sim stop option) and
// reads the hero's posed parts from the dump.
Pose PoseAt(const SimDir& d, const std::string& input, const std::string& until) {
  d.Write("in.txt", input);
  auto r = RunSim(std::string(kPrefs) + " --input " + d.File("in.txt") + " " + until +
                      " --dump-scene " + d.File("dump.json"),
                  d, false);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  Pose p;
  json dump = json::parse(e2e::ReadFile(d.File("dump.json")));
  for (const json& root : dump["objects"])
    if (const json* v = Find(root, "BarongVisual")) p.hero = *v;
  EXPECT_FALSE(p.hero.is_null()) << "no BarongVisual in the dump";
  if (!p.hero.is_null()) Reach(p.hero, p.top);
  return p;
}

TEST(HeroPoseE2E, RunSlideAndDeathPoseTheParts) {
  SimDir d;
  const std::string tap = "0.3 click BtnPlayGame\n";
  const Pose run = PoseAt(d, tap, "--frames 60");
  const Pose stride = PoseAt(d, tap, "--frames 69");
  const Pose slide = PoseAt(d, tap + "1.0 key S\n", "--frames 82");
  ASSERT_FALSE(run.hero.is_null());
  ASSERT_FALSE(slide.hero.is_null());

  // Running: upright, the legs swinging from one frame to the next.
  EXPECT_GT(run.UpY("Body"), 0.9);
  EXPECT_GT(run.top, kGateBarBottom) << "standing, he would not fit under the bar";
  EXPECT_NE(run.Part("FrontLeft")["localRot"], stride.Part("FrontLeft")["localRot"]);
  EXPECT_NE(run.Part("FrontLeft")["localRot"], run.Part("FrontRight")["localRot"])
      << "the legs move in pairs, not all together";

  // Sliding: every drawn part below the bar, the body pressed down, legs stretched out.
  EXPECT_LT(slide.top, kGateBarBottom);
  EXPECT_LT(slide.Part("Body")["localPos"][1].get<double>(),
            run.Part("Body")["localPos"][1].get<double>() - 0.3);
  EXPECT_LT(std::abs(slide.UpY("FrontLeft")), 0.5) << "forelegs stretched ahead";

  // Dead: with one life the first obstacle ends the run; the death holds its last pose,
  // lying on his side.
  SimDir dd;
  dd.Write("in.txt", tap);
  auto r =
      RunSim(std::string(kPrefs) + " --lives 1 --input " + dd.File("in.txt") + " --seconds 30", dd);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  auto dead = std::find_if(r.trace.begin(), r.trace.end(),
                           [](const json& row) { return row["state"] == "Dead"; });
  ASSERT_NE(dead, r.trace.end()) << "standing still, he should run into an obstacle";
  ASSERT_LT((*dead)["t"].get<double>(), 28.0) << "too late to see the whole fall";
  const Pose lying = PoseAt(dd, tap, "--lives 1 --seconds 30");
  ASSERT_FALSE(lying.hero.is_null());
  EXPECT_LT(std::abs(lying.UpY("Body")), 0.3) << "the body's up axis lies mostly flat";
  EXPECT_LT(lying.top, 1.0);
}

}  // namespace
