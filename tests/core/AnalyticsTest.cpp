// Analytics: what both SDKs hear at a start, a loss and a win, the level counter, the one live
// instance, the wait for the social SDK; and the SDK's start-up with its hide callback.
#include "core/Analytics.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/GameEvents.h"
#include "core/SocialSdkInitialisation.h"
#include "platform/base/Time.h"
#include "platform/base/Log.h"
#include "platform/services/MobileAnalytics.h"
#include "platform/services/SocialSdk.h"
#include "platform/services/StoredSettings.h"
#include "support/TestWorld.h"

namespace game {
namespace {

using testing_support::TestWorld;

// Puts a recorder in place of each SDK before a test makes its Analytics. The social one is left
// uninitialised, so a test chooses whether events go out at once or have to wait.
class AnalyticsTest : public ::testing::Test {
 protected:
  AnalyticsTest() {
    // With no frames to wait, Init finishes within the call; a test that wants a delay sets its
    // own number first.
    social->InitFrames = 0;
    engine::SocialSdk::Use(social);
    engine::MobileAnalytics::Use(mobile);
  }
  ~AnalyticsTest() override {
    // The SDK slots are shared by the whole program, so they are emptied here, or the next test
    // would find this one's recorders.
    engine::SocialSdk::Use(nullptr);
    engine::MobileAnalytics::Use(nullptr);
  }

  // The component may have destroyed itself by the time this returns, as a second Analytics does,
  // so callers cannot take the result to be alive.
  Analytics& Make() {
    Analytics* made = nullptr;
    world.Spawn("analytics", [&](engine::SceneObject& o) { made = &o.AddComponent<Analytics>(); });
    return *made;
  }
  void InitialiseSocial() { social->Init(nullptr, nullptr); }
  // "LevelStart 1" for each event, in order.
  std::vector<std::string> SocialEvents() const {
    std::vector<std::string> out;
    // An event without a level makes at() throw, which fails the test instead of passing
    // unnoticed.
    for (const auto& e : social->Events()) out.push_back(e.name + " " + std::to_string(e.params.at("level")));
    return out;
  }
  std::vector<std::string> MobileEvents() const {
    std::vector<std::string> out;
    for (const auto& e : mobile->Events()) out.push_back(e.name + " " + std::to_string(e.params.at("level")));
    return out;
  }

