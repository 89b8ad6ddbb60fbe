// The chosen Barong: "Pilih" on Barong Ket is saved, and after a restart the menu opens on
// him and the run is his.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "tests/e2e/sim_support.h"

namespace {

using nlohmann::json;

// Every object of that name in a scene dump, walked depth first.
void Each(const json& o, const std::string& name, const std::function<void(const json&)>& f) {
  if (o.contains("name") && o["name"] == name) f(o);
  if (o.contains("children"))
    for (const json& c : o["children"]) Each(c, name, f);
  if (o.is_array())
    for (const json& c : o) Each(c, name, f);
  if (o.contains("objects"))
    for (const json& c : o["objects"]) Each(c, name, f);
}

// The meshes drawn by the hero's parts.
std::set<std::string> HeroMeshes(const json& dump) {
  std::set<std::string> meshes;
  std::function<void(const json&)> walk = [&](const json& o) {
    if (o.contains("mesh")) meshes.insert(o["mesh"].get<std::string>());
    for (const json& c : o["children"]) walk(c);
  };
  Each(dump, "BarongVisual", walk);
  return meshes;
}

TEST(CharacterE2E, PilihOnKetSurvivesARestartAndTheRunIsHis) {
  e2e::SimDir dir;
  const std::string prefs = " --prefs-dir " + dir.File("prefs");
  // First launch: the menu, the carousel, one step right, "Pilih".
  dir.Write("choose.txt",
            "0.5 click BtnCharacters\n1.0 click btnRightArrow\n2.0 click BtnCloseCharacters\n");
  e2e::SimRun first =
      e2e::RunSim("--scene 1 --seconds 3 --input " + dir.File("choose.txt") + prefs, dir, false);
  ASSERT_EQ(first.exitCode, 0) << first.err;

  // Started again: the menu opens with Barong Ket in front of the camera.
  e2e::SimRun menu =
      e2e::RunSim("--scene 1 --frames 2 --dump-scene " + dir.File("menu.json") + prefs, dir, false);
  ASSERT_EQ(menu.exitCode, 0) << menu.err;
  const json menuDump = json::parse(e2e::ReadFile(dir.File("menu.json")));
  int rows = 0;
  Each(menuDump, "SelectCharacters", [&](const json& row) {
    ++rows;
    EXPECT_NEAR(row["pos"][0].get<double>(), -2.0, 1e-4) << "Ket, the second figure, in front";
  });
  EXPECT_EQ(rows, 1);

  // And the run's hero is Ket: his own part meshes, the same part names.
  e2e::SimRun run = e2e::RunSim(
      "--scene 3 --pref tutorial=6 --frames 30 --dump-scene " + dir.File("run.json") + prefs, dir,
      false);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::set<std::string> ket = HeroMeshes(json::parse(e2e::ReadFile(dir.File("run.json"))));
  EXPECT_TRUE(ket.count("barong_ket_head")) << "the hero wears Ket's mask";
  EXPECT_TRUE(ket.count("barong_ket_body"));
  EXPECT_FALSE(ket.count("barong_head"));

  // A damaged choice (saved as a float) is Barong Bangkung again.
  e2e::SimRun damaged = e2e::RunSim(
      "--scene 3 --pref tutorial=6 --pref character=1 --frames 30 "
      "--dump-scene " +
          dir.File("bangkung.json") + prefs,
      dir, false);
  ASSERT_EQ(damaged.exitCode, 0) << damaged.err;
  const std::set<std::string> bangkung =
      HeroMeshes(json::parse(e2e::ReadFile(dir.File("bangkung.json"))));
  EXPECT_TRUE(bangkung.count("barong_head"));
  EXPECT_FALSE(bangkung.count("barong_ket_head"));
}

}  // namespace
