// An obstacle: its lanes, the explosion that takes the bikers near it, the shrink, and coming
// back from the pool.
#include "track/Obstacle.h"

#include <gtest/gtest.h>

#include <vector>

#include "enemies/Enemy.h"
#include "platform/physics/Layers.h"
#include "support/ConvoyScene.h"
#include "support/TrackFixtures.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using game::Obstacle;

class ObstacleTest : public ::testing::Test {
 protected:
  testing_support::TestWorld world;
  Obstacle* obstacle = nullptr;
  std::vector<std::pair<Obstacle*, std::vector<game::Enemy*>>> explosions;

  void SetUp() override {
    obstacle =
        world.scene().Instantiate(testing_support::RowTemplate("Row", {-4, 0, 4}, 5.0f)).GetComponent<Obstacle>();
    Obstacle::OnExploded.Add(
        [this](Obstacle* o, const std::vector<game::Enemy*>& e) { explosions.emplace_back(o, e); });
  }
  void TearDown() override { Obstacle::OnExploded.Clear(); }
};

TEST_F(ObstacleTest, OffersOneLanePerMarkerAtTheGivenDistance) {
  EXPECT_EQ(obstacle->GetPaths(250.0f), (std::vector<Vector2>{{-4, 250}, {0, 250}, {4, 250}}));
}

TEST_F(ObstacleTest, AnyHitExplodesItWithAnEmptyListWhenNoBikerIsNear) {
  obstacle->Appear();
  obstacle->TakeDamage(0.0f);
  ASSERT_EQ(explosions.size(), 1u);
  EXPECT_EQ(explosions[0].first, obstacle);
  EXPECT_TRUE(explosions[0].second.empty());
  EXPECT_FALSE(obstacle->_model->ActiveSelf());
  EXPECT_EQ(world.haptics->Strengths(), std::vector<engine::HapticStrength>{engine::HapticStrength::Heavy});
}

TEST_F(ObstacleTest, TakesAtMostThirtyTwoEnemyCollidersInRange) {
  // 40 bikers stacked on the obstacle, each with its collider on a direct child, as in the game.
  std::vector<game::Enemy*> bikers;
  for (int i = 0; i < 40; ++i) {
    world.Spawn("Biker", [&](engine::SceneObject& o) {
      o.transform().SetPosition({0.1f * static_cast<float>(i), 0, 0});
      engine::SceneObject& hit = world.scene().CreateObject("Hit", &o.transform());
      hit.Layer = engine::Layers::Enemy;
      hit.AddComponent<engine::SphereCollider>();
      bikers.push_back(&o.AddComponent<game::Enemy>());
    });
  }
  world.Step();  // the colliders join the physics world
  obstacle->Explode(true);
  ASSERT_EQ(explosions.size(), 1u);
  EXPECT_EQ(explosions[0].second.size(), 32u);
}

TEST_F(ObstacleTest, TheShrinkEndsOnceHalfASecondHasPassed) {
  obstacle->Appear();
  world.SetFrameTime(0.1f);
  world.Step();
  obstacle->ResetWithAnimation();  // t = 0.1 inside the call, one frame's time
  world.Step(3);                   // t = 0.4
  EXPECT_TRUE(obstacle->sceneObject().ActiveSelf());
  EXPECT_NEAR(obstacle->Boxes()[0]->transform().LocalScale().x, 1.0f - 0.4f / 0.6f, 1e-4f);
  world.Step();  // t = 0.5: the last shrink step, checked once its frame's wait is over
  EXPECT_NEAR(obstacle->Boxes()[0]->transform().LocalScale().x, 1.0f / 6.0f, 1e-4f);
  world.Step();
  EXPECT_FALSE(obstacle->sceneObject().ActiveSelf()) << "gone before it shrank to nothing";
}

TEST_F(ObstacleTest, AnExplodedObstacleHandedOutAgainComesBackWhole) {
  obstacle->Appear();
  obstacle->Explode(false);
  EXPECT_TRUE(explosions.empty()) << "no event unless asked";
  obstacle->sceneObject().SetActive(false);
  obstacle->Appear();
  EXPECT_TRUE(obstacle->_model->ActiveSelf());
  EXPECT_TRUE(obstacle->Boxes()[0]->BoxCollider->IsEnabled());
}

}  // namespace
