// The copter's sway, its camera resets on the game states, and the end-of-stage camera flight.
#include "gunship/Copter.h"

#include <gtest/gtest.h>

#include "core/GameEvents.h"
#include "platform/base/Time.h"
#include "platform/base/Log.h"
#include "support/TestWorld.h"

namespace {

using engine::Quaternion;
using engine::SceneObject;
using engine::Vector3;
using game::Copter;
using game::GameEvents;
using game::GameStateAction;
using testing_support::TestWorld;

// Neither value is zero, so a camera put back to its start can be told from one merely reset to
// the origin.
constexpr Vector3 kCameraStart{0.0f, 2.0f, -6.0f};
constexpr Vector3 kCameraTilt{15.0f, 0.0f, 0.0f};

// Signed angle in (-180, 180] from an Euler angle in [0, 360).
float Signed(float degrees) { return engine::Mathf::DeltaAngle(0.0f, degrees); }

// Compares each component by itself. The tolerance is needed for Euler angles, which come back
// slightly rounded when read out of a rotation.
void ExpectNearVec(Vector3 a, Vector3 b, float tolerance = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

class CopterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.Spawn("copter", [&](SceneObject& o) {
      SceneObject& cam = o.scene().CreateObject("camera", &o.transform());
      cam.Tag = engine::Camera::kMainCameraTag;
      camera = &cam.AddComponent<engine::Camera>();
      // The camera is tagged and placed before the Copter is added, because by the time Spawn
      // returns the copter has taken this placement as the one to go back to.
      cam.transform().SetLocalPosition(kCameraStart);
      cam.transform().SetLocalEulerAngles(kCameraTilt);
      effect = &o.scene().CreateObject("rotor wash");
      // Starts switched off, so that finding it active later shows the copter did it.
      effect->SetActive(false);
      copter = &o.AddComponent<Copter>([&](Copter& c) {
        c._moveEffect = effect;
        c._deflectionAngleCurve = engine::Curve::Linear(0.0f, 1.0f, 1.0f, 1.0f);  // full bank throughout
        // The heading range is multiplied by the current side: side -1 gives targets from -20 to
        // -10, side +1 from 10 to 20.
        c._rotateHorizontalAngle = {10.0f, 20.0f};
        c._rotateVerticalAngle = {-5.0f, 5.0f};
        // Equal ends make the random period a fixed 0.5 s, or 30 frames, so the tests can count
        // swings by frames.
        c._rotatePeriod = {0.5f, 0.5f};
        c._finishCameraPath = {{{0.0f, 5.0f, -10.0f}, {0.0f, 12.0f, -4.0f}}, {60.0f, 0.0f, 0.0f}};
      });
    });
  }
  engine::Transform& Cam() { return camera->transform(); }
  Vector3 CopterEuler() { return copter->transform().LocalEulerAngles(); }

  TestWorld world;
  engine::Camera* camera = nullptr;
  SceneObject* effect = nullptr;
  Copter* copter = nullptr;
};

TEST_F(CopterTest, PublishesTheMainCameraAndRemembersItsPlacement) {
  EXPECT_EQ(Copter::CopterCamera.Get(), camera);
  ExpectNearVec(copter->StartCameraPosition(), kCameraStart);
  ExpectNearVec(copter->StartCameraRotation(), kCameraTilt);
  // One second is two periods, enough for a swing to show if the sway began without a game state.
  world.Step(60);
  EXPECT_FALSE(copter->IsRoutineRunning(copter->PendulumRoutine())) << "still until the run starts";
  EXPECT_EQ(copter->transform().LocalRotation(), Quaternion::Identity());
}

