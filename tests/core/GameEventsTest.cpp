// The game-state hub: delivery order, and that it outlives a scene reload.
#include "core/GameEvents.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/TestWorld.h"

namespace {

using game::GameEvents;
using game::GameStateAction;
using game::PlayerControlAction;

// Lives outside any scene, so what the listeners heard can still be read after a reload has
// destroyed them. Being shared by all tests in the file, it is emptied in SetUp.
std::vector<std::pair<int, GameStateAction>> heardStates;

// Subscribes when created and unsubscribes when destroyed, like the game's listeners.
class StateListener : public engine::Behaviour {
 public:
  int Id = 0;
  void OnCreate() override {
    // The handler is made from the method and this object. OnDestroy has to build it from the same
    // two, or Remove would not find the entry added here.
    GameEvents::Instance().OnGameStateChange.Add(engine::Handler::Of<&StateListener::OnGameStateChange>(this));
  }
  void OnDestroy() override {
    // The hub outlives the scene, so a handler left behind would point at a destroyed listener and
    // be called on the next event.
    GameEvents::Instance().OnGameStateChange.Remove(engine::Handler::Of<&StateListener::OnGameStateChange>(this));
  }
  void OnGameStateChange(GameStateAction state) { heardStates.emplace_back(Id, state); }
};

class GameEventsTest : public ::testing::Test {
 protected:
  void SetUp() override { heardStates.clear(); }
};

TEST_F(GameEventsTest, RaisingWithNoListenersDoesNothing) {
  // The hub is shared by the whole process and may already hold handlers, so counts are compared
  // with this starting value and not with zero.
  const size_t before = GameEvents::Instance().OnGameStateChange.Count();
  GameEvents::GameStateChange(GameStateAction::Win);
  GameEvents::ControlAction(PlayerControlAction::StartedMoving);
  EXPECT_EQ(GameEvents::Instance().OnGameStateChange.Count(), before);
  EXPECT_TRUE(heardStates.empty());
}

TEST_F(GameEventsTest, ListenersHearInSubscriptionOrderAndTheHubSurvivesAReload) {
  testing_support::TestWorld world;
  const size_t before = GameEvents::Instance().OnGameStateChange.Count();
  // Kept outside the scene builder and captured by reference. When the reload runs the builder
  // again the numbering goes on, so the new listeners are 3 and 4 and can be told from the old 1
  // and 2.
  int nextId = 0;
  world.world.LoadScene("Stage", [&](engine::Scene& s) {
    for (int i = 0; i < 2; ++i) {
      s.CreateObject("listener").AddComponent<StateListener>([&](StateListener& l) { l.Id = ++nextId; });
    }
  });
  GameEvents::GameStateChange(GameStateAction::GamePreStart);
  GameEvents::GameStateChange(GameStateAction::GameStart);
  // Both listeners hear the first state before either hears the second, so each event is delivered
  // in full before the call returns.
  EXPECT_EQ(heardStates, (std::vector<std::pair<int, GameStateAction>>{{1, GameStateAction::GamePreStart},
                                                                       {2, GameStateAction::GamePreStart},
                                                                       {1, GameStateAction::GameStart},
                                                                       {2, GameStateAction::GameStart}}));
  heardStates.clear();
  GameEvents* hub = &GameEvents::Instance();
  // This only asks for the reload; the step after it destroys the old listeners and builds the new
  // ones.
  world.world.ActiveScene().RequestReload();
  world.Step();
  EXPECT_EQ(&GameEvents::Instance(), hub);
  // Two handlers were removed by OnDestroy and two were added by OnCreate, so the count is again
  // two above the start. Without the removal it would be four.
  EXPECT_EQ(GameEvents::Instance().OnGameStateChange.Count(), before + 2) << "only the new scene's handlers";
  GameEvents::GameStateChange(GameStateAction::GameOver);
  EXPECT_EQ(heardStates, (std::vector<std::pair<int, GameStateAction>>{{3, GameStateAction::GameOver},
                                                                       {4, GameStateAction::GameOver}}));
}

TEST_F(GameEventsTest, ControlActionsHaveTheirOwnList) {
  std::vector<PlayerControlAction> actions;
  struct Probe {
    std::vector<PlayerControlAction>* out;
    void OnControlAction(PlayerControlAction a) { out->push_back(a); }
  } probe{&actions};
  // Kept in a variable so that the very same handler is passed to Add and later to Remove. It
  // points at the local probe, so it must be off the list before the test returns.
  auto handler = engine::Handler::Of<&Probe::OnControlAction>(&probe);
  GameEvents::Instance().OnControlAction.Add(handler);
  GameEvents::ControlAction(PlayerControlAction::StartedMoving);
  // Raised between two control actions to show that a state change does not reach this list.
  GameEvents::GameStateChange(GameStateAction::GameStart);
  GameEvents::ControlAction(PlayerControlAction::StoppedMoving);
  GameEvents::Instance().OnControlAction.Remove(handler);
  // Comes after the removal, so it must not appear as a third entry below.
  GameEvents::ControlAction(PlayerControlAction::StartedMoving);
  EXPECT_EQ(actions,
            (std::vector<PlayerControlAction>{PlayerControlAction::StartedMoving, PlayerControlAction::StoppedMoving}));
}

}  // namespace
