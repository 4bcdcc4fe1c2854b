// The real stage with nothing shooting: the vehicles thread the gaps of the rows, the car reaches
// the bunker, and once the last biker is gone the stage is won.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/StageScene.h"
#include "core/GameEvents.h"
#include "enemies/EnemiesController.h"
#include "enemies/Enemy.h"
#include "movement/Car.h"
#include "movement/WinZone.h"
#include "platform/ui/Button.h"
#include "support/TestWorld.h"
#include "track/Obstacle.h"
#include "track/ObstacleSpawner.h"

namespace {

using game::GameStateAction;

// A row as it was laid: where it stands and the lateral spans of its boxes.
struct LaidRow {
  float distance = 0.0f;
  std::vector<std::pair<float, float>> boxes;
};

LaidRow Snapshot(const game::Obstacle& o, float distance) {
  LaidRow row{distance, {}};
  for (const auto& box : o.Boxes()) {
    const auto* collider = dynamic_cast<const engine::BoxCollider*>(box->BoxCollider.Get());
    const float x = box->transform().LocalPosition().x;
    const float half = collider ? collider->Size.x * 0.5f : 0.0f;
    row.boxes.emplace_back(x - half, x + half);
  }
  return row;
}

struct Vehicle {
  std::string name;
  const game::PathFollower* follower;
  const engine::SceneObject* lane;
};

TEST(TrackScenarioTest, VehiclesThreadTheGapsAndTheCarReachesTheBunkerAndWins) {
  testing_support::TestWorld world;
  content::Stage stage;
  world.world.LoadScene("Stage", [&](engine::Scene& s) { stage = content::BuildStage(s); });
  stage.Car->MaxHp = 1000000;  // nobody shoots: the car must outlive every ram
  struct WinCounter {
    int wins = 0;
    void OnGameStateChange(GameStateAction s) { wins += s == GameStateAction::Win; }
  } counter;
  const auto handler = engine::Handler::Of<&WinCounter::OnGameStateChange>(&counter);
  game::GameEvents::Instance().OnGameStateChange.Add(handler);
  const int& wins = counter.wins;

  world.Step(5);
  ASSERT_TRUE(stage.StartButton->Click());
  const game::ObstacleSpawner& spawner = *stage.Track.Obstacles;
  std::vector<LaidRow> rows;
  const game::Obstacle* newest = nullptr;
  std::vector<float> last;
  int passes = 0;
  std::vector<std::string> faults;
  for (int frame = 0; frame < 60 * 60 && wins == 0; ++frame) {
    if (!spawner.CurrentObstacles().empty() && spawner.CurrentObstacles().back().Get() != newest) {
      newest = spawner.CurrentObstacles().back().Get();
      rows.push_back(Snapshot(*newest, spawner.Rows().back().front().y));  // the newest row is the farthest
    }
    std::vector<Vehicle> vehicles{{"car", stage.Car->Follower.Get(), stage.Car->Steering->LocalTrans.Get()}};
    for (const auto& e : stage.Enemies->Enemies) {
      if (e->sceneObject().ActiveSelf() && e->BikeModelParent->ActiveSelf()) {
        vehicles.push_back({"biker " + std::to_string(e->Number), e->PathFol.Get(), e->LocalTrans.Get()});
      }
    }
    std::vector<float> now;
    for (const Vehicle& v : vehicles) now.push_back(v.follower->DistanceTravelled);
    world.Step();
    for (size_t i = 0; i < vehicles.size(); ++i) {
      const float before = now[i];
      const float after = vehicles[i].follower->DistanceTravelled;
      const float x = vehicles[i].lane->transform().LocalPosition().x;
      for (const LaidRow& row : rows) {
        if (!(before < row.distance && row.distance <= after)) continue;
        ++passes;
        for (const auto& [from, to] : row.boxes) {
          if (x > from && x < to) {
            faults.push_back(vehicles[i].name + " at x " + std::to_string(x) + " through the row at " +
                             std::to_string(row.distance));
          }
        }
      }
    }
  }
  EXPECT_GT(rows.size(), 5u);
  EXPECT_GT(passes, 20);
  EXPECT_TRUE(faults.empty()) << faults.size() << " of " << passes
                              << " passes, first: " << (faults.empty() ? "" : faults.front());
  EXPECT_TRUE(stage.Track.Bunker->Finishing()) << "the car reached the bunker";
  EXPECT_EQ(wins, 1);
  game::GameEvents::Instance().OnGameStateChange.Remove(handler);
}

}  // namespace

namespace {

// Whatever the seed, the bikers sent in at the start ride in behind the waiting car: nobody rams
// it before the player has had time to aim.
TEST(TrackScenarioTest, NoStageIsLostBeforeThePlayerCouldAct) {
  for (uint32_t seed = 1; seed <= 25; ++seed) {
    testing_support::TestWorld world;
    engine::Random::InitState(seed);
    content::Stage stage;
    world.world.LoadScene("Stage", [&](engine::Scene& s) { stage = content::BuildStage(s); });
    world.Step(2);
    ASSERT_TRUE(stage.StartButton->Click());
    world.Step(3 * 60);  // nothing heals the car: any ram shows
    EXPECT_EQ(stage.Car->CurHp(), stage.Car->MaxHp) << "seed " << seed << ": rammed within 3 s";
  }
}

}  // namespace
