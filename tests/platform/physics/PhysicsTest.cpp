// The Bullet world behind colliders and bodies: simulation, contact and trigger calls, queries.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/physics/Collider.h"
#include "platform/physics/Joint.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "support/TestWorld.h"

namespace {

using engine::BoxCollider;
using engine::Collider;
using engine::Physics;
using engine::RaycastHit;
using engine::Rigidbody;
using engine::SceneObject;
using engine::SphereCollider;
using engine::Vector3;
using testing_support::TestWorld;

// Counts the physics calls its object receives.
class ContactListener : public engine::Behaviour {
 public:
  std::vector<std::string> calls;
  std::vector<engine::Contact> contacts;
  void OnContactBegin(const engine::Contact& c) override {
    calls.push_back("contact:" + c.sceneObject().Name);
    contacts.push_back(c);
  }
  void OnTriggerEnter(Collider& other) override { calls.push_back("enter:" + other.sceneObject().Name); }
  void OnTriggerExit(Collider& other) override { calls.push_back("exit:" + other.sceneObject().Name); }
};

class PhysicsTest : public ::testing::Test {
 protected:
  TestWorld world{0.02f};  // one physics step per frame

  SceneObject& Box(const std::string& name, Vector3 at, Vector3 size, int layer = 0, bool trigger = false) {
    return world.Spawn(name, [&](SceneObject& o) {
      o.Layer = layer;
      o.transform().SetPosition(at);
      o.AddComponent<BoxCollider>([&](BoxCollider& b) {
        b.Size = size;
        b.IsTrigger = trigger;
      });
    });
  }
  SceneObject& Ball(const std::string& name, Vector3 at, bool kinematic, float radius = 0.5f) {
    return world.Spawn(name, [&](SceneObject& o) {
      o.transform().SetPosition(at);
      o.AddComponent<SphereCollider>([&](SphereCollider& s) { s.Radius = radius; });
      o.AddComponent<Rigidbody>([&](Rigidbody& r) { r.IsKinematic = kinematic; });
      o.AddComponent<ContactListener>();
    });
  }
};

TEST_F(PhysicsTest, ADynamicBodyFallsRestsAndReportsOneContactToBothSides) {
  SceneObject& ground = Box("ground", {0, -0.5f, 0}, {20, 1, 20});
  ground.AddComponent<ContactListener>();
  SceneObject& ball = Ball("ball", {0, 3, 0}, false);
  world.Step(150);
  EXPECT_NEAR(ball.transform().Position().y, 0.5f, 0.05f);
  EXPECT_EQ(ball.GetComponent<ContactListener>()->calls, (std::vector<std::string>{"contact:ground"}));
  EXPECT_EQ(ground.GetComponent<ContactListener>()->calls, (std::vector<std::string>{"contact:ball"}));
  const engine::Contact& c = ball.GetComponent<ContactListener>()->contacts[0];
  ASSERT_GT(c.pointCount, 0u);
  EXPECT_GT(c.points[0].normal.y, 0.9f) << "the normal points from the other collider towards this one";
  EXPECT_LT(c.relativeVelocity.y, -1.0f);
}

TEST_F(PhysicsTest, KinematicBodiesFollowTheirTransformThroughTriggersOnAChildCollider) {
  Box("zone", {0, 0, 10}, {4, 4, 4}, engine::Layers::IgnoreRaycast, true).AddComponent<ContactListener>();
  // The collider sits on a child; the calls reach the child and the body's object.
  SceneObject& car = world.Spawn("car", [](SceneObject& o) {
    o.AddComponent<Rigidbody>([](Rigidbody& r) { r.IsKinematic = true; });
    o.AddComponent<ContactListener>();
    SceneObject& hull = o.scene().CreateObject("hull", &o.transform());
    hull.AddComponent<BoxCollider>();
    hull.AddComponent<ContactListener>();
  });
  SceneObject& hull = car.transform().Child(0).sceneObject();
  for (int i = 0; i < 60; ++i) {
    car.transform().SetPosition({0, 0, static_cast<float>(i) * 0.5f});
    world.Step();
  }
  const std::vector<std::string> expected{"enter:zone", "exit:zone"};
  EXPECT_EQ(car.GetComponent<ContactListener>()->calls, expected);
  EXPECT_EQ(hull.GetComponent<ContactListener>()->calls, expected);
  EXPECT_EQ(world.scene().Find("zone")->GetComponent<ContactListener>()->calls,
            (std::vector<std::string>{"enter:hull", "exit:hull"}));
}

// Pairs of static and kinematic colliders move nothing, so they are only tested while some
// component hears them; whoever hears one gets its contact, whichever side it sits on.
TEST_F(PhysicsTest, StaticAndKinematicPairsReachWhoeverHearsThem) {
  for (const bool onWall : {true, false}) {
    TestWorld w(0.02f);
    SceneObject& wall = w.Spawn("wall", [](SceneObject& o) {
      o.transform().SetPosition({0, 0, 10});
      o.AddComponent<BoxCollider>([](BoxCollider& b) { b.Size = {4, 4, 1}; });
    });
    SceneObject& mover = w.Spawn("mover", [](SceneObject& o) {
      o.AddComponent<Rigidbody>([](Rigidbody& r) { r.IsKinematic = true; });
      o.AddComponent<BoxCollider>();
    });
    ContactListener& ears = (onWall ? wall : mover).AddComponent<ContactListener>();
    for (int i = 0; i <= 20; ++i) {
      mover.transform().SetPosition({0, 0, static_cast<float>(i) * 0.5f});
      w.Step();
    }
    EXPECT_EQ(ears.calls, (std::vector<std::string>{onWall ? "contact:mover" : "contact:wall"})) << onWall;
  }
}

// The road's triangle mesh meets bodies and the colliders riding on them, but no collider without
// a body: a zone laid over it or a wall moved across it is never tested against it, while the same
// wall still meets the zone.
TEST_F(PhysicsTest, AMeshMeetsBodiesButNoCollidersWithoutOne) {
  SceneObject& road = world.Spawn("road", [](SceneObject& o) {
    o.AddComponent<engine::MeshCollider>([](engine::MeshCollider& m) {
      m.SetTriangles({{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}}, {0, 2, 1, 0, 3, 2});
    });
  });
  ContactListener& roadEars = road.AddComponent<ContactListener>();
  ContactListener& zone =
      Box("zone", {0, 0, 0}, {6, 6, 6}, engine::Layers::IgnoreRaycast, true).AddComponent<ContactListener>();
  SceneObject& wall = Box("wall", {0, 0.5f, -8}, {2, 2, 1});
  ContactListener& wallEars = wall.AddComponent<ContactListener>();
  SceneObject& ball = Ball("ball", {0, 0.4f, 8}, true);
  for (int i = 0; i <= 32; ++i) {
    wall.transform().SetPosition({0, 0.5f, -8.0f + 0.5f * static_cast<float>(i)});
    ball.transform().SetPosition({0, 0.4f, 8.0f - 0.5f * static_cast<float>(i)});
    world.Step();
  }
  EXPECT_EQ(roadEars.calls, (std::vector<std::string>{"contact:ball"}));
  EXPECT_EQ(wallEars.calls, (std::vector<std::string>{"enter:zone", "contact:ball", "exit:zone"}));
  EXPECT_EQ(zone.calls, (std::vector<std::string>{"enter:ball", "enter:wall", "exit:ball", "exit:wall"}));
}

// Such a pair is not tested again while both stand still, yet it keeps touching while they
// stand, and a move by either side, between steps or just before a query, is seen at the next step.
// The ball sits off the zone's corner, so their bounding boxes overlap throughout and only the
// narrow phase tells touching from apart.
TEST_F(PhysicsTest, StillStaticAndKinematicPairsKeepTheirContactUntilEitherMoves) {
  const Vector3 touching{2.6f, 0, 2.6f};  // 0.85 from the corner
  const Vector3 apart{2.9f, 0, 2.9f};     // 1.27 from it
  for (const bool kinematic : {false, true}) {
    TestWorld w(0.02f);
    SceneObject& zone = w.Spawn("zone", [](SceneObject& o) {
      o.Layer = engine::Layers::IgnoreRaycast;
      o.AddComponent<BoxCollider>([](BoxCollider& b) {
        b.Size = {4, 4, 4};
        b.IsTrigger = true;
      });
      o.AddComponent<ContactListener>();
    });
    SceneObject& ball = w.Spawn("ball", [&](SceneObject& o) {
      o.transform().SetPosition(touching);
      o.AddComponent<SphereCollider>([](SphereCollider& s) { s.Radius = 1.0f; });
      if (kinematic) o.AddComponent<Rigidbody>([](Rigidbody& r) { r.IsKinematic = true; });
    });
    const std::vector<std::string>& calls = zone.GetComponent<ContactListener>()->calls;
    w.Step(30);
    EXPECT_EQ(calls, (std::vector<std::string>{"enter:ball"})) << kinematic;
    ball.transform().SetPosition(apart);
    w.Step(30);
    EXPECT_EQ(calls, (std::vector<std::string>{"enter:ball", "exit:ball"})) << kinematic;
    ball.transform().SetPosition(touching);
    RaycastHit hit;
    EXPECT_TRUE(engine::PhysicsWorld::Of(w.scene()).Raycast(touching + Vector3{0, 10, 0}, {0, -1, 0}, hit, 100.0f,
                                                            engine::Layers::Bit(engine::Layers::Default), false));
    w.Step(30);
    EXPECT_EQ(calls, (std::vector<std::string>{"enter:ball", "exit:ball", "enter:ball"})) << kinematic;
    zone.transform().SetPosition({-0.3f, 0, -0.3f});
    w.Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"enter:ball", "exit:ball", "enter:ball", "exit:ball"})) << kinematic;
  }
}

