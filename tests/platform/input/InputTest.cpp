// Finger presses, moves and releases become each frame's touch list with the right phases.
#include "platform/input/Input.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/TestWorld.h"

namespace {

using engine::Input;
using engine::TouchPhase;
using engine::Vector2;

// Returns the phases in the order of the touch list, so one comparison checks the number of
// touches, their order and their phases together.
std::vector<TouchPhase> Phases() {
  std::vector<TouchPhase> out;
  for (const auto& t : Input::Touches()) out.push_back(t.phase);
  return out;
}

// Finger calls made between steps show up in the touch list only after the next Step, so each
// expectation follows one. An ended touch stays listed for a single frame.
TEST(InputTest, AHeldFingerBeginsMovesStaysAndEnds) {
  testing_support::TestWorld world;
  Input::PressFinger(0, {10, 20});
  world.Step();
  EXPECT_EQ(Phases(), (std::vector{TouchPhase::Began}));
  world.Step();
  EXPECT_EQ(Phases(), (std::vector{TouchPhase::Stationary}));
  Input::MoveFinger(0, {15, 20});
  world.Step();
  ASSERT_EQ(Phases(), (std::vector{TouchPhase::Moved}));
  // The movement since the previous frame: 15 - 10 = 5 along x.
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{5, 0}));
  EXPECT_EQ(Input::GetTouch(0).position, (Vector2{15, 20}));
  Input::ReleaseFinger(0);
  world.Step();
  EXPECT_EQ(Phases(), (std::vector{TouchPhase::Ended}));
  world.Step();
  EXPECT_TRUE(Phases().empty());
}

TEST(InputTest, ATapInsideOneFrameStillBeginsThenEnds) {
  testing_support::TestWorld world;
  Input::PressFinger(3, {1, 1});
  // Press and release arrive before the same Step. The release waits a frame, so game code polling
  // once a frame cannot miss the tap.
  Input::ReleaseFinger(3);
  world.Step();
  EXPECT_EQ(Phases(), (std::vector{TouchPhase::Began}));
  world.Step();
  EXPECT_EQ(Phases(), (std::vector{TouchPhase::Ended}));

  // Up and down again between two frames: the old touch ends, a new one begins.
  Input::PressFinger(3, {1, 1});
  world.Step();
  Input::ReleaseFinger(3);
  Input::PressFinger(3, {2, 2});
  world.Step();
  EXPECT_EQ(Phases(), (std::vector{TouchPhase::Ended}));
  world.Step();
  EXPECT_EQ(Phases(), (std::vector{TouchPhase::Began}));
}

TEST(InputTest, MultiTouchSwitchAndCancel) {
  testing_support::TestWorld world;
  Input::PressFinger(0, {0, 0});
  Input::PressFinger(1, {5, 5});
  world.Step();
  EXPECT_EQ(Input::TouchCount(), 2);
  // Switching off hides the second finger without forgetting it: once the switch is back on,
  // cancelling finger 1 still reports Canceled.
  Input::SetMultiTouchEnabled(false);
  world.Step();
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  Input::SetMultiTouchEnabled(true);
  Input::CancelFinger(1);
  world.Step();
  EXPECT_EQ(Phases(), (std::vector{TouchPhase::Stationary, TouchPhase::Canceled}));
}

}  // namespace
