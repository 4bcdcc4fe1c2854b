// The ride, headless: the real scene with the built-in player. Steering, it rides the rows'
// gaps; with its hands still it runs into the rows, is offered the continue, takes it through
// the panel's button while the game is frozen, rides on, and loses for good on the next crash.
#include "content/RideScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/StageSession.h"
#include "content/RideProgress.h"
#include "core/GameEvents.h"
#include "core/GameManager.h"
#include "hud/PanelAnimator.h"
#include "hud/StagePanelAnimator.h"
#include "movement/PlayerController.h"
#include "movement/PlayerMovement.h"
#include "platform/base/Time.h"
#include "platform/effects/ParticleEffect.h"
#include "platform/input/Controls.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Canvas.h"
#include "platform/services/FileSettingsStore.h"
#include "platform/services/StoredSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextLabel.h"
#include "platform/services/TempFolder.h"
#include "support/TestWorld.h"
#include "track/ObstacleSpawner.h"

namespace {

using game::GameEvents;
using game::GameStateAction;

struct RideStateLog {
  std::vector<GameStateAction> states;
  RideStateLog() { GameEvents::Instance().OnGameStateChange.Add(engine::Handler::Of<&RideStateLog::Hear>(this)); }
  ~RideStateLog() { GameEvents::Instance().OnGameStateChange.Remove(engine::Handler::Of<&RideStateLog::Hear>(this)); }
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
  RideStateLog log;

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
  const float travelled = ride.Rider->PathFol->DistanceTravelled - start;
  EXPECT_NEAR(travelled, ride.Progress->Distance(), 1.0f) << "the distance counted is the road ridden";
  EXPECT_GT(travelled, 30.0f * 16.0f + 5.0f) << "faster than the start's speed by then";
}

// The curve's edges: the start (and a distance before it), between, at and past each cap.
TEST(RideCurveTest, SpeedAndRowDensityGrowWithDistanceToTheirCaps) {
  content::RideCurve curve;
  curve.StartSpeed = 16.0f;
  curve.SpeedPer100 = 2.0f;
  curve.MaxSpeed = 40.0f;
  curve.DensityPer100 = 0.5f;
  curve.MaxDensity = 3.0f;
  struct Case {
    float d, speed, density;
  };
  for (const Case& c :
       {Case{-50.0f, 16.0f, 1.0f}, Case{0.0f, 16.0f, 1.0f}, Case{100.0f, 18.0f, 1.5f}, Case{400.0f, 24.0f, 3.0f},
        Case{401.0f, 24.02f, 3.0f}, Case{1200.0f, 40.0f, 3.0f}, Case{9000.0f, 40.0f, 3.0f}}) {
    EXPECT_NEAR(curve.SpeedAt(c.d), c.speed, 1e-4f) << "at " << c.d;
    EXPECT_NEAR(curve.DensityAt(c.d), c.density, 1e-4f) << "at " << c.d;
    // Rows per unit of road follow the density: the time between them shrinks with the speed too.
    EXPECT_NEAR(curve.IntervalScaleAt(c.d), 16.0f / c.speed / c.density, 1e-4f) << "at " << c.d;
  }
  // A cap below the start holds the start.
  curve.MaxSpeed = 10.0f;
  curve.MaxDensity = 0.5f;
  EXPECT_EQ(curve.SpeedAt(500.0f), 16.0f);
  EXPECT_EQ(curve.DensityAt(500.0f), 1.0f);
}

// In the scene the rider's speed and the time between rows follow the curve at the distance
// ridden, and keep following it after the continue.
TEST_F(RideSceneTest, TheRidersSpeedAndTheRowsPaceFollowTheCurveAsTheRideGoesOn) {
  app::StageSession session(true, true, 3, app::SceneKind::Ride);
  const content::Ride& ride = session.ride;
  ASSERT_NE(ride.Progress, nullptr);
  const engine::Vector2 base = ride.Obstacles->TimeBetweenObstacleSpawns;
  ASSERT_TRUE(FramesUntil(
      session, [&] { return ride.Progress->Running(); }, 120));
  EXPECT_EQ(ride.Rider->PathFol->MovementSpeed, ride.Progress->Curve.StartSpeed);
  for (int seconds : {20, 40}) {
    for (int i = 0; i < 60 * 20; ++i) Frame(session);
    const float d = ride.Progress->Distance();
    EXPECT_GT(d, 0.0f);
    EXPECT_FLOAT_EQ(ride.Rider->PathFol->MovementSpeed, ride.Progress->Curve.SpeedAt(d)) << seconds << " s in";
    const engine::Vector2 now = ride.Obstacles->TimeBetweenObstacleSpawns;
    EXPECT_NEAR(now.x, base.x * ride.Progress->Curve.IntervalScaleAt(d), 1e-3f) << seconds << " s in";
    EXPECT_NEAR(now.y, base.y * ride.Progress->Curve.IntervalScaleAt(d), 1e-3f) << seconds << " s in";
  }
  EXPECT_GT(ride.Rider->PathFol->MovementSpeed, ride.Progress->Curve.StartSpeed);
  EXPECT_LT(ride.Obstacles->TimeBetweenObstacleSpawns.y, base.y);
}

// The distance counts up on screen; a loss that may be continued keeps no best, the ride's end
// keeps it once, the end panel says so and offers no continue in its words, and the best is
// there after the game is closed and opened again. A ride shows no stage row.
TEST_F(RideSceneTest, TheRideCountsItsDistanceAndKeepsTheBestAcrossARestart) {
  convoy_test::TempFolder folder;
  const char* key = content::RideProgress::kBestDistanceKey;
  int32_t kept = 0;
  {
    auto store = std::make_shared<engine::FileSettingsStore>(folder.Path());
    engine::StoredSettings::Use(store);
    app::StageSession session(true, false, 1, app::SceneKind::Ride);
    const content::Ride& ride = session.ride;
    content::RideProgress& progress = *ride.Progress;
    game::GameManager& manager = *ride.Flow.Manager;
    for (const engine::Ref<game::StagePanelAnimator>* row :
         {&manager.StartPanelStage, &manager.EndPanelStages, &manager.WinPanelStages}) {
      EXPECT_FALSE(row->Get()->sceneObject().ActiveSelf()) << "no stage row in the ride";
    }
    ASSERT_TRUE(FramesUntil(
        session, [&] { return progress.Running(); }, 120));
    for (int i = 0; i < 120; ++i) Frame(session);
    EXPECT_NEAR(progress.Distance(), 2.0f * 16.0f, 1.0f);
    EXPECT_EQ(progress.DistanceLabel->Text, std::to_string(static_cast<int>(progress.Distance())) + " m");
    EXPECT_EQ(progress.BestLabel->Text, "BEST " + progress.DistanceLabel->Text) << "a first ride is its best";

    ASSERT_TRUE(FramesUntil(
        session, [&] { return Count(log.states, GameStateAction::FirstGameOver) == 1; }, 60 * 40));
    EXPECT_FALSE(store->HasKey(key)) << "the offer of a continue is not the ride's end";
    EXPECT_NE(progress.EndHint->Text.find("Continue"), std::string::npos) << progress.EndHint->Text;
    const float atOffer = progress.Distance();

    ASSERT_TRUE(FramesUntil(
        session, [&] { return Count(log.states, GameStateAction::GameOver) == 1; }, 60 * 40));
    EXPECT_GT(progress.Distance(), atOffer) << "the continued ride counts on";
    kept = static_cast<int32_t>(progress.Distance());
    EXPECT_EQ(store->GetInt(key, -1), kept);
    EXPECT_EQ(progress.EndDistance->Text, std::to_string(kept) + " m");
    EXPECT_EQ(progress.EndBest->Text, "NEW BEST");
    std::string hint = progress.EndHint->Text;
    std::transform(hint.begin(), hint.end(), hint.begin(), [](unsigned char c) { return std::tolower(c); });
    EXPECT_EQ(hint.find("continue"), std::string::npos) << "no continue offered after the last: " << hint;
    for (int i = 0; i < 60; ++i) Frame(session);
    EXPECT_EQ(store->GetInt(key, -1), kept) << "kept once, at the end";
  }
  {
    // The game opened again on the same folder.
    auto store = std::make_shared<engine::FileSettingsStore>(folder.Path());
    engine::StoredSettings::Use(store);
    EXPECT_EQ(store->GetInt(key, -1), kept);
    app::StageSession session(true, false, 1, app::SceneKind::Ride);
    content::RideProgress& progress = *session.ride.Progress;
    ASSERT_TRUE(FramesUntil(
        session, [&] { return progress.Running(); }, 120));
    for (int i = 0; i < 60; ++i) Frame(session);
    EXPECT_EQ(progress.BestLabel->Text, "BEST " + std::to_string(kept) + " m");
    // A ride short of the best keeps the best it did not beat.
    const int32_t far = kept + 50000;
    store->SetInt(key, far);
    ASSERT_TRUE(FramesUntil(
        session, [&] { return Count(log.states, GameStateAction::GameOver) == 2; }, 60 * 90));
    EXPECT_EQ(store->GetInt(key, -1), far);
    EXPECT_EQ(progress.EndBest->Text, "BEST " + std::to_string(far) + " m");
  }
  engine::StoredSettings::Use(testWorld.settings);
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

// The ride's start panel says how to steer with the device used last, never the gun's aim and fire.
TEST_F(RideSceneTest, TheStartPanelSaysHowToRideWithTheDeviceUsedLast) {
  app::StageSession session(false, false, 1, app::SceneKind::Ride);
  Frame(session);  // the start panel comes up
  const engine::SceneObject* hint = session.world.ActiveScene().Find("Canvas/StartPanel/Hint");
  ASSERT_NE(hint, nullptr);
  const engine::TextLabel& line = *hint->GetComponent<engine::TextLabel>();
  struct Case {
    engine::InputDevice device;
    const char* text;
  };
  for (const Case& c : {Case{engine::InputDevice::Keys, "Arrows or A/D: through the gaps"},
                        Case{engine::InputDevice::Pad, "Stick or D-pad: through the gaps"},
                        Case{engine::InputDevice::Mouse, "Drag sideways through the gaps"}}) {
    engine::Controls::SetLastDevice(c.device);
    for (int i = 0; i < 3; ++i) Frame(session);
    EXPECT_EQ(line.Text, c.text);
  }
}

// The ride has the stage's lightning: a flash brightens the sky the ride shows (the colour
// overhead as well as the horizon), and each flash leaves the sky as the location's look set it.
TEST_F(RideSceneTest, LightningLightsTheRidesSkyAndLeavesItsLookAsItWas) {
  app::StageSession session(true, true, 2, app::SceneKind::Ride);
  ASSERT_TRUE(FramesUntil(
      session, [&] { return session.ride.Mover->IsEnabled(); }, 120))
      << "the start press";
  const engine::Camera* camera = engine::Camera::Main();
  ASSERT_NE(camera, nullptr);
  ASSERT_TRUE(camera->DrawSky) << "the ride's looks draw a sky";
  const engine::Color horizon = camera->BackgroundColor, overhead = camera->SkyColor;
  const engine::Color fog = engine::RenderSettings::FogColor;
  EXPECT_EQ(horizon, fog) << "the look's horizon is its fog";
  const auto brightness = [](engine::Color c) { return c.r + c.g + c.b; };
  int lit = 0;
  for (int i = 0; i < 60 * 12 && !(lit > 0 && camera->SkyColor == overhead); ++i) {
    Frame(session);
    if (camera->SkyColor == overhead) continue;
    ++lit;
    EXPECT_GT(brightness(camera->SkyColor), brightness(overhead));
    EXPECT_GT(brightness(camera->BackgroundColor), brightness(horizon)) << "the horizon with it";
    EXPECT_GT(brightness(engine::RenderSettings::FogColor), brightness(fog)) << "and the fog";
  }
  ASSERT_GT(lit, 0) << "a flash within twelve seconds";
  EXPECT_EQ(camera->SkyColor, overhead) << "the flash over";
  EXPECT_EQ(camera->BackgroundColor, horizon) << "the look's horizon, not a colour of the stage's list";
  EXPECT_EQ(engine::RenderSettings::FogColor, fog);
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