  TestWorld world;
  std::shared_ptr<engine::SocialSdkRecorder> social = std::make_shared<engine::SocialSdkRecorder>();
  std::shared_ptr<engine::MobileAnalyticsRecorder> mobile = std::make_shared<engine::MobileAnalyticsRecorder>();
};

// The expected list shows which states report: GamePreStart sends the start, GameStart adds
// nothing, and Win reports the level just played before the stored one moves on to 2.
TEST_F(AnalyticsTest, StartsReportLevelOneThenLevelTwoAfterAWin) {
  InitialiseSocial();
  Make();
  GameEvents::GameStateChange(GameStateAction::GamePreStart);
  GameEvents::GameStateChange(GameStateAction::GameStart);
  GameEvents::GameStateChange(GameStateAction::Win);
  // The default is 0, so a level that was never stored cannot pass for 2.
  EXPECT_EQ(engine::StoredSettings::GetInt("Level", 0), 2);
  GameEvents::GameStateChange(GameStateAction::GamePreStart);
  const std::vector<std::string> expected{"LevelStart 1", "LevelFinish 1", "LevelStart 2"};
  EXPECT_EQ(SocialEvents(), expected);
  EXPECT_EQ(MobileEvents(), expected);
  for (const auto& e : social->Events()) EXPECT_FALSE(e.valueToSum.has_value());
}

TEST_F(AnalyticsTest, ALossReportsTheUnchangedLevelWithItsDebugLine) {
  InitialiseSocial();
  Make();
  engine::LogCapture log;
  GameEvents::GameStateChange(GameStateAction::GamePreStart);
  GameEvents::GameStateChange(GameStateAction::GameOver);
  // The whole list is compared, so a second info line would fail this too.
  EXPECT_EQ(log.Messages(engine::LogLevel::Info), std::vector<std::string>{"level_fail event triggered 1"});
  EXPECT_EQ(SocialEvents(), (std::vector<std::string>{"LevelStart 1", "LevelFail 1"}));
  EXPECT_EQ(MobileEvents(), (std::vector<std::string>{"LevelStart 1", "LevelFail 1"}));
  EXPECT_EQ(engine::StoredSettings::GetInt("Level", 1), 1);
  // A continued loss reports nothing.
  GameEvents::GameStateChange(GameStateAction::FirstGameOver);
  GameEvents::GameStateChange(GameStateAction::Continue);
  // Still the two events from before: neither the continuable loss nor the continue added one.
  EXPECT_EQ(mobile->Events().size(), 2u);
}

TEST_F(AnalyticsTest, ASecondAnalyticsDestroysItselfAndOnlyTheFirstReports) {
  InitialiseSocial();
  Analytics& first = Make();
  Analytics& second = Make();
  // Checked before any step: the second one gives way while it is being made.
  EXPECT_FALSE(second.IsAlive());
  EXPECT_EQ(Analytics::Instantiate.Get(), &first);
  // The event is raised once before and once after a frame, so the second must be silent at both
  // moments. Two starts give two events; four would mean both had reported.
  GameEvents::GameStateChange(GameStateAction::GamePreStart);
  world.Step();
  GameEvents::GameStateChange(GameStateAction::GamePreStart);
  EXPECT_EQ(MobileEvents(), (std::vector<std::string>{"LevelStart 1", "LevelStart 1"}));
  EXPECT_EQ(SocialEvents().size(), 2u);
}

TEST_F(AnalyticsTest, EventsWaitForTheSocialSdkFrameByFrameWhileTheMobileReportGoesAtOnce) {
  Make();
  GameEvents::GameStateChange(GameStateAction::GamePreStart);
  GameEvents::GameStateChange(GameStateAction::GameOver);
  EXPECT_EQ(MobileEvents(), (std::vector<std::string>{"LevelStart 1", "LevelFail 1"}));
  world.Step(5);
  EXPECT_TRUE(social->Events().empty());

  social->InitFrames = 2;
  // Two updates are needed from here. After the first the SDK is still not ready, so the frame
  // stepped next must send nothing.
  social->Init(nullptr, nullptr);
  social->Update();
  world.Step();
  EXPECT_TRUE(social->Events().empty());
  social->Update();  // initialised now
  // Both waiting events must go in the very next frame, in the order they were raised: if this
  // reads 7, each is stamped 8.
  const uint64_t ready = engine::Time::FrameCount();
  world.Step();
  EXPECT_EQ(SocialEvents(), (std::vector<std::string>{"LevelStart 1", "LevelFail 1"}));
  for (const auto& e : social->Events()) EXPECT_EQ(e.frame, ready + 1);
}

// Leaves the recorder's start-up settings alone, since how long it takes and whether it succeeds
// is what these tests vary.
class SocialSdkInitialisationTest : public ::testing::Test {
 protected:
  SocialSdkInitialisationTest() { engine::SocialSdk::Use(social); }
  ~SocialSdkInitialisationTest() override { engine::SocialSdk::Use(nullptr); }
  void Make() {
    world.Spawn("sdk", [](engine::SceneObject& o) { o.AddComponent<SocialSdkInitialisation>(); });
  }

  TestWorld world;
  std::shared_ptr<engine::SocialSdkRecorder> social = std::make_shared<engine::SocialSdkRecorder>();
};

TEST_F(SocialSdkInitialisationTest, StartsTheSdkAndActivatesTheAppOnceItIsReady) {
  social->InitFrames = 3;
  Make();
  EXPECT_EQ(social->InitCalls(), 1);
  // Two of the three frames pass without an activation. The third update brings it with no world
  // step between, so it comes from the SDK's own callback and not from a component's frame.
  for (int i = 0; i < 2; ++i) social->Update();
  EXPECT_FALSE(social->IsInitialized());
  EXPECT_EQ(social->Activations(), 0);
  social->Update();
  EXPECT_TRUE(social->IsInitialized());
  EXPECT_EQ(social->Activations(), 1);

  // The next scene finds it ready and only activates the app.
  Make();
  // The count of starts stays at one while the activations go from one to two, with no further
  // update needed.
  EXPECT_EQ(social->InitCalls(), 1);
  EXPECT_EQ(social->Activations(), 2);
}

TEST_F(SocialSdkInitialisationTest, AFailedStartUpWritesADebugLineAndActivatesNothing) {
  social->InitSucceeds = false;
  social->InitFrames = 0;
  // The capture has to be in place before Make, because with no frames to wait the failure is
  // logged during that call.
  engine::LogCapture log;
  Make();
  EXPECT_EQ(log.Messages(engine::LogLevel::Info), std::vector<std::string>{"Failed to initialise the social SDK"});
  EXPECT_EQ(social->Activations(), 0);
}

TEST_F(SocialSdkInitialisationTest, HidingTheGamePausesItAndShowingItResumes) {
  Make();
  social->AppShown(false);
  EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.0f);
  // The time scale changes at once, but the frame's delta is looked at only after a new frame has
  // begun.
  world.Step();
  EXPECT_FLOAT_EQ(engine::Time::DeltaTime(), 0.0f);
  social->AppShown(true);
  EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
  // After a scene reload the callbacks still work: they need no component.
  world.world.LoadScene("Next", nullptr);
  social->AppShown(false);
  EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.0f);
}

}  // namespace
}  // namespace game
