// Spawned effects handed out again once they have had their time, playing as new ones would.
#include "platform/effects/SpawnPool.h"

#include <gtest/gtest.h>

#include "platform/effects/ParticleEffect.h"
#include "platform/runtime/Scene.h"
#include "platform/services/Random.h"
#include "support/TestWorld.h"

namespace {

using engine::ParticleEffect;
using engine::Quaternion;
using engine::SceneObject;
using engine::SpawnPool;
using engine::Vector3;
using testing_support::TestWorld;

// Builds a template whose effect fires five particles at once, emits for 0.2 s and lets each
// particle live 0.2 s. The name is the only difference between two templates made here, so tests
// can ask for separate kinds that behave alike.
engine::Template Burst(const char* name) {
  return {name, [](SceneObject& root) {
            root.AddComponent<ParticleEffect>([](ParticleEffect& p) {
              p.Looping = false;
              p.Duration = 0.2f;
              p.RateOverTime = 0.0f;
              p.Bursts = {{0.0f, 5}};
              p.StartLifetime = 0.2f;
            });
          }};
}

TEST(SpawnPoolTest, AReleasedInstanceIsSwitchedOffAfterItsDelayAndHandedOutAgainPlaced) {
  TestWorld world(0.02f);
  SpawnPool& pool = SpawnPool::Of(world.scene());
  // Asking again for the same scene gives the same pool, not a second one.
  EXPECT_EQ(&SpawnPool::Of(world.scene()), &pool);
  const engine::Template spark = Burst("Spark");

  SceneObject& first = pool.Spawn(spark, {1, 2, 3}, Quaternion::Identity());
  EXPECT_TRUE(first.ActiveSelf());
  EXPECT_EQ(first.transform().Position(), Vector3(1, 2, 3));
  pool.Release(first, 0.5f);
  SceneObject& busy = pool.Spawn(spark, Vector3::Zero(), Quaternion::Identity());
  EXPECT_NE(&busy, &first) << "the first is still showing";
  pool.Release(busy, 0.0f);
  EXPECT_FALSE(busy.ActiveSelf()) << "a delay of 0 switches off at once";

  // At 0.02 s a step, 24 steps stay just short of the 0.5 s delay, and two more reach 0.52 s.
  world.Step(24);  // 0.48 s
  EXPECT_TRUE(first.ActiveSelf());
  world.Step(2);
  EXPECT_FALSE(first.ActiveSelf());

  const engine::Template other = Burst("Smoke");
  // Both Spark instances are free by now, but a Smoke must not be served from them. This makes the
  // third instance counted below.
  SceneObject& smoke = pool.Spawn(other, Vector3::Zero(), Quaternion::Identity());
  EXPECT_NE(&smoke, &first);
  EXPECT_NE(&smoke, &busy);

  SceneObject& again = pool.Spawn(spark, {4, 5, 6}, Quaternion::Identity());
  EXPECT_TRUE(&again == &first || &again == &busy);
  EXPECT_TRUE(again.ActiveSelf());
  EXPECT_EQ(again.transform().Position(), Vector3(4, 5, 6));
  EXPECT_TRUE(again.GetComponent<ParticleEffect>()->IsPlaying());
  world.Step();
  // A reused effect has to start its cycle over: the burst at time 0 fires again, with nothing
  // left from the earlier life.
  EXPECT_EQ(again.GetComponent<ParticleEffect>()->ParticleCount(), 5);
  EXPECT_EQ(pool.InstanceCount(), 3u);

  // A wait left from an earlier life does not cut the next one short.
  pool.Release(again, 0.5f);
  // Released a second time, now without delay, while the 0.5 s wait is still running.
  pool.Release(again, 0.0f);
  SceneObject& later = pool.Spawn(spark, Vector3::Zero(), Quaternion::Identity());
  // The other Spark is free as well, but the test only means something if the instance with the
  // old wait comes back.
  ASSERT_EQ(&later, &again);
  // 30 steps are 0.6 s, past the moment when the old wait would have ended.
  world.Step(30);
  EXPECT_TRUE(later.ActiveSelf());
}

TEST(SpawnPoolTest, AReusedInstanceDrawsFromTheGameRandomAsANewOneDoes) {
  TestWorld world(0.02f);
  SpawnPool& pool = SpawnPool::Of(world.scene());
  const engine::Template spark = Burst("Spark");

  engine::Random::InitState(11);
  SceneObject& made = pool.Spawn(spark, Vector3::Zero(), Quaternion::Identity());
  // The next number drawn shows how far the spawn moved the generator on. If reuse drew more or
  // fewer, later random results in the game would depend on whether the pool had an instance
  // ready.
  const uint32_t afterNew = engine::Random::NextBits();
  pool.Release(made, 0.0f);

  engine::Random::InitState(11);
  SceneObject& reused = pool.Spawn(spark, Vector3::Zero(), Quaternion::Identity());
  ASSERT_EQ(&reused, &made);
  EXPECT_EQ(engine::Random::NextBits(), afterNew);
}

TEST(SpawnPoolTest, AnInstanceReleasedWhenOverIsSwitchedOffOnceItsEffectHasPlayedOut) {
  TestWorld world(0.02f);
  SpawnPool& pool = SpawnPool::Of(world.scene());
  SceneObject& holder = world.Spawn("Holder");
  holder.transform().SetPosition({10, 0, 0});
  const engine::Template spark = Burst("Spark");  // 0.2 s of emission, particles live 0.2 s

  // The position is given in world space even with a parent: (10, 1, 0) under a holder at (10, 0,
  // 0) becomes the local (0, 1, 0).
  SceneObject& made = pool.Spawn(spark, {10, 1, 0}, Quaternion::Identity(), &holder.transform());
  EXPECT_EQ(made.transform().Parent(), &holder.transform());
  EXPECT_EQ(made.transform().LocalPosition(), Vector3(0, 1, 0));
  pool.ReleaseWhenOver(made);
  world.Step(10);  // 0.2 s: the last particles still fly
  EXPECT_TRUE(made.ActiveSelf());
  // 25 steps are 0.5 s, more than the 0.2 s of emission and 0.2 s of lifetime together.
  world.Step(15);
  EXPECT_FALSE(made.ActiveSelf());

  SceneObject& empty = pool.Spawn({"Empty", [](SceneObject&) {}}, Vector3::Zero(), Quaternion::Identity());
  pool.ReleaseWhenOver(empty);
  world.Step();
  EXPECT_FALSE(empty.ActiveSelf()) << "nothing to wait for";

  SceneObject& again = pool.Spawn(spark, {10, 2, 0}, Quaternion::Identity(), &holder.transform());
  // Reuse also works under a parent, and the place is worked out anew instead of kept from the
  // first spawn.
  EXPECT_EQ(&again, &made);
  EXPECT_EQ(again.transform().LocalPosition(), Vector3(0, 2, 0));
}

// Counts the lifecycle calls it gets.
class Lifecycle : public engine::Behaviour {
 public:
  // The counts belong to the instance and are not reset on reuse, so they tell a returning
  // instance from a new one: created stays at 1 while enabled goes up.
  int created = 0, enabled = 0, firstFrames = 0, disabled = 0, destroyed = 0;
  void OnCreate() override { ++created; }
  void OnEnable() override { ++enabled; }
  void OnFirstFrame() override { ++firstFrames; }
  void OnDisable() override { ++disabled; }
  void OnDestroy() override { ++destroyed; }
};

const engine::Template kShot{"Shot", [](SceneObject& root) { root.AddComponent<Lifecycle>(); }};

TEST(SpawnPoolTest, ARetiredInstanceLeavesAtTheFramesEndAsADestroyedOneWouldAndComesBackAsANewOne) {
  TestWorld world(0.02f);
  SpawnPool& pool = SpawnPool::Of(world.scene());
  SceneObject& shot = pool.Spawn(kShot, Vector3::Zero(), Quaternion::Identity());
  Lifecycle& calls = *shot.GetComponent<Lifecycle>();
  world.Step();
  ASSERT_EQ(calls.firstFrames, 1);

  // Retiring has two stages. The behaviours stop counting as active at once, but the object stays
  // switched on and OnDisable waits until the end of the frame.
  pool.Retire(shot);
  EXPECT_FALSE(calls.IsActiveAndEnabled()) << "out of play at once";
  // Toggling the behaviour while it is leaving must neither revive it nor call OnDisable early, as
  // the count of 0 below confirms.
  calls.SetEnabled(false);
  calls.SetEnabled(true);
  EXPECT_FALSE(calls.IsActiveAndEnabled()) << "not switched back on while leaving";
  EXPECT_TRUE(shot.ActiveSelf());
  EXPECT_EQ(calls.disabled, 0) << "it leaves where a destroyed object would: at the end of the frame";
  // This spawn makes a second instance that stays in play, so the retired one is the only one free
  // for the next spawn.
  EXPECT_NE(&pool.Spawn(kShot, Vector3::Zero(), Quaternion::Identity()), &shot) << "not handed out while leaving";
  world.Step();
  EXPECT_FALSE(shot.ActiveSelf());
  EXPECT_TRUE(shot.IsAlive());
  EXPECT_EQ(calls.disabled, 1);
  EXPECT_EQ(calls.destroyed, 0);

  SceneObject& again = pool.Spawn(kShot, {1, 0, 0}, Quaternion::Identity());
  ASSERT_EQ(&again, &shot);
  EXPECT_EQ(calls.created, 1) << "made once";
  EXPECT_EQ(calls.enabled, 2);
  world.Step();
  EXPECT_EQ(calls.firstFrames, 2) << "its first frame comes again, as a new instance's would";

  // A delayed retire from an earlier life does not cut the next one short.
  pool.Retire(again, 0.3f);
  // Retired again at once while the 0.3 s retire is pending. The 30 steps after the next spawn
  // last 0.6 s, so the old request would have taken effect by then.
  pool.Retire(again);
  world.Step();
  ASSERT_EQ(&pool.Spawn(kShot, Vector3::Zero(), Quaternion::Identity()), &again);
  world.Step(30);
  EXPECT_TRUE(again.ActiveSelf());
  EXPECT_TRUE(calls.IsActiveAndEnabled());

  // One that is not the pool's is destroyed.
  SceneObject& stray = world.scene().Instantiate(kShot);
  // The Ref turns false when its object is destroyed, so it can be tested after the step, when the
  // plain reference no longer may be used.
  engine::Ref<SceneObject> strayRef(stray);
  pool.Retire(stray);
  world.Step();
  EXPECT_FALSE(strayRef);
}

TEST(SpawnPoolTest, APrewarmedInstanceIsMadeLiveOnlyAtItsFirstSpawnAndDrawsAsANewOneDoes) {
  TestWorld world(0.02f);
  SpawnPool& pool = SpawnPool::Of(world.scene());
  // The number is how many to hold, not how many to add, so repeating the call leaves the count at
  // 2.
  SceneObject* kept = pool.Prewarm(kShot, 2);
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(pool.Prewarm(kShot, 2), kept) << "already held: nothing more is made";
  EXPECT_EQ(pool.InstanceCount(), 2u);
  EXPECT_FALSE(kept->ActiveSelf());
  world.Step();
  // Even a frame step does not bring OnCreate to an instance that is only held ready; it comes
  // with the first spawn.
  EXPECT_EQ(kept->GetComponent<Lifecycle>()->created, 0);

  SceneObject& first = pool.Spawn(kShot, Vector3::Zero(), Quaternion::Identity());
  SceneObject& second = pool.Spawn(kShot, Vector3::Zero(), Quaternion::Identity());
  EXPECT_EQ(pool.InstanceCount(), 2u) << "both spawns came from the prewarmed ones";
  EXPECT_EQ(first.GetComponent<Lifecycle>()->created, 1);
  EXPECT_EQ(second.GetComponent<Lifecycle>()->enabled, 1);
  world.Step();
  EXPECT_EQ(first.GetComponent<Lifecycle>()->firstFrames, 1);

  const engine::Template spark = Burst("Spark");
  engine::Random::InitState(11);
  pool.Spawn(spark, Vector3::Zero(), Quaternion::Identity());
  const uint32_t afterNew = engine::Random::NextBits();
  pool.Prewarm(Burst("Smoke"), 1);
  // Seeded after Prewarm, so that only the draws of the spawn itself are compared. Smoke has the
  // same settings as the Spark spawned without prewarming and must move the generator on equally
  // far.
  engine::Random::InitState(11);
  pool.Spawn(Burst("Smoke"), Vector3::Zero(), Quaternion::Identity());
  EXPECT_EQ(engine::Random::NextBits(), afterNew);
}

TEST(SpawnPoolTest, AnInstanceDestroyedFromOutsideIsForgotten) {
  TestWorld world(0.02f);
  SpawnPool& pool = SpawnPool::Of(world.scene());
  const engine::Template spark = Burst("Spark");
  SceneObject& made = pool.Spawn(spark, Vector3::Zero(), Quaternion::Identity());
  pool.Release(made, 0.0f);
  // Destroyed while the pool holds it as free. The step lets the destruction take place, after
  // which the pool must neither hand it out nor count it: the 1 below is the fresh instance.
  world.scene().Destroy(made);
  world.Step();
  SceneObject& fresh = pool.Spawn(spark, Vector3::Zero(), Quaternion::Identity());
  EXPECT_TRUE(fresh.ActiveSelf());
  EXPECT_EQ(pool.InstanceCount(), 1u);
}

}  // namespace
