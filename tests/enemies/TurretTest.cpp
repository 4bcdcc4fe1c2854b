// Turrets: the target list through entries, leaves, kills and explosions; the rate of fire; and
// a bullet that kills what it strikes.
#include "enemies/Turret.h"

#include <gtest/gtest.h>

#include "core/GameEvents.h"
#include "enemies/TurretBullet.h"
#include "platform/effects/SpawnPool.h"
#include "platform/physics/Layers.h"
#include "platform/base/Time.h"
#include "support/ConvoyScene.h"

namespace {

using game::Enemy;
using game::Turret;
using game::TurretBullet;

// Writes down the frame each bullet it rides on is fired (switched on), new or from the pool.
class ShotCounter : public engine::Behaviour {
 public:
  // The bullet template sets this in its AddComponent initializer. The vector belongs to the
  // fixture; a counter left with null records nothing.
  std::vector<uint64_t>* frames = nullptr;
  void OnEnable() override {
    if (frames) frames->push_back(engine::Time::FrameCount());
  }
};

class TurretTest : public ::testing::Test {
 protected:
  testing_support::TestWorld world;
  // Declared after the world because it is built from it; members are destroyed in reverse order,
  // so the convoy also goes before the world does.
  testing_support::ConvoyScene convoy{world, 4};
  Turret* turret = nullptr;
  std::vector<uint64_t> shotFrames;

  // The run is started for real, then spawning is stopped and the convoy reset, so that a test
  // puts its own enemies in place through Park and calls Enter when it wants them listed.
  void SetUp() override {
    world.Step();
    game::GameEvents::GameStateChange(game::GameStateAction::GameStart);
    convoy.controller->StopSpawning(0.0f);
    convoy.controller->ResetImmediately();
    world.Step(3);
    world.Spawn("Turret", [&](engine::SceneObject& o) {
      o.Layer = engine::Layers::IgnoreRaycast;
      o.AddComponent<engine::BoxCollider>([](engine::BoxCollider& b) {
        b.IsTrigger = true;
        b.Size = {10, 4, 10};
      });
      engine::SceneObject& model = o.scene().CreateObject("Model", &o.transform());
      // The Model object doubles as the shot point. The pointer kept here is owned by the world.
      turret = &o.AddComponent<Turret>([&](Turret& t) {
        t._model = model;
        t._shotPoint = model;
        // A bullet with no body: only the shot is counted, as it is switched on.
        t._projectile = {"Bullet", [this](engine::SceneObject& root) {
                           // The template runs later, whenever a bullet has to be built, so it
                           // captures the fixture and hands each counter the same vector. Frames
                           // from different bullets therefore end up in one list, in firing order.
                           root.AddComponent<ShotCounter>([this](ShotCounter& c) { c.frames = &shotFrames; });
                           root.AddComponent<TurretBullet>();
                         }};
      });
    });
  }