// A body asleep on the ground is not tested against it step after step, yet it still touches it:
// woken and pushed along the ground, it slides on without a new contact, and the ground still holds it.
TEST_F(PhysicsTest, ABodyAsleepOnTheGroundKeepsItsContactWhenWoken) {
  SceneObject& ground = Box("ground", {0, -0.5f, 0}, {20, 1, 20});
  ground.AddComponent<ContactListener>();
  SceneObject& ball = world.Spawn("ball", [](SceneObject& o) {
    o.transform().SetPosition({0, 0.6f, 0});
    o.AddComponent<BoxCollider>();
    o.AddComponent<Rigidbody>();
  });
  Rigidbody& body = *ball.GetComponent<Rigidbody>();
  world.Step(200);
  ASSERT_TRUE(body.IsSleeping());
  world.Step(50);
  body.AddForce({3, 0, 0}, engine::ForceMode::VelocityChange);
  world.Step(50);
  EXPECT_FALSE(body.IsSleeping());
  EXPECT_GT(ball.transform().Position().x, 1.0f);
  EXPECT_NEAR(ball.transform().Position().y, 0.5f, 0.05f);
  EXPECT_EQ(ground.GetComponent<ContactListener>()->calls, (std::vector<std::string>{"contact:ball"}));
}

TEST_F(PhysicsTest, LayersKeptApartNeverMeetButQueriesSeeBoth) {
  engine::PhysicsWorld::Of(world.scene()).IgnoreLayerCollision(9, engine::Layers::Enemy);
  SceneObject& ground = Box("ground", {0, -0.5f, 0}, {20, 1, 20}, 9);
  ground.AddComponent<ContactListener>();
  SceneObject& resting = Ball("resting", {5, 3, 0}, false);
  SceneObject& faller = world.Spawn("faller", [](SceneObject& o) {
    o.Layer = engine::Layers::Enemy;
    o.transform().SetPosition({0, 3, 0});
    o.AddComponent<SphereCollider>();
    o.AddComponent<Rigidbody>();
    o.AddComponent<ContactListener>();
  });
  world.Step(100);
  EXPECT_LT(faller.transform().Position().y, -5.0f) << "fell through the ground";
  EXPECT_TRUE(faller.GetComponent<ContactListener>()->calls.empty());
  EXPECT_NEAR(resting.transform().Position().y, 0.5f, 0.05f) << "other layers still rest on it";
  EXPECT_EQ(ground.GetComponent<ContactListener>()->calls, (std::vector<std::string>{"contact:resting"}));
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit, 100.0f, engine::Layers::Bit(9)));
  EXPECT_EQ(hit.collider, ground.GetComponent<BoxCollider>());
}

