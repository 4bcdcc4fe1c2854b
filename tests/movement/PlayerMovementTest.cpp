// The touch mover: drags push a clamped target, the object eases to it, and the control actions
// go out on the hub.
#include "movement/PlayerMovement.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/GameEvents.h"
#include "platform/input/Input.h"
#include "platform/base/Time.h"
#include "support/TestWorld.h"

namespace {

using engine::Input;
using game::GameEvents;
using game::GameStateAction;
using game::PlayerControlAction;
using game::PlayerMovement;
using testing_support::TestWorld;

// Records the control actions in the order they were sent. Like any handler bound to an object's
// address, it has to be removed before that object goes.
struct ActionLog {
  std::vector<PlayerControlAction> actions;
  ActionLog() { GameEvents::Instance().OnControlAction.Add(engine::Handler::Of<&ActionLog::Hear>(this)); }
  ~ActionLog() { GameEvents::Instance().OnControlAction.Remove(engine::Handler::Of<&ActionLog::Hear>(this)); }
  void Hear(PlayerControlAction a) { actions.push_back(a); }
};

constexpr auto Started = PlayerControlAction::StartedMoving;
constexpr auto Stopped = PlayerControlAction::StoppedMoving;

// Frames last 0.02 s here, so with Speed 0.75 each pixel dragged moves the target by 0.02 x 0.75 =
// 0.015 units.
class PlayerMovementTest : public ::testing::Test {
 protected:
  TestWorld world{0.02f};
  ActionLog log;
  PlayerMovement* mover = nullptr;
  engine::SceneObject* object = nullptr;

