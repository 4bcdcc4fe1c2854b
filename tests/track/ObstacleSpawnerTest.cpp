// The obstacle spawner: the pool, rows laid ahead of the player, the oldest row leaving, the
// bunker's entrances as the last row, and what each game state does to it.
#include "track/ObstacleSpawner.h"

#include <gtest/gtest.h>

#include <set>

#include "core/GameEvents.h"
#include "movement/WinZone.h"
#include "support/ConvoyScene.h"
#include "support/TrackFixtures.h"
#include "track/Obstacle.h"

namespace {

using game::GameEvents;
using game::GameStateAction;
using game::Obstacle;
using game::ObstacleSpawner;

// Drives the obstacle spawner through game state changes and counted frames, then compares three
// views of it: the pool of instances, the obstacles now on the road and the record of rows laid.
// Configure must run before a state change is sent, because the pool is built from the templates
// in the frames it steps. GamePreStart then lays a row at once, and further rows follow one wait
// apart. The frame counts used here assume about 60 frames to a second.
class ObstacleSpawnerTest : public ::testing::Test {
 protected:
  testing_support::TestWorld world;
  testing_support::ConvoyScene convoy{world, 0};
  // This reference is taken from convoy, and convoy is built on world, so the three members must
  // stay declared in this order.
  ObstacleSpawner& spawner = *convoy.spawner;
  game::WinZone* zone = nullptr;

  // Two kinds (two and three lanes), rows every 1 s, the finish `finishAhead` past the player.
  void Configure(std::vector<engine::Template> kinds, float finishAhead = 5000.0f) {
    world.Spawn("Bunker", [&](engine::SceneObject& o) {
      auto& follower = o.AddComponent<game::PathFollower>([&](game::PathFollower& f) {
        f.Path = convoy.road;
        f.MovementSpeed = 0.0f;
      });
      zone = &o.AddComponent<game::WinZone>([&](game::WinZone& z) {
        z.PathFollower = follower;
        // The entrance is a child of the bunker, so its local x of 2.5 is its sideways place on
        // the road. The bunker row test expects exactly that lane.
        engine::SceneObject& entrance = world.scene().CreateObject("Entrance", &o.transform());
        entrance.transform().SetLocalPosition({2.5f, 0, 0});
        z._targetPathsEnters = {entrance};
      });
    });
    zone->PathFollower->DistanceTravelled = convoy.player->DistanceTravelled + finishAhead;
    spawner.ObstacleTemplates = std::move(kinds);
    spawner.PlayerPathFollower = convoy.player;
    // Equal bounds turn the random wait into a fixed one, which lets the tests predict rows from
    // frame counts.
    spawner.TimeBetweenObstacleSpawns = {1.0f, 1.0f};
    spawner._winZone = zone;
    world.Step(3);  // first frame: the pool; one frame later it is put away
  }
  void ConfigureTwoKinds(float finishAhead = 5000.0f) {
    Configure({testing_support::RowTemplate("A", {-3, 3}), testing_support::RowTemplate("B", {-4, 0, 4})}, finishAhead);
  }
  int ActiveObstacles() const {
    int n = 0;
    for (const auto& kind : spawner.Pool()) {
      // The whole pool is counted, not CurrentObstacles, so an instance left active after leaving
      // the road would show up.
      for (const auto& o : kind) n += o->sceneObject().ActiveSelf();
    }
    return n;
  }
};

TEST_F(ObstacleSpawnerTest, ThePoolIsMadeOnTheFirstFrameAndPutAway) {
  ConfigureTwoKinds();
  ASSERT_EQ(spawner.Pool().size(), 2u);
  // Four instances of each kind, as many as there can be rows on the road at once.
  EXPECT_EQ(spawner.Pool()[0].size(), 4u);
  EXPECT_EQ(spawner.Pool()[1][0]->sceneObject().Name, "B");
  EXPECT_EQ(ActiveObstacles(), 0);
  EXPECT_TRUE(spawner.Rows().empty());
}

TEST_F(ObstacleSpawnerTest, PreStartLaysTheFirstRowAheadAtOnceAndRowsAlternateKinds) {
  ConfigureTwoKinds();
  GameEvents::GameStateChange(GameStateAction::GamePreStart);
  ASSERT_EQ(spawner.Rows().size(), 1u);
  EXPECT_FLOAT_EQ(spawner.Rows()[0].front().y, convoy.player->DistanceTravelled + 100.0f);
  ASSERT_EQ(spawner.CurrentObstacles().size(), 1u);
  const Obstacle* first = spawner.CurrentObstacles()[0].Get();
  EXPECT_TRUE(first->sceneObject().ActiveSelf());
  EXPECT_EQ(spawner.Rows()[0].size(), first->TargetPathsEnters.size()) << "one lane per marker";
  // Three waits of 60 frames with a frame to spare for each: with the row laid at the start that
  // makes four.
  world.Step(61 * 3);
  ASSERT_GE(spawner.CurrentObstacles().size(), 4u);
  for (size_t i = 1; i < spawner.CurrentObstacles().size(); ++i) {
    EXPECT_NE(spawner.CurrentObstacles()[i]->sceneObject().Name, spawner.CurrentObstacles()[i - 1]->sceneObject().Name)
        << "two rows in a row are never of the same kind";
  }
}

TEST(ObstacleSpawnerFirstDrawTest, TheFirstKindDrawnIsAlwaysAccepted) {
  for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
    testing_support::TestWorld world;
    testing_support::ConvoyScene convoy(world, 0);
    convoy.spawner->ObstacleTemplates = {testing_support::RowTemplate("A", {0}),
                                         testing_support::RowTemplate("B", {0})};
    convoy.spawner->PlayerPathFollower = convoy.player;
    // The pool has to be ready before the seed is set, so that building it cannot use up random
    // numbers.
    world.Step(3);
    engine::Random::InitState(seed);
    // Seeding twice replays the same sequence: this draw predicts the kind, and the spawner's
    // first draw must then give the same number. A spawner that rejected its first pick would draw
    // again and could end up with the other kind.
    const int expected = engine::Random::Range(0, 2);
    engine::Random::InitState(seed);
    GameEvents::GameStateChange(GameStateAction::GamePreStart);
    EXPECT_EQ(convoy.spawner->CurrentObstacles()[0]->sceneObject().Name, expected == 0 ? "A" : "B") << "seed " << seed;
  }
}

