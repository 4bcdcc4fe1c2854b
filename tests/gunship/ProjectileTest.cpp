// The projectile's model, trails and hit effect, and the timing of its trail switches.
#include "gunship/Projectile.h"

#include <gtest/gtest.h>

#include "support/TestWorld.h"

namespace {

using engine::ParticleEffect;
using engine::SceneObject;
using engine::TrailRenderer;
using game::Projectile;
using testing_support::TestWorld;

// Takes a projectile through being switched on, switched off and hitting something, in a world
// stepped by hand at 60 frames a second. SetUp makes the hit effect first, since the projectile is
// given a pointer to it, and puts one trail on the projectile and one on its model. The model
// changes inside the call, but the trails follow one frame or a quarter of a second (15 frames)
// later, so the tests turn on how many frames pass between calls.
class ProjectileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SceneObject& hit = world.Spawn("hit", [&](SceneObject& o) {
      hitPs = &o.AddComponent<ParticleEffect>([](ParticleEffect& p) {
        // With this off, the effect has to be started by a call, so seeing it play after a hit
        // proves something.
        p.PlayOnEnable = false;
        p.Bursts = {{0.0f, 10}};
      });
    });
    (void)hit;
    world.Spawn("projectile", [&](SceneObject& o) {
      ownTrail = &o.AddComponent<TrailRenderer>();
      model = &o.scene().CreateObject("model", &o.transform());
      modelTrail = &model->AddComponent<TrailRenderer>();
      projectile = &o.AddComponent<Projectile>([&](Projectile& p) {
        p.Model = model;
        p.HitPs = hitPs;
      });
    });
  }
  // Both trails must agree: with one on and one off, TrailsOn and TrailsOff are both false.
  bool TrailsOn() const { return ownTrail->Emitting && modelTrail->Emitting; }
  bool TrailsOff() const { return !ownTrail->Emitting && !modelTrail->Emitting; }

  TestWorld world;
  ParticleEffect* hitPs = nullptr;
  SceneObject* model = nullptr;
  TrailRenderer* ownTrail = nullptr;
  TrailRenderer* modelTrail = nullptr;
  Projectile* projectile = nullptr;
};

TEST_F(ProjectileTest, StartsWithTrailsOffAndItsModelHiddenFromTheFirstFrame) {
  EXPECT_EQ(projectile->TrailCount(), 2);
  EXPECT_TRUE(TrailsOff());
  EXPECT_TRUE(model->ActiveSelf());
  world.Step();
  EXPECT_FALSE(model->ActiveSelf());
}

TEST_F(ProjectileTest, TurningOnShowsTheModelStopsTheHitEffectAndSwitchesTrailsOnAFrameLater) {
  world.Step();
  hitPs->Play();
  projectile->TurnOn(true);
  EXPECT_TRUE(model->ActiveSelf());
  EXPECT_FALSE(hitPs->IsEmitting());
  EXPECT_TRUE(TrailsOff()) << "not yet";
  world.Step();
  EXPECT_TRUE(TrailsOn());

  projectile->SetTrailState(false);
  projectile->TurnOn(false);
  // A delayed switch on needs one frame, so three would have shown it.
  world.Step(3);
  EXPECT_TRUE(TrailsOff()) << "without trail the trails stay as they are";
}

TEST_F(ProjectileTest, TurnOffThenTurnOnWithinAQuarterSecondEndsWithTrailsOff) {
  world.Step();
  projectile->TurnOn(true);
  world.Step();
  ASSERT_TRUE(TrailsOn());

  projectile->TurnOff();
  EXPECT_FALSE(model->ActiveSelf());
  world.Step(5);
  EXPECT_TRUE(TrailsOn()) << "trails emit a quarter second more";
  projectile->TurnOn(true);
  projectile->SetTrailState(false);  // so that the switch on is seen
  world.Step();
  EXPECT_TRUE(TrailsOn()) << "switched on after one frame";
  EXPECT_TRUE(model->ActiveSelf());
  // 5 + 1 + 7 = 13 frames, short of the 15 in a quarter of a second.
  world.Step(7);  // 13 frames since TurnOff
  EXPECT_TRUE(TrailsOn());
  world.Step(4);  // 17 frames: the pending quarter second has ended
  EXPECT_TRUE(TrailsOff()) << "the earlier switch off still lands";
  EXPECT_TRUE(model->ActiveSelf());
}

TEST_F(ProjectileTest, AHitPlaysTheEffectAndTurnsTheProjectileOff) {
  world.Step();
  projectile->TurnOn(true);
  world.Step();
  projectile->PlayHitAnim();
  EXPECT_TRUE(hitPs->IsPlaying());
  EXPECT_FALSE(model->ActiveSelf());
  world.Step();
  EXPECT_EQ(hitPs->ParticleCount(), 10);
  EXPECT_TRUE(TrailsOn());
  // With the step above this makes 17 frames since the hit, past the 15.
  world.Step(16);
  EXPECT_TRUE(TrailsOff());
}

}  // namespace
