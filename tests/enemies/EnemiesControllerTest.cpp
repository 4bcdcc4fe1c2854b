// The enemy pool: slots, start spawns, the rear timer, replacements and stopping.
#include "enemies/EnemiesController.h"

#include <gtest/gtest.h>

#include "core/GameEvents.h"
#include "support/ConvoyScene.h"

namespace {

using game::GameEvents;
using game::GameStateAction;
using testing_support::ConvoyScene;

int Active(const game::EnemiesController& ec) {
  int n = 0;
  for (const auto& e : ec.Enemies) n += e->sceneObject().ActiveSelf();
  return n;
}

TEST(EnemiesControllerTest, NoPoolSpawnsNothing) {
  testing_support::TestWorld world;
  ConvoyScene convoy(world, 0);
  GameEvents::GameStateChange(GameStateAction::GameStart);
  world.Step(200);
  EXPECT_TRUE(convoy.controller->Enemies.empty());
  EXPECT_EQ(convoy.controller->GetRearEnemy(), nullptr);
}

TEST(EnemiesControllerTest, StartEnemiesTakeTheSlotsInOrderAndTheTimerWaitsForAFreeOne) {
  testing_support::TestWorld world;
  ConvoyScene convoy(world, 3);
  world.Step();  // the scene's first frame comes before any start press
  game::EnemiesController& ec = *convoy.controller;
  ASSERT_EQ(ec.Enemies.size(), 3u);
  EXPECT_EQ(Active(ec), 0) << "the pool waits inactive";
  GameEvents::GameStateChange(GameStateAction::GameStart);
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(ec.SlotTaken(static_cast<size_t>(i)));
    EXPECT_EQ(ec.Enemies[static_cast<size_t>(i)]->Number, i);
  }
  EXPECT_EQ(Active(ec), 3);
  // Take one out of play without a kill: the timer refills its slot within a second.
  ec.Enemies[1]->ReturnToEc(true);
  EXPECT_FALSE(ec.SlotTaken(1));
  world.Step(61);
  EXPECT_TRUE(ec.SlotTaken(1));
  EXPECT_EQ(ec.Enemies[1]->sceneObject().Name, "RearEnemy");
}

TEST(EnemiesControllerTest, AReplacementCannotReuseTheKilledEnemyWithinItsReturn) {
  testing_support::TestWorld world;
  ConvoyScene convoy(world, 2);
  world.Step();
  game::EnemiesController& ec = *convoy.controller;
  GameEvents::GameStateChange(GameStateAction::GameStart);
  world.Step(3);
  game::Enemy& victim = *ec.Enemies[0];
  victim.TakeDamage(1000.0f);  // a kill: a replacement is due one second later
  world.Step(66);              // 1.1 s: the replacement came and found no free slot
  EXPECT_TRUE(ec.SlotTaken(0));
  EXPECT_FALSE(victim.BikeModelParent->ActiveSelf()) << "still the dead one, not reused";
  world.Step(30);  // 1.6 s: the killed enemy is back in the pool
  EXPECT_FALSE(victim.sceneObject().ActiveSelf());
}

TEST(EnemiesControllerTest, GameOverStopsSpawningOneFrameLaterAndTheNextStartResumes) {
  testing_support::TestWorld world;
  ConvoyScene convoy(world, 2);
  world.Step();
  game::EnemiesController& ec = *convoy.controller;
  GameEvents::GameStateChange(GameStateAction::GameStart);
  ec.StartSpeed = 15.0f;  // as the win zone does near the end of a stage
  GameEvents::GameStateChange(GameStateAction::GameOver);
  EXPECT_FALSE(ec.IsStopped());
  world.Step();
  EXPECT_TRUE(ec.IsStopped());
  ec.Enemies[0]->ReturnToEc(true);
  world.Step(120);
  EXPECT_FALSE(ec.SlotTaken(0)) << "spawn requests are dropped while stopped";
  GameEvents::GameStateChange(GameStateAction::GameStart);
  EXPECT_FALSE(ec.IsStopped());
  EXPECT_EQ(ec.StartSpeed, 40.0f) << "back to its first-frame value";
  EXPECT_EQ(Active(ec), 2);
}

}  // namespace
