// Trails record points only while emitting and drop them as they age.
#include "platform/effects/TrailRenderer.h"

#include <gtest/gtest.h>

#include "platform/base/Time.h"
#include "support/TestWorld.h"

namespace {

using engine::TrailRenderer;
using engine::Vector3;
using testing_support::TestWorld;

class TrailRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.Spawn("tracer", [&](engine::SceneObject& o) {
      trail = &o.AddComponent<TrailRenderer>([](TrailRenderer& t) {
        t.Emitting = false;
        t.Time = 0.5f;
        t.MinVertexDistance = 0.1f;
      });
    });
  }
  // Moves `step` along x before each frame.
  void Fly(int frames, float step = 0.2f) {
    for (int i = 0; i < frames; ++i) {
      trail->transform().Translate({step, 0.0f, 0.0f});
      world.Step();
    }
  }

  TestWorld world;
  TrailRenderer* trail = nullptr;
};

TEST_F(TrailRendererTest, PointsAreRecordedOnlyWhileEmittingAndOncePerMinimumDistance) {
  Fly(10);
  EXPECT_EQ(trail->PointCount(), 0);
  trail->Emitting = true;
  Fly(10);
  ASSERT_EQ(trail->PointCount(), 10);
  EXPECT_NEAR(trail->Points().back().position.x, trail->transform().Position().x, 1e-5f) << "newest last";
  EXPECT_LT(trail->Points().front().position.x, trail->Points().back().position.x);

  trail->Clear();
  Fly(10, 0.06f);  // a point every second frame
  EXPECT_EQ(trail->PointCount(), 5);
  Fly(5, 0.0f);
  EXPECT_EQ(trail->PointCount(), 5) << "standing still adds nothing";
}

TEST_F(TrailRendererTest, AnObjectSentBackInStartsAFreshTrail) {
  trail->Emitting = true;
  Fly(10);
  ASSERT_GT(trail->PointCount(), 0);
  trail->sceneObject().SetActive(false);
  trail->transform().SetPosition({500.0f, 0.0f, 0.0f});  // reused far away, as a pool does
  trail->sceneObject().SetActive(true);
  Fly(1);
  ASSERT_EQ(trail->PointCount(), 1);
  EXPECT_GT(trail->Points().front().position.x, 499.0f) << "no ribbon back to where it was";
}

TEST_F(TrailRendererTest, PointsAgeOutOldestFirstOnGameTime) {
  trail->Time = 0.51f;  // keeps ages off the frame grid
  trail->Emitting = true;
  Fly(10);  // a point in each of frames 1 to 10
  trail->Emitting = false;
  Fly(25);  // frame 35: points from frames 5 to 10 are at most 30 frames old
  const int left = trail->PointCount();
  EXPECT_EQ(left, 6);
  for (size_t i = 1; i < trail->Points().size(); ++i) {
    EXPECT_GE(trail->Points()[i - 1].age, trail->Points()[i].age);
  }
  engine::Time::SetTimeScale(0.0f);
  Fly(60);
  EXPECT_EQ(trail->PointCount(), left) << "paused: nothing ages";
  engine::Time::SetTimeScale(1.0f);
  Fly(20);
  EXPECT_EQ(trail->PointCount(), 0);
}

TEST_F(TrailRendererTest, WidthAndColourRunFromStartAtTheObjectToEndAtTheOldest) {
  trail->StartWidth = 2.0f;
  trail->EndWidth = 0.0f;
  trail->StartColor = engine::Color::White;
  trail->EndColor = engine::Color::Clear;
  EXPECT_FLOAT_EQ(trail->WidthAt(0.0f), 2.0f);
  EXPECT_FLOAT_EQ(trail->WidthAt(0.25f), 1.0f);
  EXPECT_FLOAT_EQ(trail->WidthAt(5.0f), 0.0f);
  EXPECT_FLOAT_EQ(trail->ColorAt(0.25f).a, 0.5f);
}

}  // namespace