TEST_F(ObstacleSpawnerTest, TheFifthRowRemovesTheFirstAndRowsKeepComingAfterGameOver) {
  ConfigureTwoKinds();
  GameEvents::GameStateChange(GameStateAction::GamePreStart);
  Obstacle* first = spawner.CurrentObstacles()[0].Get();
  // The fourth row is due after three waits, about 180 frames, so 400 is only a ceiling that stops
  // a failing run.
  world.StepUntil([&] { return spawner.Rows().size() == 4; }, 400);
  EXPECT_TRUE(first->sceneObject().ActiveSelf());
  GameEvents::GameStateChange(GameStateAction::GameOver);
  ASSERT_TRUE(world.StepUntil([&] { return spawner.Rows().size() == 5; }, 400)) << "rows keep coming after GameOver";
  EXPECT_FALSE(first->sceneObject().ActiveSelf());
  EXPECT_EQ(spawner.CurrentObstacles().size(), 4u);
  EXPECT_EQ(ActiveObstacles(), 4);
  // The road holds at most four obstacles while the record goes on growing, so the two sizes part
  // from the fifth row on.
  EXPECT_EQ(spawner.Rows().size(), 5u) << "the record keeps every row laid";
}

TEST_F(ObstacleSpawnerTest, TheBunkerRowComesAfterTheFirstWaitAndSpawningEnds) {
  // Rows are laid 100 ahead, so with the finish at 50 even the first row lies beyond it.
  ConfigureTwoKinds(50.0f);  // the finish is already near
  GameEvents::GameStateChange(GameStateAction::GamePreStart);
  ASSERT_EQ(spawner.Rows().size(), 1u) << "the first row is laid all the same";
  world.Step(70);
  ASSERT_EQ(spawner.Rows().size(), 2u);
  const auto& bunkerRow = spawner.Rows().back();
  ASSERT_EQ(bunkerRow.size(), 1u);
  EXPECT_FLOAT_EQ(bunkerRow[0].x, 2.5f);
  // 300 frames is about five waits, enough for several more rows if spawning were still on.
  world.Step(300);
  EXPECT_EQ(spawner.Rows().size(), 2u) << "nothing after the bunker row";
}

