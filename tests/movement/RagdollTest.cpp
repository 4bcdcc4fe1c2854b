// The death ragdoll: a hidden copy under the biker, thrown from the pelvis, put away later and
// reused by the next life.
#include "movement/Ragdoll.h"

#include <gtest/gtest.h>

#include <vector>

#include "gunship/Copter.h"
#include "movement/PathFollower.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "support/TestWorld.h"

namespace {

using engine::SceneObject;
using engine::Vector3;
using game::Ragdoll;
using testing_support::TestWorld;

// The recipe for one copy: a root raised by 1 and a pelvis, found by its tag, that carries the
// body. Gravity is off so that the velocity read after a step is the throw alone.
engine::Template RiderTemplate() {
  return {"Rider", [](SceneObject& root) {
            root.transform().SetLocalPosition({0, 1, 0});
            SceneObject& pelvis = root.scene().CreateObject("Pelvis", &root.transform());
            pelvis.Tag = "Pelvis";
            pelvis.AddComponent<engine::SphereCollider>([](engine::SphereCollider& s) { s.Radius = 0.2f; });
            pelvis.AddComponent<engine::Rigidbody>([](engine::Rigidbody& r) { r.UseGravity = false; });
          }};
}

// The biker stands away from the origin, so mixing up local and world positions would show in the
// results.
class RagdollTest : public ::testing::Test {
 protected:
  TestWorld world{0.02f};
  Ragdoll* ragdoll = nullptr;
  SceneObject* camera = nullptr;

