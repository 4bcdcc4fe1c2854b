// The line drawer's straight line, end point first, and clearing it.
#include "gunship/LineDrawer.h"

#include <gtest/gtest.h>

#include "platform/base/Log.h"
#include "support/CheckReports.h"
#include "support/TestWorld.h"

namespace {

using engine::LineRenderer;
using engine::Vector3;
using game::LineDrawer;

// Checks a line drawer against the line renderer on the same object, first with that renderer
// present, where the points can be read back from it, and then without one, where the calls have
// nothing to draw on.
TEST(LineDrawerTest, DrawsFromTheEndToTheStartAndClearsToNothing) {
  testing_support::TestWorld world;
  LineRenderer* line = nullptr;
  LineDrawer* drawer = nullptr;
  world.Spawn("aim line", [&](engine::SceneObject& o) {
    line = &o.AddComponent<LineRenderer>();
    drawer = &o.AddComponent<LineDrawer>();
  });
  drawer->DrawStraightLine({1, 2, 3}, {4, 5, 6});
  // An assert, because the two reads below need both points to exist.
  ASSERT_EQ(line->PositionCount(), 2);
  EXPECT_EQ(line->GetPosition(0), (Vector3{4, 5, 6}));
  EXPECT_EQ(line->GetPosition(1), (Vector3{1, 2, 3}));
  drawer->Clear();
  EXPECT_EQ(line->PositionCount(), 0);
}

TEST(LineDrawerTest, WithoutALineRendererItIsCheckedAtLoadAndDrawsNothing) {
  testing_support::TestWorld world;
  engine::LogCapture log;
  LineDrawer* drawer = nullptr;
  world.Spawn("bare", [&](engine::SceneObject& o) { drawer = &o.AddComponent<LineDrawer>(); });
  // The missing renderer shows up as a check report on the object, while the log stays empty.
  EXPECT_EQ(testing_support::CheckReports(drawer->sceneObject()),
            std::vector<std::string>{"LineDrawer.LineRenderer is not on its object"});
  EXPECT_TRUE(log.Entries().empty());
  drawer->DrawStraightLine({0, 0, 0}, {1, 1, 1});
  drawer->Clear();
}

}  // namespace
