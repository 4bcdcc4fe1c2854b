// The scene check at load: each missing reference once, by object path and field, inactive
// objects included, and nothing for what is set.
#include "platform/runtime/SceneCheck.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime/Scene.h"
#include "platform/base/Log.h"
#include "support/TestWorld.h"

namespace {

using engine::SceneObject;

class Needy : public engine::Behaviour {
 public:
  engine::Ref<SceneObject> Target;
  std::vector<engine::Ref<SceneObject>> Parts;
  engine::Template Spawn;
  bool WantsSpawn = false;
  void CheckReferences(engine::SceneCheck& check) const override {
    check.Require(Target, "Target");
    check.RequireEach(Parts, "Parts");
    if (WantsSpawn) check.Require(Spawn, "Spawn");
  }
};

std::vector<std::string> Texts(const std::vector<engine::SceneCheckReport>& reports) {
  std::vector<std::string> out;
  for (const auto& r : reports) out.push_back(r.Text());
  return out;
}

TEST(SceneCheckTest, ALoadReportsEachMissingReferenceOnceByPathAndField) {
  testing_support::TestWorld world;
  engine::LogCapture log;
  world.world.LoadScene("Checked", [](engine::Scene& scene) {
    SceneObject& root = scene.CreateObject("Panels");
    SceneObject& hidden = scene.CreateObject("Hidden", &root.transform());
    SceneObject& gone = scene.CreateObject("Gone");
    // Two components of one class on one object ask about the same field: one report.
    hidden.AddComponent<Needy>([&](Needy& n) {
      n.Target = root;
      n.Parts = {root, gone, engine::Ref<SceneObject>()};
      n.WantsSpawn = true;
    });
    hidden.AddComponent<Needy>([&](Needy& n) { n.Parts = {root}; });
    hidden.SetActive(false);
    root.AddComponent<Needy>([&](Needy& n) {
      n.Target = root;
      n.Parts = {root};
      n.Spawn = {"Spark", [](SceneObject&) {}};
      n.WantsSpawn = true;
    });
    scene.Destroy(gone);
  });
  const std::vector<std::string> expected = {
      "Panels/Hidden: Needy.Parts[1] points at a destroyed object",
      "Panels/Hidden: Needy.Parts[2] is not set",
      "Panels/Hidden: Needy.Spawn is not set",
      "Panels/Hidden: Needy.Target is not set",
  };
  EXPECT_EQ(Texts(world.scene().CheckReports()), expected);
  const auto errors = log.Messages(engine::LogLevel::Error);
  ASSERT_EQ(errors.size(), expected.size()) << "each report is logged once";
  EXPECT_EQ(errors[0], "Scene \"Checked\": " + expected[0]);
}

// A scene that leaves a field unset on purpose says so while it builds: that field goes
// unreported on every object, the others still are, and the next load starts afresh.
TEST(SceneCheckTest, FieldsLeftUnsetOnPurposeAreNotReported) {
  testing_support::TestWorld world;
  bool leaveTarget = true;
  auto build = [&](engine::Scene& scene) {
    scene.CreateObject("A").AddComponent<Needy>();
    scene.CreateObject("B").AddComponent<Needy>();
    if (leaveTarget) scene.LeaveUnset("Needy.Target");
  };
  world.world.LoadScene("Partial", build);
  EXPECT_EQ(Texts(world.scene().CheckReports()),
            (std::vector<std::string>{"A: Needy.Parts is empty", "B: Needy.Parts is empty"}));
  leaveTarget = false;
  world.world.LoadScene("Partial", build);
  EXPECT_EQ(world.scene().CheckReports().size(), 4u);
}

TEST(SceneCheckTest, AnEmptyListIsReportedAsEmpty) {
  testing_support::TestWorld world;
  SceneObject& o =
      world.Spawn("Lonely", [](SceneObject& s) { s.AddComponent<Needy>([&](Needy& n) { n.Target = s; }); });
  engine::SceneCheck check;
  check.RunOn(o);
  EXPECT_EQ(Texts(check.Reports()), std::vector<std::string>{"Lonely: Needy.Parts is empty"});
}

TEST(SceneCheckTest, AFullScenePassesQuietly) {
  testing_support::TestWorld world;
  engine::LogCapture log;
  world.world.LoadScene("Whole", [](engine::Scene& scene) {
    SceneObject& root = scene.CreateObject("Root");
    root.AddComponent<Needy>([&](Needy& n) {
      n.Target = root;
      n.Parts = {root};
    });
  });
  EXPECT_TRUE(world.scene().CheckReports().empty());
  EXPECT_TRUE(log.Entries().empty());
}

}  // namespace
