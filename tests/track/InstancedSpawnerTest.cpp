// Roadside scenery: how the copies are laid out in segments, which segments a tick draws, and
// that a tick allocates nothing.
#include "track/InstancedSpawner.h"

#include <gtest/gtest.h>

#include "platform/render/InstancedDraws.h"
#include "support/AllocationCounter.h"
#include "support/TestRoad.h"
#include "support/TestWorld.h"

namespace {

using game::InstancedSpawner;

// Builds a looped road with a resting mover and a scenery spawner, then checks where the copies
// stand and which segments get drawn. The spawner's matrix lists are the reference: the draw calls
// of a frame are matched back to them to learn which segments were drawn. The draw queue is static
// and shared by the tests in this program, so it is cleared before use. A test calls Make first,
// since the road, mover and spawner pointers are null until then.
class InstancedSpawnerTest : public ::testing::Test {
 protected:
  testing_support::TestWorld world;
  engine::RoadPath* road = nullptr;
  game::PathFollower* mover = nullptr;
  InstancedSpawner* spawner = nullptr;

  void Make(int minCopies, int maxCopies, float length = 1000.0f) {
    // Draw calls left by an earlier test would otherwise be counted as this spawner's.
    engine::InstancedDraws::Clear();
    road = &testing_support::MakeLoopRoad(world.scene(), length);
    // The mover has to exist before the scenery, whose PlayerPath is set from it. Its speed of
    // zero means it moves only when a test writes DistanceTravelled.
    world.Spawn("Mover", [&](engine::SceneObject& o) {
      mover = &o.AddComponent<game::PathFollower>([&](game::PathFollower& f) {
        f.Path = road;
        f.MovementSpeed = 0.0f;
      });
    });
    world.Spawn("Scenery", [&](engine::SceneObject& o) {
      spawner = &o.AddComponent<InstancedSpawner>([&](InstancedSpawner& s) {
        s.OrigMesh = std::make_shared<const engine::Mesh>(engine::Mesh::Box(engine::Vector3::One()));
        s.OrigMaterial = std::make_shared<engine::Material>();
        s.PlayerPath = mover;
        s.MinObjectsPerSegment = minCopies;
        s.MaxObjectsPerSegment = maxCopies;
        s.ScaleRange = {0.5f, 2.0f};
        s.SpawnAreaFromCenter = {10.0f, 30.0f};
      });
    });
    world.Step();
  }
  // The segment of each list drawn this frame, found by its first matrix.
  std::vector<int> Drawn() const {
    // A call carries no segment number, so it is matched by its first matrix. That works because
    // segments start at different places on the road. Empty lists are skipped before front() is
    // read, and the result keeps the order of the calls.
    std::vector<int> out;
    for (const auto& call : engine::InstancedDraws::ThisFrame()) {
      const auto matrices = engine::InstancedDraws::Matrices(call);
      const auto& lists = spawner->InstanceMatrices();
      for (size_t i = 0; i < lists.size(); ++i) {
        if (!lists[i].empty() && !matrices.empty() && lists[i].front() == matrices.front())
          out.push_back(static_cast<int>(i));
      }
    }
    return out;
  }
};

TEST_F(InstancedSpawnerTest, EqualBoundsGiveEverySegmentThatManyCopiesInTwoRowsOfEvenSpacing) {
  Make(200, 200);
  // The road is cut into 100 segments whatever the copy count, so 1000 units give segments of 10,
  // starting at 0, 10, 20 and so on.
  ASSERT_EQ(spawner->InstanceMatrices().size(), 100u);
  ASSERT_NEAR(road->Length(), 1000.0f, 0.01f);
  for (size_t i = 0; i < 100; ++i) {
    EXPECT_NEAR(spawner->SegmentStarts()[i], 10.0f * static_cast<float>(i), 1e-3f);
    EXPECT_EQ(spawner->InstanceMatrices()[i].size(), 200u);
  }
  // Segment 3: the first 100 copies on the right, the next 100 on the left, 0.1 apart.
  const auto& list = spawner->InstanceMatrices()[3];
  for (int j = 0; j < 200; ++j) {
    const engine::Matrix4x4& m = list[static_cast<size_t>(j)];
    // The index restarts at the second row: copies 37 and 137 both belong at 30 + 3.7 = 33.7, on
    // opposite sides of the road.
    const float d = 30.0f + 0.1f * static_cast<float>(j % 100);
    // The fourth column of the matrix holds the translation, which is where the copy stands.
    const engine::Vector3 at{m(0, 3), m(1, 3), m(2, 3)};
    const engine::Vector3 offset = at - road->PointAtDistance(d);
    // The projection on the road's normal is signed, positive on the right. If its size equals the
    // full length of the offset, nothing is left over along the road or upwards.
    const float side = engine::Vector3::Dot(offset, road->NormalAtDistance(d));
    EXPECT_NEAR(offset.Magnitude(), std::fabs(side), 1e-2f) << "straight out sideways, copy " << j;
    EXPECT_GE(std::fabs(side), 10.0f - 1e-3f);
    EXPECT_LE(std::fabs(side), 30.0f + 1e-3f);
    EXPECT_EQ(side > 0.0f, j < 100) << "copy " << j;
    // The length of the first column is the scale along x, and a rotation does not change it.
    const float scale = engine::Vector3{m(0, 0), m(1, 0), m(2, 0)}.Magnitude();
    EXPECT_GE(scale, 0.5f - 1e-4f);
    EXPECT_LE(scale, 2.0f + 1e-4f);
  }
}

TEST_F(InstancedSpawnerTest, TheWindowIsTheSegmentAheadOfTheMoverAndTheNextTwo) {
  Make(20, 40);
  // With different bounds the upper one is exclusive, so 20 and 40 give 20 to 39 copies. Equal
  // bounds, as in the test above, give exactly that number.
  for (const auto& list : spawner->InstanceMatrices()) {
    EXPECT_GE(list.size(), 20u);
    EXPECT_LT(list.size(), 40u);
  }
  struct Case {
    float x;
    std::array<int32_t, 3> expected;
  };
  // The window begins at the last segment whose start lies strictly before x. For 15 that is
  // segment 1, which starts at 10; for 10 itself it is still segment 0. At 0 or below no start
  // qualifies, so it wraps to 99 and runs on through 0 and 1.
  for (const Case& c : {Case{15.0f, {1, 2, 3}}, Case{10.0f, {0, 1, 2}}, Case{0.0f, {99, 0, 1}},
                        Case{995.0f, {99, 0, 1}}, Case{-5.0f, {99, 0, 1}}}) {
    EXPECT_EQ(spawner->SegmentsFor(c.x), c.expected) << "x = " << c.x;
  }
  // Through the tick: the mover at 0 with the default offset of 15, then past the last start.
  world.Step();
  EXPECT_EQ(Drawn(), (std::vector<int>{1, 2, 3}));
  // 2980 is two full laps of 1000 plus 980, and the offset of 15 brings it to 995, past the start
  // of segment 99 at 990.
  mover->DistanceTravelled = 2000.0f + 980.0f;  // folded: 995
  world.Step();
  EXPECT_EQ(Drawn(), (std::vector<int>{99, 0, 1}));
  spawner->SetEnabled(false);
  world.Step();
  EXPECT_TRUE(engine::InstancedDraws::ThisFrame().empty()) << "drawn only while it ticks";
}

TEST_F(InstancedSpawnerTest, ATickAllocatesNothing) {
  Make(75, 256);
  // Tick is called directly, without a world step, so allocations made by the rest of the frame
  // stay out of the count.
  spawner->Tick();  // the queue's storage grows once
  engine::InstancedDraws::Clear();
  const uint64_t before = bench_support::AllocationCount();
  for (int i = 0; i < 100; ++i) {
    // Over the loop the mover covers 700 units, so the window slides from segment 2 (7 + 15 = 22)
    // to segment 71 (700 + 15 = 715) and draws lists of differing sizes.
    mover->DistanceTravelled += 7.0f;
    spawner->Tick();
    // No frame passes here to empty the queue, so without this the calls of 100 ticks would pile
    // up and make it grow.
    engine::InstancedDraws::Clear();
  }
  EXPECT_EQ(bench_support::AllocationCount() - before, 0u);
}

TEST(InstancedDrawsTest, ListsLastOneFrameAndTooManyCopiesAreRefused) {
  testing_support::TestWorld world;
  engine::InstancedDraws::Clear();
  auto mesh = std::make_shared<const engine::Mesh>(engine::Mesh::Box(engine::Vector3::One()));
  auto material = std::make_shared<engine::Material>();
  std::vector<engine::Matrix4x4> copies(3, engine::Matrix4x4::Identity());
  EXPECT_TRUE(engine::InstancedDraws::DrawMeshInstanced(mesh, material, copies, false));
  copies[0] = engine::Matrix4x4::Translate({1, 2, 3});  // the call kept its own copy
  ASSERT_EQ(engine::InstancedDraws::ThisFrame().size(), 1u);
  const auto call = engine::InstancedDraws::ThisFrame()[0];
  EXPECT_FALSE(call.CastShadows);
  EXPECT_EQ(engine::InstancedDraws::Matrices(call)[0], engine::Matrix4x4::Identity());
  world.Step();
  EXPECT_TRUE(engine::InstancedDraws::ThisFrame().empty());

  // One copy more than the limit: the call is refused as a whole and not cut down to fit.
  std::vector<engine::Matrix4x4> tooMany(engine::InstancedDraws::kMaxInstancesPerCall + 1);
  EXPECT_FALSE(engine::InstancedDraws::DrawMeshInstanced(mesh, material, tooMany));
  EXPECT_FALSE(engine::InstancedDraws::DrawMeshInstanced(nullptr, material, copies));
  // The queue was already empty after the step, so this shows that neither refused call left
  // anything behind.
  EXPECT_TRUE(engine::InstancedDraws::ThisFrame().empty());
}

}  // namespace
