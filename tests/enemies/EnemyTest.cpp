// Enemy bikers: spawning, the distance check, rams, kills and going back to the pool.
#include "enemies/Enemy.h"

#include <gtest/gtest.h>

#include "core/GameEvents.h"
#include "support/ConvoyScene.h"

namespace {

using game::Enemy;
using game::GameEvents;
using game::GameStateAction;
using testing_support::ConvoyScene;

// Tests single enemies from entering the road to leaving it, with the controller's own spawning
// switched off. SetUp starts a run so that the car drives, then stops and empties the pool; each
// test takes an enemy with Take and, in most cases, sends it in with Init. The outcome is read
// from the car's health, the enemy's objects, the controller's slots and the kill count, which is
// fed by a static event and so must be disconnected in TearDown.
class EnemyTest : public ::testing::Test {
 protected:
  testing_support::TestWorld world;
  ConvoyScene convoy{world, 3};
  int killed = 0;
  struct Counter {
    EnemyTest* test;
    void OnDie(Enemy*) { ++test->killed; }
  } counter{this};

  void SetUp() override {
    Enemy::OnDie.Add(engine::Handler::Of<&Counter::OnDie>(&counter));
    world.Step();
    // Start the car, but no spawning: enemies are sent in by hand.
    GameEvents::GameStateChange(GameStateAction::GameStart);
    // The start has already sent enemies in, so stopping is not enough: the reset returns them and
    // frees the slots, which lets the first Take get slot 0.
    convoy.controller->StopSpawning(0.0f);
    convoy.controller->ResetImmediately();
    world.Step(3);
  }
  void TearDown() override { Enemy::OnDie.Remove(engine::Handler::Of<&Counter::OnDie>(&counter)); }

  // Taking an enemy also claims its slot. The result is dereferenced unchecked, so a slot must be
  // free; the pool of three covers the one or two a test takes.
  Enemy& Take() { return *convoy.controller->GetRearEnemy(); }
  // Converts the car's travelled distance to the form Init expects, which counts from
  // PlayerDistance. Passing it to Init puts the enemy on the car.
  float CarDistance() const { return convoy.car->Follower->DistanceTravelled - game::PathFollower::PlayerDistance; }
};

TEST_F(EnemyTest, ASpawnAtDistanceThreeSlowsDownAtOnceAndNoDeltaKeepsItsSpeed) {
  Enemy& a = Take();
  a.Init(40.0f, 5.0f, 100, 3.0f, true);
  // 40 - 5 = 35 already holds when Init returns, with no frame in between.
  EXPECT_EQ(a.PathFol->MovementSpeed, 35.0f);
  EXPECT_EQ(a.sceneObject().Name, "RearEnemy");
  Enemy& b = Take();
  b.Init(40.0f, 0.0f, 100, -30.0f, false);
  world.Step(30);
  EXPECT_EQ(b.PathFol->MovementSpeed, 40.0f);
  EXPECT_EQ(b.sceneObject().Name, "FrontEnemy");
  EXPECT_LE(std::fabs(b.LocalTrans->transform().LocalPosition().x), 6.0f);
}

TEST_F(EnemyTest, AnEnemySpawnedOnTheCarRamsOnItsFirstCheckAndRaisesNoDeath) {
  Enemy& e = Take();
  const int before = convoy.car->CurHp();
  e.Init(20.0f, 1.0f, 100, CarDistance(), true);  // right on the car
  EXPECT_EQ(convoy.car->CurHp(), before - 35) << "the ram found the car's collider";
  EXPECT_FALSE(e.BikeModelParent->ActiveSelf()) << "it stays dead";
  EXPECT_EQ(killed, 0);
  EXPECT_TRUE(convoy.controller->SlotTaken(0));
  // The release takes 1.5 s, or 90 frames: after 89 the enemy is still active, and after 91 it is
  // gone.
  world.Step(89);  // 1.48 s
  EXPECT_TRUE(e.sceneObject().ActiveSelf());
  world.Step(2);
  EXPECT_FALSE(e.sceneObject().ActiveSelf());
  EXPECT_FALSE(convoy.controller->SlotTaken(0)) << "the slot is released 1.5 s after the ram";
}

TEST_F(EnemyTest, ARamWithTwoCarCollidersInTheSphereDamagesTwice) {
  engine::SceneObject& extra = world.scene().CreateObject("Bumper", &convoy.car->transform());
  extra.transform().SetLocalPosition({0, 0, 2.0f});
  extra.AddComponent<engine::BoxCollider>();
  Enemy& e = Take();
  const int before = convoy.car->CurHp();
  e.Init(20.0f, 1.0f, 100, CarDistance(), true);
  // Damage is dealt per collider found, not per car: 2 * 35 = 70.
  EXPECT_EQ(convoy.car->CurHp(), before - 70);
}

TEST_F(EnemyTest, ShotDownItExplodesRaisesItsDeathAndLeavesHealthNegative) {
  Enemy& e = Take();
  e.Init(20.0f, 1.0f, 100, -40.0f, true);
  e.TakeDamage(60.0f);
  EXPECT_TRUE(e.BikeModelParent->ActiveSelf());
  e.TakeDamage(60.0f);
  // Health is not clamped: 100 - 60 - 60 = -20. The first hit leaves 40, so only the second one
  // kills.
  EXPECT_EQ(e.CurHp(), -20.0f);
  EXPECT_FALSE(e.BikeModelParent->ActiveSelf());
  EXPECT_FALSE(e.BikeCollider->IsEnabled());
  EXPECT_EQ(killed, 1);
  ASSERT_FALSE(world.haptics->Strengths().empty());
  EXPECT_EQ(world.haptics->Strengths().back(), engine::HapticStrength::Medium);
  EXPECT_EQ(world.audio->Plays().back().clip, "explosion");
  ASSERT_NE(e._ragdoll->Copy(), nullptr);
  EXPECT_TRUE(e._ragdoll->Copy()->ActiveSelf()) << "the rider flies off";
}

TEST_F(EnemyTest, ExplodingAnInactiveEnemyReturnsItAtOnceKeepingItsSlot) {
  Enemy& e = Take();  // slot 0 taken, never sent in
  e.Explode(false, false);
  EXPECT_FALSE(e.sceneObject().ActiveSelf());
  EXPECT_TRUE(convoy.controller->SlotTaken(0));
}

TEST_F(EnemyTest, AfterTheCarDiesRidingEnemiesTakeOnItsSpeedOverASecond) {
  Enemy& e = Take();
  // Starting 200 behind keeps it clear of the car, so only the car's death can change its speed.
  e.Init(40.0f, 0.0f, 100, -200.0f, true);
  world.Step(2);  // its first frame: it hears the car now
  convoy.car->TakeDamage(1000);
  world.Step(30);
  EXPECT_GT(e.PathFol->MovementSpeed, 20.0f);
  EXPECT_LT(e.PathFol->MovementSpeed, 40.0f);
  world.Step(31);
  // After 30 + 31 = 61 frames the second is over, and the speed must equal the car's exactly, not
  // merely approach it.
  EXPECT_EQ(e.PathFol->MovementSpeed, game::PathFollower::PlayerSpeed);
}

}  // namespace
