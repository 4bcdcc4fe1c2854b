// Roadside hazards: the crusher's count and effect, and the arch that any hit brings down.
#include <gtest/gtest.h>

#include "enemies/ArchDestroyObject.h"
#include "enemies/EnemyObstacle.h"
#include "core/IDamageable.h"
#include "platform/animation/AnimationPlayer.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Contact.h"
#include "platform/physics/Rigidbody.h"
#include "support/TestWorld.h"

namespace {

using game::ArchDestroyObject;
using game::ArchSide;
using game::EnemyObstacle;

// Checks two hazards by calling their entry points directly instead of simulating collisions. For
// the crusher, Hit hands it a prepared contact, and the damage, effect and count are read back at
// once; a biker that logs damage is set against a wall that cannot take any. For the arch, a hit
// on one pillar must start the matching fall, the dust and a haptic pulse, and remove that pillar.
struct DamageLog : engine::Behaviour, game::IDamageable {
  std::vector<float> hits;
  void TakeDamage(float damage) override { hits.push_back(damage); }
};

class EnemyObstacleTest : public ::testing::Test {
 protected:
  testing_support::TestWorld world;
  EnemyObstacle* crusher = nullptr;
  engine::ParticleEffect* effect = nullptr;
  DamageLog* victim = nullptr;
  engine::Rigidbody* victimBody = nullptr;
  engine::Rigidbody* wallBody = nullptr;

  void SetUp() override {
    world.Spawn("Effects", [&](engine::SceneObject& o) {
      effect = &o.AddComponent<engine::ParticleEffect>([](engine::ParticleEffect& p) {
        // The effect must not start by itself, or IsPlaying could not show that the crusher
        // started it.
        p.PlayOnEnable = false;
        p.Looping = false;
        p.Duration = 1.0f;
      });
    });
    world.Spawn("Crusher", [&](engine::SceneObject& o) {
      o.AddComponent<engine::BoxCollider>();
      crusher = &o.AddComponent<EnemyObstacle>([&](EnemyObstacle& e) { e._crushEffect = effect; });
    });
    world.Spawn("Biker", [&](engine::SceneObject& o) {
      // Kinematic, so gravity and contacts do not move the body while frames are stepped.
      victimBody = &o.AddComponent<engine::Rigidbody>([](engine::Rigidbody& r) { r.IsKinematic = true; });
      victim = &o.AddComponent<DamageLog>();
    });
    world.Spawn("Wall", [&](engine::SceneObject& o) {
      // Has a body but no damageable component, which is what separates it from the biker.
      wallBody = &o.AddComponent<engine::Rigidbody>([](engine::Rigidbody& r) { r.IsKinematic = true; });
    });
  }

  void Hit(engine::Rigidbody* body, engine::Vector3 at) {
    // Only the body and one contact point are filled in. The body leads to the victim, and the
    // point is where the effect should appear.
    engine::Contact c;
    c.rigidbody = body;
    c.points[0].point = at;
    c.pointCount = 1;
    crusher->OnContactBegin(c);
  }
};

TEST_F(EnemyObstacleTest, TheFifthCrushStillDamagesAndShowsItsEffectBeforeTheHazardSwitchesOff) {
  // Four hits stay one below the limit of five, so the hazard must still be active.
  for (int i = 0; i < 4; ++i) Hit(victimBody, {0, 0, static_cast<float>(i)});
  EXPECT_EQ(crusher->Crushes(), 4);
  EXPECT_TRUE(crusher->sceneObject().ActiveSelf());
  // No frame passes between the hits, so the effect from the earlier ones would still be playing.
  // Stopping it makes the later check prove that the fifth hit plays it again.
  effect->Stop(true);
  Hit(victimBody, {0, 0, 9});
  EXPECT_EQ(victim->hits, std::vector<float>(5, 100.0f));
  EXPECT_TRUE(effect->IsPlaying());
  EXPECT_EQ(effect->transform().Position(), (engine::Vector3{0, 0, 9}));
  EXPECT_FALSE(crusher->sceneObject().ActiveSelf());

  crusher->sceneObject().SetActive(true);
  EXPECT_EQ(crusher->Crushes(), 0) << "enabled again, a fresh count";
}

TEST_F(EnemyObstacleTest, NothingDamageableLeavesTheCountAndAPlayingEffectIsMovedNotRestarted) {
  Hit(wallBody, {0, 0, 1});
  EXPECT_EQ(crusher->Crushes(), 0);
  EXPECT_FALSE(effect->IsPlaying());

  Hit(victimBody, {0, 0, 1});
  // Six frames are 0.1 s of the effect's 1 s, so it is still playing when the second hit arrives
  // and its playback time is above zero.
  world.Step(6);
  const float into = effect->PlaybackTime();
  ASSERT_GT(into, 0.0f);
  Hit(victimBody, {5, 0, 1});
  EXPECT_EQ(effect->transform().Position(), (engine::Vector3{5, 0, 1}));
  EXPECT_EQ(effect->PlaybackTime(), into) << "not restarted";
  EXPECT_EQ(crusher->Crushes(), 2);
}

TEST(ArchDestroyObjectTest, AnyDamageFellsTheArchToItsSide) {
  for (ArchSide side : {ArchSide::Left, ArchSide::Right}) {
    // Each side gets its own world, so the haptics list checked at the end holds the pulses of one
    // fall.
    testing_support::TestWorld world;
    engine::AnimationPlayer* player = nullptr;
    engine::Animator* animator = nullptr;
    engine::ParticleEffect* dust = nullptr;
    ArchDestroyObject* part = nullptr;
    world.Spawn("Arch", [&](engine::SceneObject& arch) {
      // The player, animator and dust sit on the arch, while the damageable part is on a child
      // pillar. Switching the pillar off therefore leaves the fall and the dust running.
      player = &arch.AddComponent<engine::AnimationPlayer>([](engine::AnimationPlayer& p) {
        p.PlayOnEnable = false;
        p.AddClip(engine::AnimationClip("FallLeft", 1.0f));
        p.AddClip(engine::AnimationClip("FallRight", 1.0f));
      });
      animator = &arch.AddComponent<engine::Animator>([](engine::Animator& a) {
        a.AddTrigger("LeftFall", "FallLeft");
        a.AddTrigger("RightFall", "FallRight");
      });
      dust = &arch.AddComponent<engine::ParticleEffect>([](engine::ParticleEffect& p) {
        p.PlayOnEnable = false;
        p.Looping = false;
      });
      engine::SceneObject& pillar = arch.scene().CreateObject("Pillar", &arch.transform());
      part = &pillar.AddComponent<ArchDestroyObject>([&](ArchDestroyObject& d) {
        d._archAnimator = animator;
        d._destroyParticles = dust;
        d._side = side;
      });
    });
    // Zero damage is enough: the amount plays no part in whether the arch falls.
    part->TakeDamage(0.0f);
    // No Step is needed, as the trigger selects its clip within the call.
    EXPECT_EQ(player->CurrentClip(), side == ArchSide::Left ? "FallLeft" : "FallRight");
    EXPECT_TRUE(dust->IsPlaying());
    EXPECT_FALSE(part->sceneObject().ActiveSelf());
    EXPECT_EQ(world.haptics->Strengths(), std::vector<engine::HapticStrength>{engine::HapticStrength::Heavy});
  }
}

}  // namespace
