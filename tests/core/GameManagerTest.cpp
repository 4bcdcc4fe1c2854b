// The game manager: panels, buttons, the stage counter, the due location switch, the sound switch,
// the coin count-up and the gun's enabled flag.
#include "core/GameManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameEvents.h"
#include "core/Location.h"
#include "core/Wallet.h"
#include "gunship/GunshipController.h"
#include "hud/StagePanelAnimator.h"
#include "platform/audio/AudioListener.h"
#include "platform/runtime/Resources.h"
#include "platform/base/Time.h"
#include "platform/services/StoredSettings.h"
#include "support/TestWorld.h"

namespace game {
namespace {

using engine::Image;
using engine::SceneObject;
using testing_support::TestWorld;

// Hears every state in order, and the stored location index at each.
struct ManagerStateLog {
  // The two lists run in step: entry i of the second is the stored location at the moment state i
  // was heard. A test that clears one must clear the other too.
  std::vector<GameStateAction> states;
  std::vector<int32_t> locationAt;
  void OnGameStateChange(GameStateAction s) {
    states.push_back(s);
    locationAt.push_back(engine::StoredSettings::GetInt("LocationIndex", 0));
  }
};

// One scene with the manager, its three panels and their stage rows, two mute images, a bare gun
// and a location switcher with three locations that differ only in the model they show.
class GameManagerTest : public ::testing::Test {
 protected:
  // The due location switch is kept outside any manager object and would carry over from an
  // earlier test, so it is forgotten before and after each one. The log subscribes here, before
  // Build creates any component. Since the hub delivers in subscription order, it hears a state
  // before handlers added later and records the location as it was before they react.
  GameManagerTest() {
    GameManager::ForgetDueLocationSwitch();
    GameEvents::Instance().OnGameStateChange.Add(engine::Handler::Of<&ManagerStateLog::OnGameStateChange>(&log));
  }
  ~GameManagerTest() override {
    // The handler points at a member of this fixture, so it has to leave the shared hub before the
    // fixture is gone.
    GameEvents::Instance().OnGameStateChange.Remove(engine::Handler::Of<&ManagerStateLog::OnGameStateChange>(&log));
    GameManager::ForgetDueLocationSwitch();
  }

  // Builds one stage row of four markers under a panel. The same images go to the animator and
  // into the caller's two lists, so a test can read what the animator switched on or off.
  StagePanelAnimator& MakeRow(SceneObject& panel, std::vector<Image*>& current, std::vector<Image*>& complete) {
    engine::Scene& scene = panel.scene();
    SceneObject& row = scene.CreateObject("row", &panel.transform());
    for (int i = 0; i < 4; ++i) {
      current.push_back(&scene.CreateObject("current", &row.transform()).AddComponent<Image>());
      complete.push_back(&scene.CreateObject("complete", &row.transform()).AddComponent<Image>());
    }
    // Created before the animator, whose setup callback needs it to exist.
    auto& slider = scene.CreateObject("slider", &row.transform()).AddComponent<engine::Slider>();
    return row.AddComponent<StagePanelAnimator>([&](StagePanelAnimator& p) {
      p.CurrentStageImgs.assign(current.begin(), current.end());
      p.CompleteStageImgs.assign(complete.begin(), complete.end());
      p.ProgressSlider = slider;
    });
  }