TEST_F(PhysicsTest, RaycastFindsTheClosestHitOnTheMaskedLayers) {
  Box("near", {0, 0, 5}, {1, 1, 1}, 8);
  Box("far", {0, 0, 10}, {1, 1, 1}, 0);
  Box("zone", {0, 0, 2}, {1, 1, 1}, engine::Layers::IgnoreRaycast, true);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider->sceneObject().Name, "near") << "\"Ignore Raycast\" is skipped by default";
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);

  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100.0f, engine::Layers::GetMask({"Default"})));
  EXPECT_EQ(hit.collider->sceneObject().Name, "far");
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 4.0f)) << "out of reach";

  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100.0f, engine::Layers::Everything));
  EXPECT_EQ(hit.collider->sceneObject().Name, "zone");
  Physics::QueriesHitTriggers = false;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100.0f, engine::Layers::Everything));
  Physics::QueriesHitTriggers = true;
  EXPECT_EQ(hit.collider->sceneObject().Name, "near");

  ASSERT_TRUE(Physics::Raycast({0, 0, 5}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider->sceneObject().Name, "far") << "a ray starting inside a box does not report it";
}

TEST_F(PhysicsTest, RaycastReportsTheChildColliderOfABody) {
  SceneObject& bike = world.Spawn("bike", [](SceneObject& o) {
    o.transform().SetPosition({3, 0, 0});
    o.AddComponent<Rigidbody>([](Rigidbody& r) { r.IsKinematic = true; });
    SceneObject& front = o.scene().CreateObject("front", &o.transform());
    front.transform().SetLocalPosition({0, 0, 1});
    front.AddComponent<BoxCollider>([](BoxCollider& b) { b.Size = {0.5f, 0.5f, 0.5f}; });
    SceneObject& back = o.scene().CreateObject("back", &o.transform());
    back.transform().SetLocalPosition({0, 0, -1});
    back.Layer = 8;
    back.AddComponent<BoxCollider>([](BoxCollider& b) { b.Size = {0.5f, 0.5f, 0.5f}; });
  });
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, -1}, {1, 0, 0}, hit));
  EXPECT_EQ(hit.collider->sceneObject().Name, "back");
  EXPECT_EQ(hit.rigidbody, bike.GetComponent<Rigidbody>());
  EXPECT_FALSE(Physics::Raycast({0, 0, -1}, {1, 0, 0}, hit, 100.0f, engine::Layers::GetMask({"Default"})))
      << "the body's other child is on Default, this one on Enemy";
  ASSERT_TRUE(Physics::Raycast({0, 0, 1}, {1, 0, 0}, hit, 100.0f, engine::Layers::GetMask({"Default"})));
  EXPECT_EQ(hit.collider->sceneObject().Name, "front");
}