TEST_F(CopterTest, TheFirstSwingIsOnTheMinusSideAndTheNextOnThePlusSide) {
  // The stored side is flipped before a swing uses it, so a start value of +1 makes the first
  // swing go to the minus side.
  EXPECT_EQ(copter->RotationSide(), 1.0f);
  // The first swing begins inside this call: side, target and bank are already set below without a
  // single step.
  GameEvents::GameStateChange(GameStateAction::GameStart);
  EXPECT_EQ(copter->RotationSide(), -1.0f);
  EXPECT_GE(copter->TargetRotation().y, -20.0f);
  EXPECT_LE(copter->TargetRotation().y, -10.0f);
  EXPECT_GE(copter->TargetRotation().x, -5.0f);
  EXPECT_LE(copter->TargetRotation().x, 5.0f);
  EXPECT_NEAR(Signed(CopterEuler().z), 5.0f, 1e-3f) << "the swing banks at once: -(1 x 5 x -1)";
  EXPECT_TRUE(effect->ActiveSelf());

  world.Step(20);
  EXPECT_LT(Signed(CopterEuler().y), -1.0f) << "heading turns towards the minus side";
  EXPECT_NEAR(Signed(CopterEuler().z), 5.0f, 0.05f);

  world.Step(12);  // the period of 0.5 s has run out: a new swing, overlapping the first
  EXPECT_EQ(copter->RotationSide(), 1.0f);
  EXPECT_GE(copter->TargetRotation().y, 10.0f);
  EXPECT_LE(copter->TargetRotation().y, 20.0f);
  EXPECT_NEAR(Signed(CopterEuler().z), -5.0f, 0.05f) << "both swings follow the new side";
  // The heading is still turning back from the minus side here, so the next check measures the
  // change rather than the sign. The 20 frames that follow bring the total to 52, still inside the
  // second period.
  const float heading = Signed(CopterEuler().y);
  world.Step(20);
  EXPECT_GT(Signed(CopterEuler().y), heading + 3.0f) << "heading turns towards the plus side";

  engine::Time::SetTimeScale(0.0f);
  const Quaternion paused = copter->transform().LocalRotation();
  const float side = copter->RotationSide();
  // These frames would hold four periods at normal speed. With time scaled to zero neither the
  // turning nor the wait for the next swing advances.
  world.Step(120);
  EXPECT_LT(Quaternion::Angle(paused, copter->transform().LocalRotation()), 0.01f) << "no turning while paused";
  EXPECT_EQ(copter->RotationSide(), side) << "no swings while paused";
}

