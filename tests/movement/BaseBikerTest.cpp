// The biker base: whole-point damage, the death drift, and contacts passed up from its collider.
#include "movement/BaseBiker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/physics/PhysicsWorld.h"
#include "support/TestRoad.h"
#include "support/TestWorld.h"

namespace {

using engine::SceneObject;
using game::BaseBiker;
using testing_support::TestWorld;

// Stands in for a real biker: the base class does the work, and its overridable calls are counted
// or written down here so the tests can see when they come and in what order. ReceiveDamage leads
// to Explode when health ends at 0, and physics events on the child collider lead to the contact
// and trigger calls. The order of heard matters, since a test compares the whole list.
class TestBiker : public BaseBiker {
 public:
  int explosions = 0;
  std::vector<std::string> heard;
  // Sets any starting health, fractions included, which whole-point damage alone could not reach.
  void StartAt(float hp) { SetCurHp(hp); }
  void Explode() override { ++explosions; }
  void OnCollision(const engine::Contact& c) override { heard.push_back("contact:" + c.sceneObject().Name); }
  void OnTrigEnter(engine::Collider& other) override { heard.push_back("enter:" + other.sceneObject().Name); }
  void OnTrigExit(engine::Collider& other) override { heard.push_back("exit:" + other.sceneObject().Name); }
};

class BaseBikerTest : public ::testing::Test {
 protected:
  TestWorld world{0.02f};
  TestBiker* biker = nullptr;
  SceneObject* root = nullptr;

  void SetUp() override {
    engine::RoadPath& road = testing_support::MakeLoopRoad(world.scene(), 200.0f);
    root = &world.Spawn("biker", [&](SceneObject& o) {
      auto& follower = o.AddComponent<game::PathFollower>([&](game::PathFollower& f) { f.Path = road; });
      // A kinematic body is not moved by gravity or by contacts, so the biker stays where a test
      // puts it.
      auto& rb = o.AddComponent<engine::Rigidbody>([](engine::Rigidbody& r) { r.IsKinematic = true; });
      SceneObject& model = o.scene().CreateObject("model", &o.transform());
      // The collider sits on a child, away from the biker on the root, so contacts have to be
      // passed up. It is also apart from the model, so hiding the model does not switch it off and
      // death must do that separately.
      SceneObject& body = o.scene().CreateObject("body", &o.transform());
      auto& collider = body.AddComponent<engine::BoxCollider>();
      biker = &o.AddComponent<TestBiker>([&](TestBiker& b) {
        b.MaxHp = 10.0f;
        b.PathFol = follower;
        b.BikeModelParent = model;
        b.BikeCollider = collider;
        b.Rb = rb;
      });
    });
  }
};

TEST_F(BaseBikerTest, DamageRoundsHealthFirstAndStaysWithinRange) {
  struct Case {
    float hp;
    int dmg;
    float after;
    int explosions;
  };
  // Halves round to the even neighbour, and only then is damage taken off: 2.5 becomes 2 and
  // leaves 1, while 3.5 becomes 4 and leaves 3. Damage of 0 still rounds, so 1.4 ends as 1.
  const Case cases[] = {
      {2.5f, 1, 1.0f, 0},    // 2.5 rounds to 2
      {3.5f, 1, 3.0f, 0},    // 3.5 rounds to 4
      {4.0f, 9, 0.0f, 1},    // never below 0, and it explodes
      {8.0f, -5, 10.0f, 0},  // healing stops at full health
      {0.0f, 0, 0.0f, 1},    // already at 0: explodes again
      {1.4f, 0, 1.0f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.hp << " - " << c.dmg);
    biker->explosions = 0;
    biker->StartAt(c.hp);
    biker->ReceiveDamage(c.dmg);
    EXPECT_EQ(biker->CurHp(), c.after);
    EXPECT_EQ(biker->explosions, c.explosions);
  }
}

TEST_F(BaseBikerTest, DeathHidesTheBikeAndDriftsItsSpeedUpThenDown) {
  // The drift is reckoned from the speed at death, so it is set first: 10 rises by a quarter to
  // 12.5, then falls to three quarters, 7.5.
  biker->PathFol->MovementSpeed = 10.0f;
  world.SetFrameTime(1.0f / 64.0f);  // exact in binary: each half second is 32 frames
  biker->SetDeath();
  EXPECT_FALSE(biker->BikeModelParent->ActiveSelf());
  EXPECT_FALSE(biker->PathFol->IsEnabled());
  EXPECT_FALSE(biker->BikeCollider->IsEnabled());
  world.Step(32);  // the first half second
  EXPECT_NEAR(biker->PathFol->MovementSpeed, 12.5f, 1e-4f);
  world.Step(32);
  EXPECT_NEAR(biker->PathFol->MovementSpeed, 7.5f, 1e-4f);
  // The follower stays off through the whole drift; just its speed value changes.
  EXPECT_FALSE(biker->PathFol->IsEnabled());
}

TEST_F(BaseBikerTest, TargetsKeepDuplicatesAndRemoveTheFirst) {
  // Needs no scene object, because the target list is checked by address alone.
  TestBiker other;
  biker->AddTarget(&other);
  biker->AddTarget(biker);
  biker->AddTarget(&other);
  // From other, biker, other this leaves biker, other. Removing the last match would leave other,
  // biker, and removing every match would leave biker alone.
  biker->RemoveTarget(&other);
  biker->RemoveTarget(nullptr);  // not there: nothing changes
  EXPECT_EQ(biker->CurTargets, (std::vector<BaseBiker*>{biker, &other}));
  biker->ResetTargets();
  EXPECT_TRUE(biker->CurTargets.empty());
}

TEST_F(BaseBikerTest, ContactsAndTriggersOfTheChildColliderReachTheBiker) {
  world.Spawn("wall", [](SceneObject& o) {
    o.transform().SetPosition({0, 0, 6});
    o.AddComponent<engine::BoxCollider>();
  });
  world.Spawn("zone", [](SceneObject& o) {
    o.transform().SetPosition({0, 0, 3});
    o.AddComponent<engine::BoxCollider>([](engine::BoxCollider& b) { b.IsTrigger = true; });
  });
  // Moves half a unit per frame, because a single jump to 6 would pass the zone at 3 without
  // entering it.
  for (int i = 0; i <= 12; ++i) {
    root->transform().SetPosition({0, 0, 0.5f * static_cast<float>(i)});
    world.Step();
  }
  EXPECT_EQ(biker->heard, (std::vector<std::string>{"enter:zone", "exit:zone", "contact:wall"}));

  biker->SetRbState(false);  // collision detection off: the wall is not met again
  biker->heard.clear();
  // Backing away first ends the old touch, so going to 6 again would count as a new contact if
  // detection were still on.
  root->transform().SetPosition({0, 0, 0});
  world.Step();
  root->transform().SetPosition({0, 0, 6});
  world.Step(2);
  EXPECT_TRUE(biker->heard.empty());
}

}  // namespace