TEST_F(PhysicsTest, OverlapSphereCountsTouchingAndInsideIntoAFixedBuffer) {
  Box("touching", {1.5f, 0, 0}, {1, 1, 1});   // face at x = 1: touches a unit sphere at the origin
  Box("gap", {-1.51f, 0, 0}, {1, 1, 1});      // 0.01 away
  Box("around", {0, 0, 0}, {10, 10, 10}, 8);  // the sphere lies wholly inside
  Box("enemy", {0, 1.2f, 0}, {1, 1, 1}, 8);
  std::array<Collider*, 8> buffer{};
  const int all = Physics::OverlapSphere({0, 0, 0}, 1.0f, buffer);
  std::vector<std::string> names;
  for (int i = 0; i < all; ++i) names.push_back(buffer[static_cast<size_t>(i)]->sceneObject().Name);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"around", "enemy", "touching"}));

  EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1.0f, buffer, engine::Layers::GetMask({"Enemy"})), 2);
  std::array<Collider*, 1> one{};
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1.0f, one), 1) << "never more than the buffer holds";
}

TEST_F(PhysicsTest, ForcesConstraintsAndCollisionSwitch) {
  world.scene().Build([] {});
  engine::PhysicsWorld::Of(world.scene()).SetGravity({0, 0, 0});
  SceneObject& a = Ball("a", {0, 0, 0}, false);
  SceneObject& b = Ball("b", {10, 0, 0}, false);
  Rigidbody& ra = *a.GetComponent<Rigidbody>();
  Rigidbody& rb = *b.GetComponent<Rigidbody>();
  world.Step();
  ra.AddForce({2, 0, 0}, engine::ForceMode::Impulse);  // mass 1: 2 units a second
  rb.SetConstraints(engine::FreezePositionY);
  rb.AddExplosionForce(50.0f, {10, -5, 0}, 0.0f);  // radius 0: full strength, for one step
  world.Step(50);
  EXPECT_NEAR(ra.Velocity().x, 2.0f, 1e-3f);
  EXPECT_NEAR(a.transform().Position().x, 2.0f, 0.05f);
  EXPECT_NEAR(rb.Velocity().y, 0.0f, 1e-5f) << "a frozen axis does not move";
  EXPECT_NEAR(b.transform().Position().y, 0.0f, 1e-5f);

  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({2, 10, 0}, {0, -1, 0}, hit));
  ra.SetDetectCollisions(false);
  EXPECT_FALSE(Physics::Raycast({a.transform().Position().x, 10, 0}, {0, -1, 0}, hit));
}