TEST_F(ObstacleSpawnerTest, WinStopsSpawningAndTheNextStartResetsEverything) {
  ConfigureTwoKinds();
  GameEvents::GameStateChange(GameStateAction::GamePreStart);
  world.Step(70);
  ASSERT_EQ(spawner.Rows().size(), 2u);
  // This hides the obstacle's model, which gives the restart something to restore.
  spawner.CurrentObstacles()[0]->Explode(false);
  GameEvents::GameStateChange(GameStateAction::Win);
  world.Step(300);
  EXPECT_EQ(spawner.Rows().size(), 2u);
  GameEvents::GameStateChange(GameStateAction::GamePreStart);
  // No step lies between the state change and this check: the old rows are dropped and the first
  // new one is laid inside the call.
  EXPECT_EQ(spawner.Rows().size(), 1u);
  EXPECT_EQ(ActiveObstacles(), 1);
  // All instances are checked because the exploded one need not be the one laid again; a restart
  // has to repair those that stay in the pool too.
  for (const auto& kind : spawner.Pool()) {
    for (const auto& o : kind) EXPECT_TRUE(o->_model->ActiveSelf()) << "restored";
  }
}

TEST_F(ObstacleSpawnerTest, ASingleKindNeverLaysAnInstanceThatIsStillOnTheRoad) {
  Configure({testing_support::RowTemplate("Only", {0})});
  GameEvents::GameStateChange(GameStateAction::GamePreStart);
  // Nine rounds with four instances means they are reused. With one kind there is no other to
  // switch to, so the instances have to be taken in turn.
  for (int row = 0; row < 9; ++row) {
    std::set<const Obstacle*> onRoad;
    for (const auto& o : spawner.CurrentObstacles()) {
      EXPECT_TRUE(o->sceneObject().ActiveSelf());
      // insert reports false for a pointer already in the set, which would mean one object stands
      // for two rows.
      EXPECT_TRUE(onRoad.insert(o.Get()).second) << "laid twice at once";
    }
    EXPECT_LE(spawner.CurrentObstacles().size(), 4u);
    world.Step(61);
  }
  EXPECT_EQ(spawner.CurrentObstacles().size(), 4u);
}

TEST_F(ObstacleSpawnerTest, DisableAllObstaclesClearsTheRoadAtOnceOrShrinking) {
  ConfigureTwoKinds();
  GameEvents::GameStateChange(GameStateAction::GamePreStart);
  world.Step(70);
  // Both pointers are taken first, because the call below empties the list while the objects are
  // still shrinking.
  Obstacle* a = spawner.CurrentObstacles()[0].Get();
  Obstacle* b = spawner.CurrentObstacles()[1].Get();
  spawner.DisableAllObstacles(true);
  EXPECT_TRUE(spawner.CurrentObstacles().empty());
  EXPECT_TRUE(a->sceneObject().ActiveSelf()) << "still shrinking";
  // 40 frames outlast the half-second shrink. Together with the 70 before they make 110, short of
  // the third row at about 120, so neither obstacle can be laid again meanwhile.
  world.Step(40);
  EXPECT_FALSE(a->sceneObject().ActiveSelf());
  EXPECT_FALSE(b->sceneObject().ActiveSelf());
}

}  // namespace
