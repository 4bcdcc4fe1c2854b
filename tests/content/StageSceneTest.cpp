// The real stage scene, headless: it loads, the start button begins the run, the car drives,
// enemies come, and a held finger fires the gun.
#include "content/StageScene.h"

#include <gtest/gtest.h>

#include "enemies/EnemiesController.h"
#include "enemies/Enemy.h"
#include "gunship/GunshipController.h"
#include "movement/Car.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "support/TestWorld.h"

namespace {

TEST(StageSceneTest, TheStartButtonBeginsARunThatPlays) {
  testing_support::TestWorld world;
  content::Stage stage;
  world.world.LoadScene("Stage", [&](engine::Scene& s) { stage = content::BuildStage(s); });
  ASSERT_NE(stage.Car, nullptr);
  ASSERT_NE(stage.Gun, nullptr);
  ASSERT_NE(engine::Camera::Main(), nullptr);
  EXPECT_EQ(stage.Enemies->Enemies.size(), 5u);
  world.Step(5);
  EXPECT_FALSE(stage.Car->Follower->IsEnabled()) << "waiting for the start";

  ASSERT_TRUE(stage.StartButton->Click());
  world.Step(3);
  EXPECT_TRUE(stage.Car->Follower->IsEnabled());
  EXPECT_EQ(stage.Car->CurHp(), 100);
  int riding = 0;
  for (const auto& e : stage.Enemies->Enemies) riding += e->sceneObject().ActiveSelf();
  EXPECT_EQ(riding, 5);

  engine::Input::PressFinger(0, {270, 400});
  world.Step(60);
  int shots = 0;
  for (const auto& p : world.audio->Plays()) shots += p.clip == "shot";
  EXPECT_GE(shots, 7);
  engine::Input::ReleaseFinger(0);
  world.Step(60 * 20);  // twenty seconds of play without trouble
  EXPECT_GT(stage.Car->Follower->DistanceTravelled, 100.0f);
}

}  // namespace
