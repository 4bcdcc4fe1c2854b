// The ride, headless: the real scene with the built-in player. Steering, it rides the rows'
// gaps; with its hands still it runs into the rows, is offered the continue, takes it through
// the panel's button while the game is frozen, rides on, and loses for good on the next crash.
#include "content/RideScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "app/StageSession.h"
#include "core/GameEvents.h"
#include "core/GameManager.h"
#include "hud/PanelAnimator.h"
#include "movement/PlayerController.h"
#include "movement/PlayerMovement.h"
#include "platform/base/Time.h"
#include "platform/effects/ParticleEffect.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Button.h"
#include "support/TestWorld.h"
#include "track/ObstacleSpawner.h"

namespace {

using game::GameEvents;
using game::GameStateAction;

struct StateLog {
  std::vector<GameStateAction> states;
  StateLog() { GameEvents::Instance().OnGameStateChange.Add(engine::Handler::Of<&StateLog::Hear>(this)); }
  ~StateLog() { GameEvents::Instance().OnGameStateChange.Remove(engine::Handler::Of<&StateLog::Hear>(this)); }
  void Hear(GameStateAction s) { states.push_back(s); }
};

int Count(const std::vector<GameStateAction>& states, GameStateAction s) {
  int n = 0;
  for (GameStateAction x : states) n += x == s;
  return n;
}

class RideSceneTest : public ::testing::Test {
 protected:
  testing_support::TestWorld testWorld;  // in-memory settings, sound and haptics recorders
  StateLog log;

