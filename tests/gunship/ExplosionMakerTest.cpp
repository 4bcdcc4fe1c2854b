// A model of rigid parts blows apart and snaps back together when enabled again.
#include "gunship/ExplosionMaker.h"

#include <gtest/gtest.h>

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "support/TestWorld.h"

namespace {

using engine::Quaternion;
using engine::SceneObject;
using engine::Vector3;
using game::ExplosionMaker;

class ExplosionMakerTest : public ::testing::Test {
 protected:
  testing_support::TestWorld world{0.02f};
  ExplosionMaker* maker = nullptr;
  SceneObject* model = nullptr;
  engine::ParticleEffect* smoke = nullptr;

  void SetUp() override {
    model = &world.Spawn("Arch", [&](SceneObject& o) {
      o.transform().SetPosition({0, 5, 0});
      std::vector<engine::Ref<engine::Rigidbody>> parts;
      // The parts sit at x = -1, 0 and 1, turned by 0, 30 and 60 degrees. Each has its own pose,
      // so parts put back in the wrong place would be noticed.
      for (int i = 0; i < 3; ++i) {
        SceneObject& part = o.scene().CreateObject("part", &o.transform());
        part.transform().SetLocalPosition({static_cast<float>(i) - 1.0f, 0, 0});
        part.transform().SetLocalRotation(Quaternion::Euler(0, 30.0f * static_cast<float>(i), 0));
        part.AddComponent<engine::BoxCollider>([](engine::BoxCollider& b) { b.Size = {0.9f, 0.9f, 0.9f}; });
        parts.push_back(part.AddComponent<engine::Rigidbody>());
      }
      // Has no offset of its own, so the blast is centred on the model, where the middle part
      // stands.
      SceneObject& impact = o.scene().CreateObject("impact", &o.transform());
      // Not playing by itself, so smoke seen playing must have been started by Explode.
      smoke = &o.scene()
                   .CreateObject("smoke", &o.transform())
                   .AddComponent<engine::ParticleEffect>([](engine::ParticleEffect& p) { p.PlayOnEnable = false; });
      maker = &o.AddComponent<ExplosionMaker>([&](ExplosionMaker& m) {
        m.Parts = parts;
        m.PointOfImpact = impact;
        m.ExplosionStr = 500.0f;
      });
    });
  }
};

TEST_F(ExplosionMakerTest, PartsFlyApartAndReassembleExactlyWhenEnabled) {
  world.Step(10);
  // The bodies are added with default settings, so it is the maker that keeps them from falling
  // until the blast.
  EXPECT_NEAR(maker->Parts[0]->transform().Position().y, 5.0f, 1e-5f) << "held still while assembled";
  maker->Explode();
  EXPECT_TRUE(smoke->IsPlaying());
  world.Step(30);
  for (const auto& part : maker->Parts) {
    EXPECT_EQ(part->transform().Parent(), nullptr);
    // The outer parts start 1 unit from the model's centre and the middle one right at it, so a
    // distance above 1.5 means that each of them has really moved.
    EXPECT_GT(Vector3::Distance(part->transform().Position(), {0, 5, 0}), 1.5f);
  }
  // The parts no longer belong to the model, so switching it off and on does not reach them
  // through the hierarchy. The maker has to fetch them back when it is enabled.
  model->SetActive(false);
  model->SetActive(true);
  for (size_t i = 0; i < maker->Parts.size(); ++i) {
    engine::Transform& t = maker->Parts[i]->transform();
    EXPECT_EQ(t.Parent(), &model->transform());
    EXPECT_EQ(t.LocalPosition(), Vector3(static_cast<float>(i) - 1.0f, 0, 0));
    // The pose must match what was set before the blast; the expected rotation is normalized to
    // compare like with like.
    EXPECT_EQ(t.LocalRotation(), Quaternion::Euler(0, 30.0f * static_cast<float>(i), 0).Normalized());
    EXPECT_TRUE(maker->Parts[i]->IsKinematic);
  }
  // A few more steps show that the parts are held again and do not drift after being put back.
  world.Step(10);
  EXPECT_NEAR(maker->Parts[2]->transform().Position().x, 1.0f, 1e-5f);
}

TEST_F(ExplosionMakerTest, NoStrengthReleasesThePartsWithoutAPush) {
  maker->ExplosionStr = 0.0f;
  maker->Explode();
  world.Step();
  for (const auto& part : maker->Parts) {
    EXPECT_FALSE(part->IsKinematic);
    // Only x and z are checked, since a released part picks up downward speed from gravity within
    // the step.
    EXPECT_NEAR(part->Velocity().x, 0.0f, 1e-4f);
    EXPECT_NEAR(part->Velocity().z, 0.0f, 1e-4f);
  }
  EXPECT_TRUE(smoke->IsPlaying());
}

}  // namespace