  // Builds a fresh set into the scene; the pointers then name the new one.
  void Build() {
    // The lists are appended to during a build. If they kept their old entries, a second Build
    // would give Markers more than four stages, with the old images first.
    mutes.clear();
    for (auto* images : {&startCurrent, &startComplete, &endCurrent, &endComplete, &winCurrent, &winComplete}) {
      images->clear();
    }
    world.Spawn("flow", [&](SceneObject& root) {
      engine::Scene& scene = root.scene();
      start = &scene.CreateObject("StartPanel", &root.transform());
      end = &scene.CreateObject("EndPanel", &root.transform());
      win = &scene.CreateObject("WinPanel", &root.transform());
      // All three panels begin hidden, so a panel found active later was shown by the manager.
      for (SceneObject* p : {start, end, win}) p->SetActive(false);
      auto& startRow = MakeRow(*start, startCurrent, startComplete);
      auto& endRow = MakeRow(*end, endCurrent, endComplete);
      auto& winRow = MakeRow(*win, winCurrent, winComplete);
      coins = &scene.CreateObject("coins", &win->transform()).AddComponent<engine::TextLabel>();
      for (int i = 0; i < 2; ++i) mutes.push_back(&scene.CreateObject("mute", &root.transform()));
      SceneObject& gunObject = scene.CreateObject("gun", &root.transform());
      crosshair = &scene.CreateObject("crosshair", &gunObject.transform());
      gun = &gunObject.AddComponent<GunshipController>([&](GunshipController& g) { g._crosshair = *crosshair; });
      // Starting disabled means that an enabled gun later in a test was turned on by the game
      // flow.
      gun->SetEnabled(false);
      SceneObject& locationObject = scene.CreateObject("location", &root.transform());
      location = &locationObject.AddComponent<Location>([&](Location& l) {
        for (int i = 0; i < 3; ++i) {
          LocationPreset p;
          p.PlayerModel = scene.CreateObject("model" + std::to_string(i), &locationObject.transform());
          l._locations.push_back(p);
        }
      });
      // Added last because its setup callback dereferences the pointers to the panels, rows,
      // label, mute images, gun and location, which must all have been made by then.
      manager = &root.AddComponent<GameManager>([&](GameManager& m) {
        m.StartPanel = *start;
        m.EndPanel = *end;
        m.WinPanel = *win;
        m.StartPanelStage = startRow;
        m.EndPanelStages = endRow;
        m.WinPanelStages = winRow;
        m.WinCoinRewardNum = *coins;
        m.MuteImages = {*mutes[0], *mutes[1]};
        m._gunshipController = *gun;
        m._location = *location;
      });
    });
    world.Step();  // first frame: start panel, sound
  }

  // Turns a stage row into one letter per marker: C when the complete image is enabled, c when
  // only the current one is, n for neither. The complete image is tested first, so a stage with
  // both enabled reads as C. "CCcn" means two stages done, the third current and the fourth
  // untouched.
  static std::string Markers(const std::vector<Image*>& current, const std::vector<Image*>& complete) {
    std::string out;
    for (size_t i = 0; i < current.size(); ++i)
      out += complete[i]->IsEnabled() ? 'C' : current[i]->IsEnabled() ? 'c' : 'n';
    return out;
  }
  // Both images must agree here and in MutesHidden. If only one were showing, both helpers would
  // return false, so neither can stand in for the negation of the other.
  bool MutesShown() const { return mutes[0]->ActiveSelf() && mutes[1]->ActiveSelf(); }
  bool MutesHidden() const { return !mutes[0]->ActiveSelf() && !mutes[1]->ActiveSelf(); }
  // Tests mostly pass -1 as the fallback, a value that tells a key that was never written from a
  // stored 0 or 1.
  int32_t Stored(const char* key, int32_t fallback) const { return engine::StoredSettings::GetInt(key, fallback); }