  static void Frame(app::StageSession& session) { session.world.RunFrame(1.0f / 60.0f); }
  static bool FramesUntil(app::StageSession& session, const std::function<bool()>& done, int frames) {
    for (int i = 0; i < frames && !done(); ++i) Frame(session);
    return done();
  }
};

TEST_F(RideSceneTest, SteeringTheBuiltInPlayerRidesThroughTheGaps) {
  app::StageSession session(true, true, 3, app::SceneKind::Ride);
  const content::Ride& ride = session.ride;
  std::string missing;
  for (const engine::SceneCheckReport& r : session.world.ActiveScene().CheckReports()) missing += "\n  " + r.Text();
  EXPECT_TRUE(missing.empty()) << "the ride loads with everything it needs set:" << missing;
  ASSERT_NE(ride.Rider, nullptr);
  ASSERT_NE(ride.Mover, nullptr);
  ASSERT_TRUE(FramesUntil(
      session, [&] { return ride.Mover->IsEnabled(); }, 120))
      << "the start press";
  const float start = ride.Rider->PathFol->DistanceTravelled;
  float widest = 0.0f;
  for (int i = 0; i < 60 * 30; ++i) {
    Frame(session);
    widest = std::max(widest, std::fabs(ride.Mover->transform().LocalPosition().x));
  }
  EXPECT_EQ(ride.Rider->CurHp(), 100.0f) << "no row hit";
  EXPECT_EQ(Count(log.states, GameStateAction::FirstGameOver), 0);
  EXPECT_GE(ride.Obstacles->Rows().size(), 6u) << "rows came and were ridden past";
  EXPECT_GT(widest, 2.0f) << "it steered, through the mover";
  EXPECT_NEAR(ride.Rider->PathFol->DistanceTravelled - start, 30.0f * 16.0f, 1.0f);
}

// The continue path end to end: the built-in player keeps its hands still, so the rider runs
// into the rows; it presses the continue button on the frozen game, rides on, and after the
// final crash only the retry is offered, which starts the next run.
TEST_F(RideSceneTest, TheFirstLossIsContinuedThroughThePanelAndTheSecondEndsTheRun) {
  app::StageSession session(true, false, 1, app::SceneKind::Ride);
  const content::Ride& ride = session.ride;
  game::PlayerController& rider = *ride.Rider;
  engine::SceneObject& endPanel = *ride.Flow.Manager->EndPanel;
  engine::SceneObject& continueButton = ride.Flow.ContinueButton->sceneObject();

  ASSERT_TRUE(FramesUntil(
      session, [&] { return Count(log.states, GameStateAction::FirstGameOver) == 1; }, 60 * 40));
  EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
  EXPECT_TRUE(endPanel.ActiveSelf());
  EXPECT_TRUE(continueButton.ActiveInHierarchy());
  EXPECT_FALSE(ride.Mover->IsEnabled());
  const float downAt = rider.PathFol->DistanceTravelled;
  Frame(session);
  EXPECT_EQ(rider.PathFol->DistanceTravelled, downAt) << "frozen while the offer is up";

  // The player presses the button after half a second of real time, frozen game or not.
  ASSERT_TRUE(FramesUntil(
      session, [&] { return Count(log.states, GameStateAction::Continue) == 1; }, 60));
  EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
  EXPECT_FALSE(endPanel.ActiveSelf());
  EXPECT_EQ(rider.CurHp(), 100.0f);
  EXPECT_TRUE(ride.Mover->IsEnabled());
  for (int i = 0; i < 30; ++i) Frame(session);
  EXPECT_GT(rider.PathFol->DistanceTravelled, downAt + 5.0f) << "the run goes on";

  ASSERT_TRUE(FramesUntil(
      session, [&] { return Count(log.states, GameStateAction::GameOver) == 1; }, 60 * 40));
  EXPECT_EQ(Count(log.states, GameStateAction::FirstGameOver), 1);
  EXPECT_EQ(rider.CurHp(), 0.0f);
  EXPECT_FALSE(rider.BikeModelParent->ActiveSelf());
  ASSERT_TRUE(FramesUntil(
      session, [&] { return endPanel.ActiveSelf(); }, 90))
      << "the end panel, a second later";
  EXPECT_FALSE(continueButton.ActiveInHierarchy()) << "no second continue";
  EXPECT_EQ(session.loads, 1);
  ASSERT_TRUE(FramesUntil(
      session, [&] { return session.loads == 2; }, 90))
      << "the retry reloads the ride";
  EXPECT_EQ(log.states, (std::vector<GameStateAction>{GameStateAction::GamePreStart, GameStateAction::GameStart,
                                                      GameStateAction::FirstGameOver, GameStateAction::Continue,
                                                      GameStateAction::GameOver}));
}

// The rider's own panels and effects, as the rider drives them: the ammo row fades in with the
// run and out with the final loss, the coin count waits hidden, the range ring shows that no
// biker is in reach, and a won ride plays its burst.
TEST_F(RideSceneTest, TheRidersAmmoCoinRangeAndWinPiecesAreWiredAndFollowTheRun) {
  app::StageSession session(true, false, 1, app::SceneKind::Ride);
  game::PlayerController& rider = *session.ride.Rider;
  ASSERT_TRUE(rider.BulletBarAnim);
  ASSERT_TRUE(rider.CoinCountAnim);
  ASSERT_TRUE(rider.RangePs);
  ASSERT_TRUE(rider.WinPs);
  ASSERT_FALSE(rider.NoEnemiesColor.ColorKeys().empty()) << "a colour of its own, not plain white";
  engine::Canvas* ammo = rider.BulletBarAnim->ParentCanvas.Get();
  engine::Canvas* coins = rider.CoinCountAnim->ParentCanvas.Get();
  ASSERT_NE(ammo, nullptr);
  ASSERT_NE(coins, nullptr);
  EXPECT_FALSE(ammo->IsDrawn()) << "hidden before the run";
  ASSERT_TRUE(FramesUntil(
      session, [&] { return Count(log.states, GameStateAction::GameStart) == 1; }, 120));
  for (int i = 0; i < 30; ++i) Frame(session);
  EXPECT_TRUE(ammo->IsDrawn()) << "the ammo row comes in with the run";
  EXPECT_FALSE(coins->IsDrawn()) << "the coin count stays hidden in the ride";
  const engine::Color ring = rider.RangePs->ColorOverLifetime.value_or(engine::Gradient()).Evaluate(0.0f);
  EXPECT_EQ(ring, rider.NoEnemiesColor.Evaluate(0.0f));
  EXPECT_TRUE(rider.RangePs->IsPlaying());

  ASSERT_TRUE(FramesUntil(
      session, [&] { return Count(log.states, GameStateAction::GameOver) == 1; }, 60 * 90));
  for (int i = 0; i < 60; ++i) Frame(session);
  EXPECT_FALSE(ammo->IsDrawn()) << "faded out with the final loss";

  EXPECT_FALSE(rider.WinPs->IsPlaying());
  GameEvents::GameStateChange(GameStateAction::Win);
  Frame(session);
  EXPECT_TRUE(rider.WinPs->IsPlaying());
}

}  // namespace