TEST_F(PhysicsTest, TwoFreshWorldsGiveIdenticalResults) {
  auto run = [] {
    TestWorld w(0.02f);
    std::vector<float> trace;
    w.Spawn("ground", [](SceneObject& o) {
      o.transform().SetPosition({0, -0.5f, 0});
      o.AddComponent<BoxCollider>([](BoxCollider& b) { b.Size = {20, 1, 20}; });
    });
    for (int i = 0; i < 5; ++i) {
      w.Spawn("box", [i](SceneObject& o) {
        o.transform().SetPosition({0.3f * static_cast<float>(i), 1.0f + 1.1f * static_cast<float>(i), 0});
        o.AddComponent<BoxCollider>();
        o.AddComponent<Rigidbody>();
      });
    }
    w.Step(120);
    std::vector<Rigidbody*> bodies;
    w.scene().FindAll(bodies);
    for (Rigidbody* r : bodies) {
      const Vector3 p = r->transform().Position();
      trace.insert(trace.end(), {p.x, p.y, p.z});
    }
    return trace;
  };
  EXPECT_EQ(run(), run());
}

TEST_F(PhysicsTest, ABallJointHoldsTwoBodiesTogether) {
  SceneObject& upper = Ball("upper", {0, 5, 0}, true);
  SceneObject& lower = Ball("lower", {0, 4, 0}, false);
  lower.AddComponent<engine::Joint>([&](engine::Joint& j) {
    j.Kind = engine::JointKind::Ball;
    j.ConnectedBody = upper.GetComponent<Rigidbody>();
    j.Anchor = {0, 1, 0};
  });
  lower.GetComponent<Rigidbody>()->AddForce({3, 0, 0}, engine::ForceMode::Impulse);
  world.Step(100);
  EXPECT_TRUE(lower.GetComponent<engine::Joint>()->IsConnected());
  EXPECT_NEAR(engine::Vector3::Distance(lower.transform().Position(), upper.transform().Position()), 1.0f, 0.05f);
}

TEST_F(PhysicsTest, DestroyingABodyInsideItsContactCallIsSafe) {
  class SelfDestruct : public engine::Behaviour {
   public:
    void OnContactBegin(const engine::Contact&) override { scene().Destroy(sceneObject()); }
  };
  Box("ground", {0, -0.5f, 0}, {20, 1, 20});
  SceneObject& ball = Ball("ball", {0, 1, 0}, false);
  ball.AddComponent<SelfDestruct>();
  engine::Ref<SceneObject> ref(ball);
  world.Step(60);
  EXPECT_FALSE(ref);
  EXPECT_EQ(engine::PhysicsWorld::Of(world.scene()).CollisionObjectCount(), 1u);
}

TEST_F(PhysicsTest, ABodyDestroyedInsideATriggerIsNeverLookedAtAgain) {
  // A bullet made inside a turret's zone and gone at its first contact: the next step sees the
  // pair vanish and must not touch the freed collider (a sanitizer build checks).
  SceneObject& zone = Box("zone", {0, 0, 0}, {10, 10, 10}, engine::Layers::IgnoreRaycast, true);
  zone.AddComponent<ContactListener>();
  SceneObject& bullet = Ball("bullet", {0, 0, 0}, true);
  world.Step();
  EXPECT_EQ(zone.GetComponent<ContactListener>()->calls, (std::vector<std::string>{"enter:bullet"}));
  world.scene().Destroy(bullet);
  world.Step(3);
  EXPECT_EQ(zone.GetComponent<ContactListener>()->calls, (std::vector<std::string>{"enter:bullet"}))
      << "a collider gone says nothing more";
  Ball("next", {0, 0, 0}, true);  // a new object may take the freed slot
  world.Step();
  EXPECT_EQ(zone.GetComponent<ContactListener>()->calls, (std::vector<std::string>{"enter:bullet", "enter:next"}));
}