  void SetUp() override {
    // Static, and one test sets it to 10, which would shift the aim in the tests after it.
    game::PathFollower::PlayerSpeed = 0.0f;
    camera = &world.Spawn("Camera", [](SceneObject& o) {
      o.Tag = "MainCamera";
      o.transform().SetLocalPosition({0, 10, -10});
      o.AddComponent<engine::Camera>();
    });
    // A static pointer to a camera of this test's world, so it has to be set again for each test.
    game::Copter::CopterCamera = camera->GetComponent<engine::Camera>();
    world.Spawn("Biker", [&](SceneObject& o) {
      o.transform().SetPosition({5, 0, 20});
      ragdoll = &o.AddComponent<Ragdoll>([](Ragdoll& r) {
        r._ragdollTemplate = RiderTemplate();
        // 100 makes every throw aim at the camera, so the direction can be predicted. The test of
        // random throws lowers it to 0.
        r._cameraForceChance = 100.0f;
        r._forcePower = 4.0f;
      });
    });
  }
};

TEST_F(RagdollTest, APreparedCopyRidesHiddenThenFliesTowardsTheCamera) {
  ragdoll->Create();
  ASSERT_NE(ragdoll->Copy(), nullptr);
  EXPECT_FALSE(ragdoll->Copy()->ActiveSelf());
  EXPECT_EQ(ragdoll->Copy()->transform().Parent(), &ragdoll->transform());
  ASSERT_NE(ragdoll->Pelvis(), nullptr) << "found although the copy is inactive";

  // Moved between Create and Activate, so a copy that kept the place where it was made would be
  // left at x 5.
  ragdoll->transform().SetPosition({6, 0, 21});  // the copy follows the biker while hidden
  ragdoll->Activate();
  EXPECT_EQ(ragdoll->Copy()->transform().Parent(), nullptr);
  EXPECT_NEAR(ragdoll->Copy()->transform().Position().x, 6.0f, 1e-4f);
  world.Step();
  // With PlayerSpeed 0 the aim is the camera's local offset taken in the biker's space.
  const Vector3 aim = Vector3(6, 0, 21) + Vector3(0, 10, -10);
  // The biker's position cancels out and leaves (0, 10, -10). Scaled to a length of 4 that is
  // about (0, 2.83, -2.83).
  const Vector3 expected = (aim - Vector3(6, 0, 21)).Normalized() * 4.0f;
  const Vector3 v = ragdoll->Pelvis()->Velocity();
  EXPECT_NEAR(v.x, expected.x, 1e-3f);
  EXPECT_NEAR(v.y, expected.y, 1e-3f);
  EXPECT_NEAR(v.z, expected.z, 1e-3f);
}

TEST_F(RagdollTest, PlayerSpeedLowersTheAimAndAZeroChanceThrowsAtRandom) {
  game::PathFollower::PlayerSpeed = 10.0f;  // aim (0, 0, -10) from the biker: straight back
  ragdoll->Create();
  ragdoll->Activate();
  world.Step();
  Vector3 v = ragdoll->Pelvis()->Velocity();
  EXPECT_NEAR(v.y, 0.0f, 1e-3f);
  EXPECT_NEAR(v.z, -4.0f, 1e-3f);

  // The direction is now random, so just the length of the velocity can be checked.
  ragdoll->_cameraForceChance = 0.0f;  // only an exact 0 of 100 would aim at the camera
  ragdoll->Create();
  ragdoll->Activate();
  world.Step();
  v = ragdoll->Pelvis()->Velocity();
  EXPECT_NEAR(v.Magnitude(), 4.0f, 1e-3f);
}

TEST_F(RagdollTest, DeletePutsTheThrownCopyAwayAfterTheDelayAndTheNextLifeReusesIt) {
  ragdoll->Create();
  // This reference turns false once the object is destroyed, which lets the test tell a copy put
  // away from one that is gone.
  engine::Ref<SceneObject> copy(ragdoll->Copy());
  const size_t made = ragdoll->CopyCount();
  ragdoll->Create();  // never thrown: the same copy still waits
  EXPECT_EQ(ragdoll->Copy(), copy.Get());
  ragdoll->Activate();
  world.Step(50);  // 1 s of flight
  ragdoll->Delete();
  // The five seconds count from Delete, not from the throw one second earlier. 249 steps reach
  // 4.98 s, and two more pass the limit at 5.02 s.
  world.Step(249);  // 4.98 s
  ASSERT_TRUE(copy);
  EXPECT_TRUE(copy->ActiveSelf()) << "still flying";
  world.Step(2);
  ASSERT_TRUE(copy) << "put away, not destroyed";
  EXPECT_FALSE(copy->ActiveSelf());
  EXPECT_EQ(copy->transform().Parent(), &ragdoll->transform());

  // The next life gets it back in the template's pose, and it flies as a new one would.
  ragdoll->Create();
  EXPECT_EQ(ragdoll->Copy(), copy.Get());
  EXPECT_EQ(ragdoll->CopyCount(), made);
  // The flight moved both root and pelvis. Reuse has to restore each to the template's pose, or
  // the next body would start out displaced.
  EXPECT_EQ(copy->transform().LocalPosition(), Vector3(0, 1, 0));
  EXPECT_EQ(ragdoll->Pelvis()->transform().LocalPosition(), Vector3::Zero());
  ragdoll->transform().SetPosition({6, 0, 21});
  ragdoll->Activate();
  EXPECT_NEAR(ragdoll->Pelvis()->transform().Position().x, 6.0f, 1e-4f);
  world.Step();
  // The same aim as for a first throw, so no velocity left from the earlier flight may remain.
  const Vector3 expected = Vector3(0, 10, -10).Normalized() * 4.0f;
  const Vector3 v = ragdoll->Pelvis()->Velocity();
  EXPECT_NEAR(v.x, expected.x, 1e-3f);
  EXPECT_NEAR(v.y, expected.y, 1e-3f);
  EXPECT_NEAR(v.z, expected.z, 1e-3f);
}

TEST_F(RagdollTest, ALifeWhileEveryCopyStillFliesGetsANewOneAndLaterLivesReuseThem) {
  ragdoll->Create();
  const size_t made = ragdoll->CopyCount();
  ASSERT_GE(made, 2u) << "one to fly while the next life's waits";
  std::vector<engine::Ref<SceneObject>> thrown;
  // Each pass throws the waiting copy and asks for the next. With two copies made, the first pass
  // gets the second one, and the last pass finds both flying and has to build a third.
  for (size_t life = 0; life < made; ++life) {
    thrown.emplace_back(ragdoll->Copy());
    ragdoll->Activate();
    ragdoll->Delete();
    ragdoll->Create();
    for (const auto& t : thrown) EXPECT_NE(ragdoll->Copy(), t.Get()) << "life " << life;
  }
  EXPECT_EQ(ragdoll->CopyCount(), made + 1) << "every copy was flying";
  for (const auto& t : thrown) EXPECT_TRUE(t->ActiveSelf());

  // 5.02 s, enough for every thrown copy to return. The extra one was never thrown and is still
  // waiting, so it is the one that flies next.
  world.Step(251);  // all put away
  ragdoll->Activate();
  ragdoll->Delete();
  ragdoll->Create();
  // The copy thrown first is handed out again, and the count does not grow.
  EXPECT_EQ(ragdoll->Copy(), thrown.front().Get());
  EXPECT_EQ(ragdoll->CopyCount(), made + 1);
}

TEST_F(RagdollTest, AThrownCopyWhoseBikerIsGoneIsDestroyedAfterTheDelay) {
  ragdoll->Create();
  engine::Ref<SceneObject> copy(ragdoll->Copy());
  ragdoll->Activate();
  ragdoll->Delete();
  // The flying copy was detached when it was activated, so it outlives its biker. When the delay
  // ends there is no owner to go back to, and it is destroyed instead of kept.
  world.scene().Destroy(ragdoll->sceneObject());
  world.Step(249);
  EXPECT_TRUE(copy) << "still flying after its biker went";
  world.Step(2);
  EXPECT_FALSE(copy);
}

TEST_F(RagdollTest, MissingPiecesDoNothing) {
  // Both calls come before any Create, so there is neither a copy nor a pelvis to work on.
  ragdoll->Activate();  // no copy yet
  ragdoll->Throw();
  // An empty recipe still yields a copy, but one without a tagged pelvis, so there is nothing to
  // push and Pelvis() stays null.
  ragdoll->_ragdollTemplate = {"Empty", [](SceneObject&) {}};
  ragdoll->Create();
  ragdoll->Activate();  // no pelvis: it simply falls
  EXPECT_EQ(ragdoll->Pelvis(), nullptr);
  world.Step();
}

}  // namespace
