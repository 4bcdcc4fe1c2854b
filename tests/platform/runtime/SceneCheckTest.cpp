// The scene check at load: each missing reference once, by object path and field, inactive
// objects included, and nothing for what is set. It reads the components' field lists, the
// same lists the debug panel shows.
#include "platform/runtime/SceneCheck.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime/FieldText.h"
#include "platform/runtime/Fields.h"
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
  void Fields(engine::FieldVisitor& v) override {
    v.Reference("Target", Target, engine::kRequired);
    v.References("Parts", Parts, engine::kRequired);
    v.Field("WantsSpawn", WantsSpawn, engine::kOptional);
    v.Reference("Spawn", Spawn, engine::RequiredIf(WantsSpawn));
  }
};

// A record in a list, with a reference of its own; a rule on a number; and a need that is no
// field at all (another component on the object).
struct Slot {
  engine::Ref<SceneObject> Holder;
  std::shared_ptr<int> Shared;
  void Fields(engine::FieldVisitor& v) {
    v.Reference("Holder", Holder, engine::kRequired);
    v.Reference("Shared", Shared, engine::kOptional);
  }
};

class Rack : public engine::Behaviour {
 public:
  int32_t Count = 1;
  std::vector<Slot> Slots;
  void Fields(engine::FieldVisitor& v) override {
    v.Field("Count", Count, engine::kRequired);
    v.Rule(Count >= 2, "needs at least 2 slots");
    v.Records("Slots", Slots, engine::kRequired);
    v.Rule(Slots.size() >= static_cast<size_t>(Count), "has fewer slots than Count", ".size");
  }
  void CheckReferences(engine::SceneCheck& check) const override {
    check.Require(GetComponent<Needy>() != nullptr, "Needy", "is not on its object");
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

TEST(SceneCheckTest, RecordsInListsRulesAndOtherComponentsAreReportedUnderTheirFields) {
  testing_support::TestWorld world;
  SceneObject& o = world.Spawn("Shelf", [](SceneObject& s) {
    s.AddComponent<Rack>([&](Rack& r) {
      r.Count = 3;
      r.Slots = {{s, nullptr}, {}};
    });
  });
  engine::SceneCheck check;
  check.RunOn(o);
  EXPECT_EQ(Texts(check.Reports()), (std::vector<std::string>{
                                        "Shelf: Rack.Slots[1].Holder is not set",
                                        "Shelf: Rack.Slots.size has fewer slots than Count",
                                        "Shelf: Rack.Needy is not on its object",
                                    }));
  // The debug panel's text reads the same list, in its order.
  Rack& rack = *o.GetComponent<Rack>();
  rack.Count = 1;
  EXPECT_EQ(engine::FieldTextOf(rack),
            "Count: 1\nSlots[0].Holder: set\nSlots[0].Shared: none\nSlots[1].Holder: none\nSlots[1].Shared: none\n");
  engine::SceneCheck again;
  again.RunOn(o);
  EXPECT_EQ(Texts(again.Reports())[0], "Shelf: Rack.Count needs at least 2 slots");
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