// A collider's contacts also reach the body above it, and which body that is follows the
// hierarchy: a zone under a plain object hears alone, under an object that gains a body that
// object hears too, and once moved under another body, that one hears instead.
TEST_F(PhysicsTest, ContactsFollowTheBodyAboveAColliderAsItGainsOneAndMoves) {
  SceneObject& first = world.Spawn("first", [](SceneObject& o) { o.AddComponent<ContactListener>(); });
  SceneObject& second = world.Spawn("second", [](SceneObject& o) {
    o.AddComponent<Rigidbody>([](Rigidbody& r) { r.IsKinematic = true; });
    o.AddComponent<ContactListener>();
  });
  SceneObject& zone = world.Spawn("zone", [&](SceneObject& o) {
    o.transform().SetParent(&first.transform());
    o.AddComponent<BoxCollider>([](BoxCollider& b) {
      b.Size = {2, 2, 2};
      b.IsTrigger = true;
    });
  });
  SceneObject& ball = Ball("ball", {0, 0, -5}, true);
  // Passes the ball through the zone once, then puts it back where it started, clear of it.
  auto pass = [&] {
    for (int i = 0; i <= 20; ++i) {
      ball.transform().SetPosition({0, 0, -5.0f + 0.5f * static_cast<float>(i)});
      world.Step();
    }
    ball.transform().SetPosition({0, 0, -5});
    world.Step();
  };
  pass();
  EXPECT_TRUE(first.GetComponent<ContactListener>()->calls.empty()) << "no body above the zone yet";
  first.AddComponent<Rigidbody>([](Rigidbody& r) { r.IsKinematic = true; });
  pass();
  EXPECT_EQ(first.GetComponent<ContactListener>()->calls, (std::vector<std::string>{"enter:ball", "exit:ball"}));
  zone.transform().SetParent(&second.transform());
  zone.transform().SetPosition({0, 0, 0});
  pass();
  EXPECT_EQ(first.GetComponent<ContactListener>()->calls, (std::vector<std::string>{"enter:ball", "exit:ball"}))
      << "the old body hears no more";
  EXPECT_EQ(second.GetComponent<ContactListener>()->calls, (std::vector<std::string>{"enter:ball", "exit:ball"}));
  EXPECT_EQ(
      ball.GetComponent<ContactListener>()->calls,
      (std::vector<std::string>{"enter:zone", "exit:zone", "enter:zone", "exit:zone", "enter:zone", "exit:zone"}));
}

// A body of one collider set off its object's origin takes the shape as its own: it rests on
// the shape, the object stays where it stands above the shape, and a ray reports that collider.
TEST_F(PhysicsTest, ABodyOfOneOffsetColliderRestsOnItsShapeAndCarriesItsObject) {
  Box("ground", {0, -0.5f, 0}, {20, 1, 20});
  SceneObject& crate = world.Spawn("crate", [](SceneObject& o) {
    o.transform().SetPosition({0, 3, 0});
    o.AddComponent<BoxCollider>([](BoxCollider& b) { b.Center = {0, 1, 0}; });
    o.AddComponent<Rigidbody>();
  });
  world.Step(150);
  EXPECT_NEAR(crate.transform().Position().y, -0.5f, 0.05f) << "the box's bottom on the ground, a unit above";
  EXPECT_NEAR(crate.transform().Position().x, 0.0f, 0.01f);
  EXPECT_GT((crate.transform().Rotation() * Vector3::Up()).y, 0.999f) << "it stands as it fell";
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 5, 0}, Vector3::Down(), hit));
  EXPECT_EQ(hit.collider, crate.GetComponent<BoxCollider>());
  EXPECT_EQ(hit.rigidbody, crate.GetComponent<Rigidbody>());
  EXPECT_NEAR(hit.point.y, 1.0f, 0.05f);
}

}  // namespace