  // An enemy out of the pool, parked far behind the car so that it rams nothing.
  Enemy& Park(float distance) {
    Enemy& e = *convoy.controller->GetRearEnemy();
    e.Init(0.0f, 0.0f, 100, distance, true);
    // Set after Init, so that whatever speed Init leaves behind does not carry the parked enemy
    // along the road.
    e.PathFol->MovementSpeed = 0.0f;
    return e;
  }
  // Enter and Leave call the trigger handlers directly instead of moving colliders through the
  // box. An enemy parked 40 units back can be listed this way, and each call stands for exactly
  // one entry or exit.
  void Enter(Enemy& e) { turret->OnTriggerEnter(*e.BikeCollider); }
  void Leave(Enemy& e) { turret->OnTriggerExit(*e.BikeCollider); }
  // Keeps the order and the duplicates of the turret's list, so a comparison with a vector checks
  // both.
  std::vector<Enemy*> Listed() const {
    std::vector<Enemy*> out;
    for (const auto& e : turret->Enemies()) out.push_back(e.Get());
    return out;
  }
};

TEST_F(TurretTest, ItFiresOncePerDelayWhileAnEnemyStaysAndStopsWhenItLeaves) {
  world.Step(10);
  EXPECT_TRUE(shotFrames.empty()) << "idle with no enemy";
  Enemy& e = Park(-40.0f);
  Enter(e);
  // With 60 to 61 frames between shots, the fourth falls at most 183 frames after the first and
  // the fifth at least 240 after it. A first shot soon after the entry thus gives exactly four
  // within 200 frames.
  world.Step(200);  // 3.3 s
  ASSERT_EQ(shotFrames.size(), 4u);
  for (size_t i = 1; i < shotFrames.size(); ++i) {
    const uint64_t gap = shotFrames[i] - shotFrames[i - 1];
    EXPECT_GE(gap, 60u);
    EXPECT_LE(gap, 61u) << "one delay plus at most a frame";
  }
  Leave(e);
  const size_t fired = shotFrames.size();
  // Two full delays, long enough for another shot to show if the firing had not stopped with the
  // exit.
  world.Step(120);
  EXPECT_EQ(shotFrames.size(), fired);
}

TEST_F(TurretTest, EntriesAreCountedLeavesRemoveOneAndInactiveEnemiesArePrunedOnEntry) {
  Enemy& a = Park(-40.0f);
  Enemy& b = Park(-45.0f);
  Enemy& c = Park(-50.0f);
  Enter(a);
  // The second entry adds a duplicate, so one exit has to leave the enemy listed and only the
  // second empties the list.
  Enter(a);
  Leave(a);
  EXPECT_EQ(Listed(), std::vector<Enemy*>{&a}) << "entered twice, left once";
  Leave(a);
  EXPECT_TRUE(Listed().empty());

  Enter(a);
  Enter(b);
  // The first to enter is the target, and a later entry does not take its place.
  EXPECT_EQ(turret->Target(), &a);
  // The two stand side by side in the list on purpose: a loop that erases one entry and then steps
  // forward would jump over its neighbour. The check comes after a third enemy enters, since that
  // entry does the pruning.
  a.sceneObject().SetActive(false);
  b.sceneObject().SetActive(false);
  Enter(c);
  EXPECT_EQ(Listed(), std::vector<Enemy*>{&c}) << "two inactive neighbours both pruned";
  EXPECT_EQ(turret->Target(), &c);

  // An explosion takes its enemies off one entry each; the target stays.
  game::Obstacle::OnExploded.Raise(nullptr, {&c});
  // Clearing the list and choosing a target are separate steps: after the explosion nothing is
  // listed, yet the target is still the enemy that was taken off.
  EXPECT_TRUE(Listed().empty());
  EXPECT_EQ(turret->Target(), &c);
}

TEST_F(TurretTest, ABulletKillsAHundredHealthEnemyAndTheTurretTakesTheNextTarget) {
  Enemy& first = Park(-40.0f);
  // Parked 20 units behind the first. The bullet starts only 3 units behind the first one's hitbox
  // and flies forward, so this enemy is out of its way.
  Enemy& second = Park(-60.0f);
  Enter(first);
  Enter(second);
  ASSERT_EQ(turret->Target(), &first);
  world.Step(20);  // the bikers settle in their lanes

  // A real bullet under physics, two units short of the first enemy's hitbox and facing it.
  const engine::Collider& hitbox = *first.BikeCollider;
  // Center is in the collider's own space, so it has to go through the transform to give a world
  // position to aim at.
  const engine::Vector3 at = hitbox.transform().TransformPoint(hitbox.Center);
  const engine::Vector3 forward = first.transform().Forward();
  engine::SceneObject& bullet = world.scene().Instantiate(
      {"Bullet",
       [](engine::SceneObject& root) {
         // Without gravity the bullet keeps to the straight line it is launched on.
         root.AddComponent<engine::Rigidbody>([](engine::Rigidbody& r) { r.UseGravity = false; });
         root.AddComponent<engine::SphereCollider>([](engine::SphereCollider& s) { s.Radius = 0.1f; });
         root.AddComponent<TurretBullet>();
       }},
      at - forward * 3.0f, engine::Quaternion::LookRotation(forward));
  // This bullet does not come from a pool, so a hit destroys it. The Ref turns false at that
  // point, while the plain reference must not be used any more.
  engine::Ref<engine::SceneObject> bulletRef(bullet);
  ASSERT_TRUE(world.StepUntil([&] { return !bulletRef; }, 60)) << "the bullet hit and was gone";
  EXPECT_LE(first.CurHp(), 0.0f);
  EXPECT_EQ(Listed(), std::vector<Enemy*>{&second}) << "dropped through the death event";
  // No exit was reported for the first enemy; its death alone takes it off the list and moves the
  // target on to the next entry.
  EXPECT_EQ(turret->Target(), &second);
}

TEST(TurretBulletTest, ABulletIntoSomethingUndamageableShowsItsHitFacingBackAndLeavesItsTrailBehind) {
  testing_support::TestWorld world;
  world.Spawn("Wall", [](engine::SceneObject& o) {
    // A box one unit deep centred at z = 5 has its near face at 5 - 0.5 = 4.5, the value expected
    // for the hit below. The bullet starts at the origin and flies along +z.
    o.transform().SetPosition({0, 0, 5});
    o.AddComponent<engine::BoxCollider>();
  });
  engine::Ref<engine::SceneObject> trail;
  engine::SceneObject& bullet = world.scene().Instantiate(
      {"Bullet",
       [&](engine::SceneObject& root) {
         root.AddComponent<engine::Rigidbody>([](engine::Rigidbody& r) { r.UseGravity = false; });
         root.AddComponent<engine::SphereCollider>([](engine::SphereCollider& s) { s.Radius = 0.1f; });
         // Made as a child of the bullet, so it would be destroyed along with it if the hit did
         // not detach it first. The outer Ref is filled in here and checked after the bullet is
         // gone.
         trail = root.scene().CreateObject("Trail", &root.transform());
         root.AddComponent<TurretBullet>([&](TurretBullet& b) {
           b.Detached = {trail};
           b.hit = {"Hit", [](engine::SceneObject& h) {
                      h.AddComponent<engine::ParticleEffect>([](engine::ParticleEffect& p) { p.Duration = 1.0f; });
                    }};
         });
       }},
      engine::Vector3{0, 0, 0}, engine::Quaternion::Identity());
  engine::Ref<engine::SceneObject> bulletRef(bullet);
  ASSERT_TRUE(world.StepUntil([&] { return !bulletRef; }, 60));
  // The spawned effect is found by the name of its template.
  engine::SceneObject* hit = world.scene().Find("Hit");
  ASSERT_NE(hit, nullptr);
  const engine::Vector3 at = hit->transform().Position();
  EXPECT_NEAR(at.x, 0.0f, 1e-3f);
  EXPECT_NEAR(at.z, 4.5f, 0.35f) << "on the wall's near face";
  // The near face looks towards -z, so its normal is Back. Both vectors have unit length, so a
  // tiny distance between them means the same direction.
  EXPECT_LT(engine::Vector3::Distance(hit->transform().Forward(), engine::Vector3::Back()), 1e-3f)
      << "turned to look along the contact normal, back towards the shooter";
  ASSERT_TRUE(trail) << "detached, it outlives the bullet";
  EXPECT_EQ(trail->transform().Parent(), nullptr);
}

TEST(TurretBulletTest, ASpentBulletFromThePoolIsFiredAgainAsANewOne) {
  testing_support::TestWorld world;
  world.Spawn("Wall", [](engine::SceneObject& o) {
    o.transform().SetPosition({0, 0, 5});
    o.AddComponent<engine::BoxCollider>();
  });
  const engine::Template shot{
      "Bullet", [](engine::SceneObject& root) {
        // The body is handed to the bullet as rb, and the same body is used again for the second
        // flight.
        auto& body = root.AddComponent<engine::Rigidbody>([](engine::Rigidbody& r) { r.UseGravity = false; });
        root.AddComponent<engine::SphereCollider>([](engine::SphereCollider& s) { s.Radius = 0.1f; });
        root.AddComponent<TurretBullet>([&](TurretBullet& b) { b.rb = body; });
      }};
  engine::SpawnPool& pool = engine::SpawnPool::Of(world.scene());
  engine::SceneObject& bullet = pool.Spawn(shot, engine::Vector3::Zero(), engine::Quaternion::Identity());
  // A pooled bullet is switched off rather than destroyed, so the wait watches its active flag and
  // the reference stays usable afterwards.
  ASSERT_TRUE(world.StepUntil([&] { return !bullet.ActiveSelf(); }, 60)) << "it hit the wall and left";
  EXPECT_TRUE(bullet.IsAlive()) << "kept by the pool";

  engine::SceneObject& again = pool.Spawn(shot, {0, 0, -2}, engine::Quaternion::Identity());
  // Getting the very same object back is what gives the next checks their meaning: a new bullet
  // would have no old hit or stopped body to clear.
  ASSERT_EQ(&again, &bullet);
  const TurretBullet& b = *again.GetComponent<TurretBullet>();
  EXPECT_FALSE(b.HasHit());
  world.Step(6);
  // Six frames are 0.1 s of flight, and the check asks for only 0.05 s worth of distance. That
  // leaves room for the frame on which movement begins, but not for a body that still stands where
  // it was stopped.
  EXPECT_GT(again.transform().Position().z, -2.0f + 0.05f * b.speed) << "flying at full speed, not held where it hit";
  ASSERT_TRUE(world.StepUntil([&] { return !again.ActiveSelf(); }, 60)) << "and hits again";
}

}  // namespace
