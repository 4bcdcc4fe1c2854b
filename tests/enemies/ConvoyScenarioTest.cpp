// A whole run without the player: the enemies close in on the car, rush and ram it until it dies.
#include <gtest/gtest.h>

#include <vector>

#include "core/GameEvents.h"
#include "support/ConvoyScene.h"

namespace {

using game::GameEvents;
using game::GameStateAction;

TEST(ConvoyScenarioTest, EnemiesCloseInRushAndRamUntilTheCarDies) {
  testing_support::TestWorld world;
  testing_support::ConvoyScene convoy(world, 5);
  std::vector<GameStateAction> states;
  struct Recorder {
    std::vector<GameStateAction>* out;
    void OnGameStateChange(GameStateAction s) { out->push_back(s); }
  } recorder{&states};
  auto handler = engine::Handler::Of<&Recorder::OnGameStateChange>(&recorder);
  GameEvents::Instance().OnGameStateChange.Add(handler);

  world.Step();  // the scene's first frame comes before the start press
  GameEvents::GameStateChange(GameStateAction::GamePreStart);
  GameEvents::GameStateChange(GameStateAction::GameStart);
  bool closedIn = false;  // a live enemy within rushing distance of the car
  int hits = 0;
  int lastHp = 0;
  const bool over = world.StepUntil(
      [&] {
        const engine::Vector3 car = convoy.car->transform().Position();
        for (const auto& e : convoy.controller->Enemies) {
          if (!e->BikeModelParent->ActiveSelf() || !e->sceneObject().ActiveSelf()) continue;
          closedIn |= engine::Vector3::Distance(e->transform().Position(), car) <= e->RushDistance;
        }
        if (convoy.car->CurHp() < lastHp) ++hits;
        lastHp = convoy.car->CurHp();
        return !states.empty() && states.back() == GameStateAction::GameOver;
      },
      60 * 60);
  GameEvents::Instance().OnGameStateChange.Remove(handler);

  ASSERT_TRUE(over) << "the car still had " << convoy.car->CurHp() << " health after a minute";
  EXPECT_TRUE(closedIn);
  EXPECT_GE(hits, 2) << "100 health takes three rams of 35 (two may land in one frame)";
  EXPECT_EQ(states.back(), GameStateAction::GameOver);
  EXPECT_LE(convoy.car->CurHp(), 0);
  world.Step(120);  // the run winds down without trouble
  EXPECT_TRUE(convoy.controller->IsStopped());
}

}  // namespace