// GameStart, GameOver and Continue put the camera back, switch the effect on and begin a swing.
// The other states listed here stop the sway and leave the camera and the effect as they are.
TEST_F(CopterTest, OnlyGameStartGameOverAndContinueResetTheCameraAndRestartTheSway) {
  struct Case {
    GameStateAction state;
    bool restarts;
  };
  const Case cases[] = {
      {GameStateAction::GamePreStart, false},  {GameStateAction::GameStart, true},
      {GameStateAction::FirstGameOver, false}, {GameStateAction::GameOver, true},
      {GameStateAction::Continue, true},       {GameStateAction::WinConditionReached, false},
      {GameStateAction::Win, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(game::ToString(c.state));
    // Starting each case from a fresh run keeps one case from leaning on the state the previous
    // one left.
    GameEvents::GameStateChange(GameStateAction::GameStart);  // swaying, whatever came before
    world.Step(3);
    // The camera is moved off its start and the effect switched off, so that a reset is visible
    // and a missing one is too.
    Cam().SetLocalPosition({9.0f, 9.0f, 9.0f});
    Cam().SetLocalEulerAngles({0.0f, 45.0f, 30.0f});  // as a camera shake might leave it
    effect->SetActive(false);
    const float sideBefore = copter->RotationSide();

    GameEvents::GameStateChange(c.state);
    EXPECT_EQ(copter->IsRoutineRunning(copter->PendulumRoutine()), c.restarts);
    EXPECT_EQ(effect->ActiveSelf(), c.restarts);
    if (c.restarts) {
      EXPECT_EQ(Cam().LocalPosition(), kCameraStart);
      ExpectNearVec(Cam().LocalEulerAngles(), kCameraTilt);
      // No step has passed since the state change, so the flip must have happened within the call
      // itself.
      EXPECT_EQ(copter->RotationSide(), -sideBefore) << "a swing starts at once";
    } else {
      EXPECT_EQ(Cam().LocalPosition(), (Vector3{9.0f, 9.0f, 9.0f}));
      // Three periods long, so a sway that was still running would have begun new swings.
      world.Step(90);
      EXPECT_EQ(copter->RotationSide(), sideBefore) << "the sway has stopped";
    }
  }
}

TEST_F(CopterTest, ADisabledCopterDoesNotHearTheGameState) {
  // Disabling drops the handler and enabling brings it back, as the two game starts below show:
  // the first leaves the camera and the side untouched, the second resets the camera.
  copter->SetEnabled(false);
  Cam().SetLocalPosition({9.0f, 9.0f, 9.0f});
  GameEvents::GameStateChange(GameStateAction::GameStart);
  EXPECT_EQ(Cam().LocalPosition(), (Vector3{9.0f, 9.0f, 9.0f}));
  EXPECT_EQ(copter->RotationSide(), 1.0f);
  copter->SetEnabled(true);
  GameEvents::GameStateChange(GameStateAction::GameStart);
  EXPECT_EQ(Cam().LocalPosition(), kCameraStart);
}

TEST(CopterHubTest, TheCopterTakesItsHandlerAwayWithItsWorld) {
  // The event hub outlives the world, so a handler left behind would point at a destroyed copter.
  // The count is compared with the one before, because other handlers may already be there.
  const size_t before = GameEvents::Instance().OnGameStateChange.Count();
  {
    TestWorld world;
    engine::LogCapture log;  // no camera here
    world.Spawn("copter", [](SceneObject& o) { o.AddComponent<Copter>(); });
    EXPECT_EQ(GameEvents::Instance().OnGameStateChange.Count(), before + 1);
  }
  EXPECT_EQ(GameEvents::Instance().OnGameStateChange.Count(), before);
}

TEST_F(CopterTest, TheFinalStageFliesTheCameraToTheLastPointAndTheFinalViewInFiveSeconds) {
  GameEvents::GameStateChange(GameStateAction::GameStart);
  // 40 frames are 0.67 s, past the first period of 0.5 s and short of the second. The side is
  // therefore +1, and the final stage has to flip it to -1.
  world.Step(40);  // second swing: side +1
  ASSERT_EQ(copter->RotationSide(), 1.0f);

  copter->SetFinalStage();
  EXPECT_FALSE(copter->IsRoutineRunning(copter->PendulumRoutine()));
  EXPECT_EQ(copter->RotationSide(), -1.0f);
  EXPECT_LE(copter->TargetRotation().y, -10.0f) << "a last target on the minus side";
  EXPECT_FALSE(effect->ActiveSelf());

  // The flight ends at the last of the path's steps, (0, 12, -4), looking 60 degrees down.
  const Vector3 last = copter->_finishCameraPath.MoveSteps.back();
  const Quaternion finalView = Quaternion::Euler(copter->_finishCameraPath.FinalRotation);
  // Half a second before the end neither the position nor the view may have arrived, which rules
  // out a flight that is too short.
  world.Step(270);  // 4.5 s
  EXPECT_GT(Vector3::Distance(Cam().LocalPosition(), last), 0.01f);
  EXPECT_GT(Quaternion::Angle(Cam().LocalRotation(), finalView), 0.1f);
  EXPECT_EQ(copter->RotationSide(), -1.0f) << "no sway during the flight";

  world.Step(33);  // 5 s and a couple of frames
  // An exact comparison: the flight ends on the point itself and not merely close to it.
  EXPECT_EQ(Cam().LocalPosition(), last);
  EXPECT_LT(Quaternion::Angle(Cam().LocalRotation(), finalView), 1e-3f);
  EXPECT_LT(Signed(CopterEuler().y), -5.0f) << "the copter turned to its last target";

  // A new state after the flight brings the camera back from the path's end to its start placement
  // and sets the sway going again.
  GameEvents::GameStateChange(GameStateAction::GameOver);
  EXPECT_EQ(copter->RotationSide(), 1.0f) << "a restarted sway flips -1 to +1 first";
  EXPECT_EQ(Cam().LocalPosition(), kCameraStart);
}

}  // namespace