  TestWorld world;
  ManagerStateLog log;
  // These pointers name objects of the latest Build only. After a scene reload they dangle until
  // Build runs again.
  GameManager* manager = nullptr;
  Location* location = nullptr;
  GunshipController* gun = nullptr;
  SceneObject* crosshair = nullptr;
  SceneObject *start = nullptr, *end = nullptr, *win = nullptr;
  engine::TextLabel* coins = nullptr;
  std::vector<SceneObject*> mutes;
  std::vector<Image*> startCurrent, startComplete, endCurrent, endComplete, winCurrent, winComplete;
};

TEST_F(GameManagerTest, NothingStoredShowsStageOneWithTheSoundOnAndTheFirstPressMutes) {
  // The counter is shared by the process, so the test compares with its value before the build.
  const uint64_t releases = engine::Resources::UnloadRequests();
  Build();
  EXPECT_EQ(engine::Resources::UnloadRequests(), releases + 1) << "unused assets released on the first frame";
  EXPECT_TRUE(start->ActiveSelf());
  EXPECT_FALSE(end->ActiveSelf());
  EXPECT_FALSE(win->ActiveSelf());
  EXPECT_EQ(Markers(startCurrent, startComplete), "cnnn");
  EXPECT_FLOAT_EQ(engine::AudioListener::Volume(), 1.0f);
  EXPECT_TRUE(MutesHidden());

  // Nothing is stored yet and the missing value counts as on, so the first press writes 0 and the
  // second writes 1.
  manager->AudioButton();
  EXPECT_EQ(Stored("Audio", -1), 0);
  EXPECT_FLOAT_EQ(engine::AudioListener::Volume(), 0.0f);
  EXPECT_TRUE(MutesShown());

  manager->AudioButton();
  EXPECT_EQ(Stored("Audio", -1), 1);
  EXPECT_FLOAT_EQ(engine::AudioListener::Volume(), 1.0f);
  EXPECT_TRUE(MutesHidden());
}

TEST_F(GameManagerTest, AStoredSoundValueOtherThanZeroOrOneShowsTheMuteImages) {
  struct Case {
    int32_t stored;
    float volume;  // the listener keeps its volume within [0, 1]
  };
  // The stored number becomes the volume after clamping: 2 and 7 end at 1, and -1 ends at 0. The
  // mute images show in all three cases, because only a stored 1 hides them.
  for (const Case& c : {Case{2, 1.0f}, Case{-1, 0.0f}, Case{7, 1.0f}}) {
    SCOPED_TRACE(c.stored);
    // Has to be stored before Build, whose first frame reads it.
    engine::StoredSettings::SetInt("Audio", c.stored);
    Build();
    EXPECT_FLOAT_EQ(engine::AudioListener::Volume(), c.volume);
    EXPECT_TRUE(MutesShown());
    // Any value but 0 counts as on, so a press turns it off.
    manager->AudioButton();
    EXPECT_EQ(Stored("Audio", -1), 0);
  }
}

TEST_F(GameManagerTest, WinningTheLastStageShowsEveryStageDoneAndSwitchesLocationAtTheNextStart) {
  // Stages count from 1, so a stored 3 puts the current mark on the third place with two done
  // before it.
  engine::StoredSettings::SetInt("GameStage", 3);
  Build();
  EXPECT_EQ(Markers(startCurrent, startComplete), "CCcn");
  manager->StartButton();
  EXPECT_FALSE(start->ActiveSelf());
  GameEvents::GameStateChange(GameStateAction::Win);

  EXPECT_TRUE(win->ActiveSelf());
  // The third stage has just been won and the mark moves to the fourth place. The stored stage is
  // already back at 1 by now, which would read "cnnn", so the win panel does not draw its row from
  // the wrapped value.
  EXPECT_EQ(Markers(winCurrent, winComplete), "CCCc");
  EXPECT_EQ(Stored("GameStage", -1), 1);
  // The fallback comes back, so the index was not written at all by the win; the switch is only
  // noted as due.
  EXPECT_EQ(Stored("LocationIndex", -1), -1);  // not switched yet
  EXPECT_TRUE(manager->IsNextLocation());

  log.states.clear();
  log.locationAt.clear();
  // The start button also works from the win panel. It raises two states in a row, and the lengths
  // are asserted first so that the locations can be matched with them.
  manager->StartButton();
  ASSERT_EQ(log.states, (std::vector<GameStateAction>{GameStateAction::GamePreStart, GameStateAction::GameStart}));
  // The log still sees location 0 at the pre-start and sees 1 at the start, so the new index is
  // stored between those two deliveries.
  EXPECT_EQ(log.locationAt, (std::vector<int32_t>{0, 1}));
  EXPECT_FALSE(manager->IsNextLocation());
  EXPECT_FALSE(win->ActiveSelf());
}

TEST_F(GameManagerTest, TheDueSwitchSurvivesTheWinPanelsReloadButNotAClosedGame) {
  engine::StoredSettings::SetInt("GameStage", 3);
  Build();
  manager->StartButton();
  GameEvents::GameStateChange(GameStateAction::Win);
  // The button only requests the reload, and the next step performs it. The due switch has to live
  // outside the manager to get past this point.
  manager->ReloadLevel();
  ASSERT_TRUE(world.scene().ReloadRequested());
  world.Step();  // the reload empties the scene (this test scene has no builder)
  ASSERT_EQ(world.scene().ObjectCount(), 0u);

  // A fresh scene still owes the switch.
  Build();
  // The win stored stage 1, so the fresh start panel begins a new row although the location has
  // not changed yet.
  EXPECT_EQ(Markers(startCurrent, startComplete), "cnnn");
  manager->StartButton();
  EXPECT_EQ(Stored("LocationIndex", -1), 1);

  // Winning location 1's last stage, then closing the game before the next start.
  engine::StoredSettings::SetInt("GameStage", 3);
  GameEvents::GameStateChange(GameStateAction::Win);
  // Stands in for closing the game: what is held in memory is lost, while the stored settings
  // stay.
  GameManager::ForgetDueLocationSwitch();
  Build();
  EXPECT_EQ(Markers(startCurrent, startComplete), "cnnn");
  manager->StartButton();
  EXPECT_EQ(Stored("LocationIndex", -1), 1);  // the same location again, from stage 1
  EXPECT_EQ(Stored("GameStage", -1), 1);
}

TEST_F(GameManagerTest, TheEndPanelComesOneScaledSecondAfterGameOverAndTheGunIsOffOutsideARun) {
  Build();
  EXPECT_FALSE(gun->IsEnabled());
  manager->StartButton();
  // No step is run after the button, so the gun and its crosshair come on within the call itself.
  EXPECT_TRUE(gun->IsEnabled());
  EXPECT_TRUE(crosshair->ActiveSelf());

  // At half speed a step of 1/60 s adds only 1/120 s of game time. 110 steps make about 0.92 s and
  // 121 make about 1.01 s, so the panel must appear in the last eleven. On real time it would have
  // shown after about 60 steps.
  engine::Time::SetTimeScale(0.5f);
  GameEvents::GameStateChange(GameStateAction::GameOver);
  EXPECT_FALSE(gun->IsEnabled());
  EXPECT_FALSE(crosshair->ActiveSelf());
  world.Step(110);  // 0.92 s of game time
  EXPECT_FALSE(end->ActiveSelf());
  world.Step(11);  // past 1 s
  EXPECT_TRUE(end->ActiveSelf());
  EXPECT_EQ(Markers(endCurrent, endComplete), "cnnn");
  EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.5f);  // a final loss leaves the time scale alone
}

TEST_F(GameManagerTest, AWinTurnsTheGunOff) {
  Build();
  manager->StartButton();
  GameEvents::GameStateChange(GameStateAction::Win);
  // Checked straight after the event, without a step, so no shot can fall in a frame after the
  // win.
  EXPECT_FALSE(gun->IsEnabled());
}

TEST_F(GameManagerTest, AContinuableLossFreezesTheGameAndContinueResumesIt) {
  Build();
  manager->StartButton();
  // Unlike the final loss, the panel appears at once. A delay counted in scaled time would never
  // run out with the time scale at 0.
  GameEvents::GameStateChange(GameStateAction::FirstGameOver);
  EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.0f);
  EXPECT_TRUE(end->ActiveSelf());
  EXPECT_TRUE(gun->IsEnabled());  // the run is not over yet

