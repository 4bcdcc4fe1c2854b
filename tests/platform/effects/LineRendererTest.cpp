// Lines: points set one by one or all at once, and bad indices that change nothing.
#include "platform/effects/LineRenderer.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/base/Log.h"
#include "support/TestWorld.h"

namespace {

using engine::LineRenderer;
using engine::LogLevel;
using engine::Vector3;

TEST(LineRendererTest, PointsAreSetByIndexOrAllAtOnceAndBadIndicesChangeNothing) {
  testing_support::TestWorld world;
  LineRenderer* line = nullptr;
  // The setup callback is the way to get at the component; the pointer is good only while the
  // world lives.
  world.Spawn("line", [&](engine::SceneObject& o) { line = &o.AddComponent<LineRenderer>(); });
  EXPECT_EQ(line->PositionCount(), 0);

  const std::vector<Vector3> points{{1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
  line->SetPositions(points);
  EXPECT_EQ(line->PositionCount(), 3);
  line->SetPosition(1, {0, 5, 0});
  EXPECT_EQ(line->GetPosition(1), (Vector3{0, 5, 0}));

  // Capturing starts here so that the counts cover only the bad calls: two writes and one read
  // make the three errors.
  engine::LogCapture log;
  line->SetPosition(3, {9, 9, 9});
  line->SetPosition(-1, {9, 9, 9});
  EXPECT_EQ(line->GetPosition(7), Vector3::Zero());
  EXPECT_EQ(log.Count(LogLevel::Error), 3u);
  EXPECT_EQ(line->PositionCount(), 3);
  EXPECT_EQ(line->GetPosition(2), (Vector3{3, 0, 0}));

  // A negative count is treated as 0 with a warning, which empties the line.
  line->SetPositionCount(-2);
  EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
  EXPECT_EQ(line->PositionCount(), 0);
  line->SetPositionCount(2);
  // Point 1 was (0, 5, 0) before the line was emptied, so this also shows that old points do not
  // come back when it grows.
  EXPECT_EQ(line->GetPosition(1), Vector3::Zero()) << "new points start at the origin";
}

TEST(LineRendererTest, ALineInItsObjectsSpaceIsReadInWorldSpaceForDrawing) {
  testing_support::TestWorld world;
  LineRenderer* line = nullptr;
  world.Spawn("line", [&](engine::SceneObject& o) {
    line = &o.AddComponent<LineRenderer>([](LineRenderer& l) { l.UseWorldSpace = false; });
  });
  line->transform().SetPosition({10, 0, 0});
  line->SetPositionCount(1);
  line->SetPosition(0, {0, 1, 0});
  // The stored point (0, 1, 0) is offset by the object's position (10, 0, 0) on reading. Switching
  // UseWorldSpace does not convert it, so the same point then reads back unchanged.
  EXPECT_EQ(line->WorldPosition(0), (Vector3{10, 1, 0}));
  line->UseWorldSpace = true;
  EXPECT_EQ(line->WorldPosition(0), (Vector3{0, 1, 0}));
}

}  // namespace