  void SetUp() override {
    object = &world.Spawn("Lane", [&](engine::SceneObject& o) {
      // Off centre in both x and z, so the test of creation can see both being cleared while the
      // height of 0.4 stays.
      o.transform().SetLocalPosition({2.0f, 0.4f, 1.0f});
      mover = &o.AddComponent<PlayerMovement>([](PlayerMovement& m) {
        m.Speed = 0.75f;
        // Used as the limit on either side: the target is held between -6 and 6, not between -3
        // and 3.
        m.MapWidth = 6.0f;
        m.LagSpeed = 10.0f;
      });
    });
  }
  float X() const { return object->transform().LocalPosition().x; }
};

TEST_F(PlayerMovementTest, CreationAndStartPutTheObjectOnTheCentreLineAndKeepItsHeight) {
  EXPECT_EQ(object->transform().LocalPosition(), engine::Vector3(0.0f, 0.4f, 0.0f));
  // The press gets a frame of its own, so the move in the next one has a recorded position to be
  // measured from. 200 px then give a target of 3.
  Input::PressFinger(1, {100, 500});
  world.Step();
  Input::MoveFinger(1, {300, 500});
  world.Step();
  ASSERT_NE(mover->TargetPositionX(), 0.0f);
  // No step follows, so the start itself resets both target and object, without easing.
  GameEvents::GameStateChange(GameStateAction::GameStart);
  EXPECT_EQ(mover->TargetPositionX(), 0.0f);
  EXPECT_EQ(X(), 0.0f);
  EXPECT_TRUE(mover->IsEnabled());
}

TEST_F(PlayerMovementTest, ADragPastTheEdgeHoldsTheTargetThereAndTheObjectEasesToIt) {
  Input::PressFinger(1, {100, 500});
  world.Step();
  // 2000 px x 0.02 s x 0.75 = 30, far past the edge.
  Input::MoveFinger(1, {2100, 500});
  world.Step();
  EXPECT_EQ(mover->TargetPositionX(), 6.0f);
  const float eased = X();
  EXPECT_NEAR(eased, 6.0f * 0.2f, 1e-5f);  // one tick of 0.02 s x 10
  // Each tick leaves 0.8 of the gap. After 61 of them about 0.00001 of the original 6 remains,
  // well inside the tolerance.
  world.Step(60);
  EXPECT_NEAR(X(), 6.0f, 1e-3f);
  EXPECT_EQ(object->transform().LocalPosition().y, 0.4f);
  // From 2100 to -5000 is -7100 px, or -106.5 units, which the clamp cuts to -6.
  Input::MoveFinger(1, {-5000, 500});
  world.Step();
  EXPECT_EQ(mover->TargetPositionX(), -6.0f);
}

TEST_F(PlayerMovementTest, ASecondFingerDoesNotStartADragButItsMovesCount) {
  Input::SetMultiTouchEnabled(true);
  Input::PressFinger(1, {100, 500});
  world.Step();
  Input::PressFinger(2, {300, 500});
  world.Step();
  EXPECT_EQ(log.actions, std::vector<PlayerControlAction>{Started});
  // Measured against the touch recorded last: the first finger's press at x 100.
  Input::MoveFinger(2, {310, 500});
  world.Step();
  // 310 - 100 = 210 px give 3.15. Measured from the second finger's own press it would be 10 px
  // and 0.15.
  EXPECT_NEAR(mover->TargetPositionX(), 210.0f * 0.02f * 0.75f, 1e-4f);
  // The second press sent nothing. The extra entry comes from the move, as moves send
  // StartedMoving too.
  EXPECT_EQ(log.actions, (std::vector<PlayerControlAction>{Started, Started}));
  // Both fingers lift within one frame and each sends its own StoppedMoving, including the one
  // that never started a drag.
  Input::ReleaseFinger(2);
  Input::ReleaseFinger(1);
  world.Step();
  EXPECT_FALSE(mover->Touching());
  EXPECT_EQ(log.actions, (std::vector<PlayerControlAction>{Started, Started, Stopped, Stopped}));
}

TEST_F(PlayerMovementTest, PausedAMoveIsStillBroadcastButNothingMoves) {
  Input::PressFinger(1, {100, 500});
  world.Step();
  // The frame time is a factor of the drag, so at scale 0 the 300 px below come to 0 units.
  engine::Time::SetTimeScale(0.0f);
  Input::MoveFinger(1, {400, 500});
  world.Step();
  EXPECT_EQ(mover->TargetPositionX(), 0.0f);
  EXPECT_EQ(X(), 0.0f);
  EXPECT_EQ(log.actions, (std::vector<PlayerControlAction>{Started, Started}));
}

TEST_F(PlayerMovementTest, ALagOfAWholeFrameOrMorePutsTheObjectOnTheTargetInOneTick) {
  mover->LagSpeed = 50.0f;  // 0.02 s x 50 = 1
  Input::PressFinger(1, {100, 500});
  world.Step();
  Input::MoveFinger(1, {300, 500});
  world.Step();
  EXPECT_FLOAT_EQ(mover->TargetPositionX(), 3.0f);
  EXPECT_EQ(X(), mover->TargetPositionX());
  // 0.02 x 400 = 8, which has to be capped at 1. Uncapped, going from 3 to 1.5 would overshoot to
  // 3 - 8 x 1.5 = -9.
  mover->LagSpeed = 400.0f;
  Input::MoveFinger(1, {200, 500});
  world.Step();
  EXPECT_FLOAT_EQ(mover->TargetPositionX(), 1.5f);
  EXPECT_EQ(X(), mover->TargetPositionX());
}

TEST_F(PlayerMovementTest, ALossStopsTheMoverUntilContinueOrStart) {
  Input::PressFinger(1, {100, 500});
  world.Step();
  ASSERT_TRUE(mover->Touching());
  // Each loss is paired with the state that brings the mover back: Continue after the first,
  // GameStart after the final one.
  for (GameStateAction loss : {GameStateAction::FirstGameOver, GameStateAction::GameOver}) {
    GameEvents::GameStateChange(loss);
    EXPECT_FALSE(mover->IsEnabled());
    EXPECT_FALSE(mover->Touching());
    // The finger was never lifted, yet its movement must not reach the target while the mover is
    // disabled.
    Input::MoveFinger(1, {400, 500});
    world.Step();
    EXPECT_EQ(mover->TargetPositionX(), 0.0f);
    GameEvents::GameStateChange(loss == GameStateAction::FirstGameOver ? GameStateAction::Continue
                                                                       : GameStateAction::GameStart);
    EXPECT_TRUE(mover->IsEnabled());
  }
}

}  // namespace