  log.states.clear();
  manager->ContinueButton();
  EXPECT_FALSE(end->ActiveSelf());
  EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
  EXPECT_EQ(log.states, std::vector<GameStateAction>{GameStateAction::Continue});

  // A frozen loss left by the retry button does not carry its pause into the fresh scene.
  GameEvents::GameStateChange(GameStateAction::FirstGameOver);
  manager->ReloadLevel();
  // The scale is back at 1 as soon as the button returns, before any step carries out the reload.
  EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
}

TEST_F(GameManagerTest, TheCoinCountEndsOnTheExactTotalWhateverTheCurveAndWhilePaused) {
  struct Case {
    const char* name;
    engine::Curve curve;
  };
  // The first two curves never arrive at 1. Taken alone they would end the count at about 10 + 0.4
  // * 37 = 24.8 and at 10, so the exact total has to be written separately at the end.
  const Case cases[] = {
      {"never reaches 1", engine::Curve::Linear(0.0f, 0.0f, 1.0f, 0.4f)},
      {"flat at 0", engine::Curve::Linear(0.0f, 0.0f, 1.0f, 0.0f)},
      {"ease", engine::Curve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Stored again in each round, because the coins added in the round before would otherwise
    // raise the start value.
    engine::StoredSettings::SetInt("Coins", 10);
    Build();
    manager->EaseCurve = c.curve;
    manager->StartButton();
    EXPECT_EQ(manager->CoinsStartValue(), 10);
    // Added after the start button has noted the 10, so the count on the win panel runs from 10 to
    // 47.
    Wallet::AddCoins(37);
    engine::Time::SetTimeScale(0.0f);  // the count runs on real time
    GameEvents::GameStateChange(GameStateAction::Win);
    // Half a second of real time, about the middle of the count. The text only has to lie between
    // start and total here, since the three curves give different values.
    world.Step(30);
    const int midway = std::stoi(coins->Text);
    EXPECT_GE(midway, 10);
    EXPECT_LE(midway, 47);
    // Brings the sum to 62 steps, just over one real second, by which time the count must be
    // finished.
    world.Step(32);
    EXPECT_EQ(coins->Text, "47");
    // The time scale is global and would stay at 0 for the next round's Build and start.
    engine::Time::SetTimeScale(1.0f);
  }
}

}  // namespace
}  // namespace game
