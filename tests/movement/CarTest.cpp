// The convoy car: its start two frames after GameStart, damage without clamping, and its death.
#include "movement/Car.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/GameEvents.h"
#include "support/ConvoyScene.h"

namespace {

using game::GameEvents;
using game::GameStateAction;

// Starts runs through the shared GameEvents and watches the car from outside, with a recorder that
// lists state changes and counts deaths. GameStart leads to the follower being switched on two
// frames later; damage then lowers health, and reaching 0 or less raises GameOver and OnDie once
// for that run. The next GameStart lets the car die again.
class CarTest : public ::testing::Test {
 protected:
  testing_support::TestWorld world;
  std::vector<GameStateAction> states;
  int deaths = 0;

  struct Recorder {
    CarTest* test;
    void OnGameStateChange(GameStateAction s) { test->states.push_back(s); }
    void OnCarDie() { ++test->deaths; }
  } recorder{this};

  void SetUp() override {
    GameEvents::Instance().OnGameStateChange.Add(engine::Handler::Of<&Recorder::OnGameStateChange>(&recorder));
  }
  void TearDown() override {
    // GameEvents is shared and outlives the fixture, so the handler must go before the recorder it
    // points to is destroyed.
    GameEvents::Instance().OnGameStateChange.Remove(engine::Handler::Of<&Recorder::OnGameStateChange>(&recorder));
  }
};

TEST_F(CarTest, StartsTwoFramesAfterGameStartAheadOfThePlayer) {
  testing_support::ConvoyScene convoy(world, 0);
  game::Car& car = *convoy.car;
  EXPECT_EQ(game::Car::Instance(), &car);
  EXPECT_FALSE(car.Follower->IsEnabled());
  GameEvents::GameStateChange(GameStateAction::GameStart);  // no pre-start: it still works
  world.Step();
  EXPECT_FALSE(car.Follower->IsEnabled());
  world.Step();
  EXPECT_TRUE(car.Follower->IsEnabled());
  EXPECT_EQ(car.CurHp(), 100);
  // SpawnDistance ahead of where the player stood on that frame, then one frame's travel at the
  // player speed.
  EXPECT_NEAR(car.Follower->DistanceTravelled - game::PathFollower::PlayerDistance, car.SpawnDistance + 20.0f / 60.0f,
              1e-3f);
  EXPECT_EQ(car.Follower->MovementSpeed, game::PathFollower::PlayerSpeed);
}

TEST_F(CarTest, HitsAreNotClampedAndTheCarDiesOnceARun) {
  testing_support::ConvoyScene convoy(world, 0);
  game::Car& car = *convoy.car;
  car.OnDie.Add(engine::Handler::Of<&Recorder::OnCarDie>(&recorder));
  GameEvents::GameStateChange(GameStateAction::GameStart);
  world.Step(3);
  // Drops the recorded GameStart, so the list below holds just what the damage caused.
  states.clear();
  car.TakeDamage(99);
  EXPECT_EQ(car.CurHp(), 1);
  EXPECT_TRUE(states.empty());
  // Health goes 100, 1, 0, then -5. The car dies on exactly 0; the later hits still count but do
  // not raise the loss again.
  car.TakeDamage(1);
  car.TakeDamage(5);  // the same frame: the loss is told once
  car.TakeDamage(0);
  EXPECT_EQ(car.CurHp(), -5);
  EXPECT_EQ(states, (std::vector<GameStateAction>{GameStateAction::GameOver}));
  EXPECT_EQ(deaths, 1);
  EXPECT_FALSE(car.ModelParent->ActiveSelf());
  world.Step();
  EXPECT_TRUE(car.Follower->IsEnabled()) << "the hidden car keeps driving";

  GameEvents::GameStateChange(GameStateAction::GameStart);  // a new run: it can die again
  world.Step(3);
  // The count includes the first run, so 2 means one further death.
  car.TakeDamage(100);
  EXPECT_EQ(deaths, 2);
}

TEST_F(CarTest, PreStartPlacesTheCarWhereItsRunBegins) {
  testing_support::ConvoyScene convoy(world, 0);
  world.Step();
  GameEvents::GameStateChange(GameStateAction::GamePreStart);
  // Compared without a frame in between, so the car must be placed within the call itself, with no
  // travel added yet.
  EXPECT_FLOAT_EQ(convoy.car->Follower->DistanceTravelled,
                  game::PathFollower::PlayerDistance + convoy.car->SpawnDistance);
  EXPECT_FALSE(convoy.car->Follower->IsEnabled()) << "it waits there until its start";
}

}  // namespace
