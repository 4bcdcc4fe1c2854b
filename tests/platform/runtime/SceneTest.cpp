// Scene objects: references, destruction, finding, reloading, transforms.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/Time.h"
#include "support/TestWorld.h"

namespace {

using engine::Quaternion;
using engine::Ref;
using engine::SceneObject;
using engine::Vector3;
using testing_support::TestWorld;

// The log that ties these tests together: Tracked components append to it from their end-of-life
// calls, SetUp empties it before each test, and several tests compare it whole, so a missing,
// extra or misordered call fails. Tests set objects up through the fixture's world, then call Step
// wherever the outcome is due only at the end of a frame.
std::vector<std::string> sceneCalls;

// Both calls read the object's name, so the object must still exist while its components are being
// disabled and destroyed.
class Tracked : public engine::Behaviour {
 public:
  void OnDisable() override { sceneCalls.push_back(sceneObject().Name + ".disable"); }
  void OnDestroy() override { sceneCalls.push_back(sceneObject().Name + ".destroy"); }
};

class SceneTest : public ::testing::Test {
 protected:
  // The log is a namespace-level variable and outlives the fixture; without this, entries from one
  // test would show up in the next.
  void SetUp() override { sceneCalls.clear(); }
  TestWorld world;
};

TEST_F(SceneTest, RefTurnsFalseWhenMarkedAndNeverAnswersForAReusedSlot) {
  SceneObject& o = world.Spawn("a", [](SceneObject& s) { s.AddComponent<Tracked>(); });
  Ref<SceneObject> objectRef(o);
  Ref<Tracked> componentRef(o.GetComponent<Tracked>());
  // Both must start out true, or the false results below would prove nothing.
  ASSERT_TRUE(objectRef && componentRef);

  world.scene().Destroy(o);
  EXPECT_FALSE(objectRef) << "marked for destruction already reads as dead";
  EXPECT_FALSE(componentRef);
  EXPECT_TRUE(sceneCalls.empty()) << "the calls wait for the end of the frame";
  world.Step();
  EXPECT_EQ(sceneCalls, (std::vector<std::string>{"a.disable", "a.destroy"}));

  // Whatever takes the freed slots next, the old references stay dead.
  for (int i = 0; i < 8; ++i) world.Spawn("b" + std::to_string(i), [](SceneObject& s) { s.AddComponent<Tracked>(); });
  EXPECT_FALSE(objectRef);
  EXPECT_FALSE(componentRef);
  // Only the eight new objects count, so the destroyed one has really left the scene.
  EXPECT_EQ(world.scene().ObjectCount(), 8u);
}

// A delay of 0.5 s is 30 frames at 60 fps. The 60 frames at time scale 0 add nothing to it, 29
// normal frames reach about 0.483 s, and two more reach about 0.517 s, which leaves a frame of
// slack for rounding.
TEST_F(SceneTest, DestroyingAParentTakesItsChildrenAndDelayCountsScaledTime) {
  SceneObject& parent = world.Spawn("parent", [](SceneObject& p) {
    p.AddComponent<Tracked>();
    p.scene().CreateObject("child", &p.transform()).AddComponent<Tracked>();
  });
  // Taken while the parent is alive, and as a Ref because the child is gone by the last check,
  // when a raw pointer could not be tested.
  Ref<SceneObject> child(&parent.transform().Child(0).sceneObject());
  world.scene().Destroy(parent, 0.5f);
  engine::Time::SetTimeScale(0.0f);
  world.Step(60);
  EXPECT_TRUE(child) << "a delayed destruction waits on scaled time";
  engine::Time::SetTimeScale(1.0f);
  world.Step(29);
  EXPECT_TRUE(child);
  world.Step(2);
  EXPECT_FALSE(child);
  // The whole subtree is disabled before any of it is destroyed, parent first in both rounds.
  EXPECT_EQ(sceneCalls,
            (std::vector<std::string>{"parent.disable", "child.disable", "parent.destroy", "child.destroy"}));
  EXPECT_EQ(world.scene().ObjectCount(), 0u);
}

TEST_F(SceneTest, DestroyingOneComponentLeavesTheObject) {
  SceneObject& o = world.Spawn("a", [](SceneObject& s) { s.AddComponent<Tracked>(); });
  world.scene().Destroy(*o.GetComponent<Tracked>());
  // Lookup stops finding the component as soon as it is marked, although its calls run only in the
  // Step that follows.
  EXPECT_EQ(o.GetComponent<Tracked>(), nullptr);
  world.Step();
  EXPECT_EQ(sceneCalls, (std::vector<std::string>{"a.disable", "a.destroy"}));
  EXPECT_TRUE(o.Components().empty());
  EXPECT_TRUE(o.IsAlive());
}

TEST_F(SceneTest, FindsByTagNamePathAndTypeSkippingInactive) {
  world.Spawn("Road", [](SceneObject& s) {
    s.Tag = "Path";
    s.scene().CreateObject("Marker", &s.transform()).AddComponent<Tracked>();
  });
  SceneObject& hidden = world.Spawn("Hidden", [](SceneObject& s) {
    s.Tag = "Path";
    s.AddComponent<Tracked>();
  });
  // Deactivated only after its components are in place, so the lookups below have a matching tag,
  // name and type to skip.
  hidden.SetActive(false);
  auto& scene = world.scene();
  ASSERT_NE(scene.FindWithTag("Path"), nullptr);
  EXPECT_EQ(scene.FindWithTag("Path")->Name, "Road");
  std::vector<SceneObject*> tagged;
  scene.FindAllWithTag("Path", tagged);
  EXPECT_EQ(tagged.size(), 1u);
  EXPECT_EQ(scene.Find("Road/Marker")->Name, "Marker");
  EXPECT_EQ(scene.Find("Hidden"), nullptr);
  EXPECT_EQ(scene.FindFirst<Tracked>()->sceneObject().Name, "Marker");
  // Passing true lets inactive objects in, but Marker was created before Hidden and still comes
  // first; the count of 2 below shows that Hidden is included.
  EXPECT_EQ(scene.FindFirst<Tracked>(true)->sceneObject().Name, "Marker");
  std::vector<Tracked*> all;
  scene.FindAll<Tracked>(all, true);
  EXPECT_EQ(all.size(), 2u);
}

TEST_F(SceneTest, ReloadRebuildsFromTheBuilderAtTheEndOfTheFrame) {
  // Captured by reference, since the builder runs twice: once inside LoadScene and again in the
  // Step that carries out the reload.
  int builds = 0;
  world.world.LoadScene("Stage", [&](engine::Scene& s) {
    ++builds;
    s.CreateObject("thing").AddComponent<Tracked>();
  });
  Ref<SceneObject> before(world.world.ActiveScene().Find("thing"));
  world.world.ActiveScene().RequestReload();
  EXPECT_TRUE(before);
  world.Step();
  EXPECT_EQ(builds, 2);
  // The rebuilt object has the same name, but a reference follows the object and not its name.
  EXPECT_FALSE(before);
  EXPECT_NE(world.world.ActiveScene().Find("thing"), nullptr);
  EXPECT_EQ(world.world.ActiveScene().ObjectCount(), 1u);
  EXPECT_EQ(sceneCalls, (std::vector<std::string>{"thing.disable", "thing.destroy"}));
}

TEST_F(SceneTest, TransformsComposeThroughTheHierarchy) {
  SceneObject& parent = world.Spawn("parent");
  SceneObject& child = world.scene().CreateObject("child", &parent.transform());
  parent.transform().SetPosition({10, 0, 0});
  parent.transform().SetRotation(Quaternion::Euler(0, 90, 0));
  parent.transform().SetLocalScale({2, 2, 2});
  child.transform().SetLocalPosition({0, 0, 1});
  Vector3 p = child.transform().Position();
  // The child's local (0, 0, 1) is scaled to (0, 0, 2), turned to (2, 0, 0), then moved by the
  // parent's 10 to x = 12.
  EXPECT_NEAR(p.x, 12.0f, 1e-5f);  // forward of a parent turned right is +x, scaled by 2
  EXPECT_NEAR(p.z, 0.0f, 1e-5f);
  Vector3 back = parent.transform().InverseTransformPoint(p);
  EXPECT_NEAR(back.z, 1.0f, 1e-5f);

  // To stay in place without a parent, the child's local values must take over the parent's share:
  // scale 1 becomes 2, and its forward becomes +x.
  child.transform().SetParent(nullptr);  // keeps its world placement
  EXPECT_NEAR(child.transform().Position().x, 12.0f, 1e-5f);
  EXPECT_NEAR(child.transform().LocalScale().x, 2.0f, 1e-5f);
  EXPECT_NEAR(Vector3::Dot(child.transform().Forward(), Vector3::Right()), 1.0f, 1e-5f);
}

// World placements are worked out once between changes; each kind of change to an ancestor,
// made after a read, shows in the next read of a grandchild, and tells it that it changed.
TEST_F(SceneTest, WorldPlacementsFollowEveryChangeOfAnAncestor) {
  SceneObject& root = world.Spawn("root");
  SceneObject& other = world.Spawn("other");
  other.transform().SetPosition({0, 5, 0});
  SceneObject& middle = world.scene().CreateObject("middle", &root.transform());
  SceneObject& leaf = world.scene().CreateObject("leaf", &middle.transform());
  middle.transform().SetLocalPosition({1, 0, 0});
  leaf.transform().SetLocalPosition({0, 0, 2});
  engine::Transform& t = leaf.transform();
  // The changes add up, each applied on top of those before it, so their order matters to the
  // placements compared below.
  const std::vector<std::pair<const char*, std::function<void()>>> changes{
      {"root moved",
       [&] {
         root.transform().SetLocalPosition({3, 0, 0});
       }},
      {"root turned", [&] { root.transform().SetLocalRotation(Quaternion::Euler(0, 90, 0)); }},
      {"root scaled",
       [&] {
         root.transform().SetLocalScale({2, 2, 2});
       }},
      {"middle rotated",
       [&] {
         middle.transform().Rotate({0, 0, 30});
       }},
      {"middle placed in the world",
       [&] {
         middle.transform().SetPosition({-4, 1, 0});
       }},
      {"middle reparented", [&] { middle.transform().SetParent(&other.transform(), false); }},
  };
  for (const auto& [what, change] : changes) {
    (void)t.Position();
    (void)t.Rotation();
    // Taken after the reads above, which leave a worked-out placement behind; a change that failed
    // to invalidate it would then return the old value.
    const uint64_t before = engine::Transform::ChangeCount();
    EXPECT_FALSE(t.ChangedSince(before)) << what;
    change();
    EXPECT_TRUE(t.ChangedSince(before)) << what;
    // This holds in the last round too: gaining a child does not count as a change to the new
    // parent.
    EXPECT_FALSE(other.transform().ChangedSince(before)) << what;
    const engine::Transform& m = middle.transform();
    // Read afresh each round, because the last change swaps root for other.
    const engine::Transform& top = *m.Parent();
    // Worked out from local values, without asking leaf or middle for a world placement. After the
    // first change, (1, 0, 0) + (0, 0, 2) under a root at (3, 0, 0) gives (4, 0, 2); turning the
    // root then gives (5, 0, -1).
    const Vector3 expected =
        top.TransformPoint(m.LocalPosition() + m.LocalRotation() * Vector3::Scale(m.LocalScale(), t.LocalPosition()));
    // The top object has no parent, so its local rotation is also its world rotation.
    const Quaternion turn = top.LocalRotation() * m.LocalRotation() * t.LocalRotation();
    EXPECT_LT(Vector3::Distance(t.Position(), expected), 1e-5f) << what;
    // A quaternion and its negation are the same rotation, so a dot product near -1 is a match as
    // well.
    EXPECT_GT(std::fabs(Quaternion::Dot(t.Rotation(), turn)), 1.0f - 1e-6f) << what;
  }
}

TEST_F(SceneTest, ReparentingUnderAnInactiveObjectDisables) {
  SceneObject& off = world.Spawn("off");
  off.SetActive(false);
  SceneObject& o = world.Spawn("o", [](SceneObject& s) { s.AddComponent<Tracked>(); });
  o.transform().SetParent(&off.transform());
  EXPECT_FALSE(o.ActiveInHierarchy());
  // No Step is needed: unlike destruction, the disable call runs inside SetParent.
  EXPECT_EQ(sceneCalls, (std::vector<std::string>{"o.disable"}));
}

}  // namespace
