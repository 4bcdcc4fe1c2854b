// The bunker: placed ahead of the car at the start, the finish when the car drives in (once, how
// ever many of its colliders enter), the coasting stop, the doors that shut the car in, and the
// win check.
#include "movement/WinZone.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/GameEvents.h"
#include "platform/animation/AnimationClip.h"
#include "platform/physics/Collider.h"
#include "movement/Car.h"
#include "support/ConvoyScene.h"

namespace {

using game::GameEvents;
using game::GameStateAction;

class WinZoneTest : public ::testing::Test {
 protected:
  testing_support::TestWorld world;
  testing_support::ConvoyScene convoy{world, 2};
  game::WinZone* zone = nullptr;
  engine::Collider* carCollider = nullptr;
  std::vector<GameStateAction> states;

  struct Recorder {
    WinZoneTest* test;
    void OnGameStateChange(GameStateAction s) { test->states.push_back(s); }
  } recorder{this};

  void SetUp() override {
    world.Spawn("Bunker", [&](engine::SceneObject& o) {
      auto& follower = o.AddComponent<game::PathFollower>([&](game::PathFollower& f) {
        f.Path = convoy.road;
        f.MovementSpeed = 0.0f;
      });
      auto& bunker = o.AddComponent<engine::AnimationPlayer>([](engine::AnimationPlayer& p) {
        p.PlayOnEnable = false;
        p.AddClip(engine::AnimationClip("BunkerOpen", 1.0f));
        p.AddClip(engine::AnimationClip("BunkerClose", 1.0f));
      });
      zone = &o.AddComponent<game::WinZone>([&](game::WinZone& z) {
        z.PathFollower = follower;
        z._bunkerAnimation = bunker;
        z._enemiesController = convoy.controller;
      });
    });
    carCollider = convoy.car->sceneObject().GetComponentInChildren<engine::Collider>();
    GameEvents::Instance().OnGameStateChange.Add(engine::Handler::Of<&Recorder::OnGameStateChange>(&recorder));
    world.Step();  // first frames: the zone reads the car's speed
  }
  void TearDown() override {
    GameEvents::Instance().OnGameStateChange.Remove(engine::Handler::Of<&Recorder::OnGameStateChange>(&recorder));
  }
  int Wins() const { return static_cast<int>(std::count(states.begin(), states.end(), GameStateAction::Win)); }
  void Start() {
    zone->_finishEnemiesSpawningTime = 0.0f;  // no bikers join once the car is in
    GameEvents::GameStateChange(GameStateAction::GamePreStart);
    GameEvents::GameStateChange(GameStateAction::GameStart);
    world.Step(3);
  }
  // Takes every biker off the road, as kills and rams do.
  void ClearRoad(const game::Enemy* keep = nullptr) {
    for (const auto& e : convoy.controller->Enemies) {
      if (e.Get() != keep) e->ReturnToEc(true);
    }
  }
};

TEST_F(WinZoneTest, TheStartPlacesTheBunkerTheLevelTimeOfTheCarAheadAndOpensIt) {
  convoy.car->Follower->MovementSpeed = 14.0f;
  zone->OnFirstFrame();  // as if the scene had given the car that speed
  GameEvents::GameStateChange(GameStateAction::GamePreStart);
  const float carAtStart = convoy.car->Follower->DistanceTravelled;
  GameEvents::GameStateChange(GameStateAction::GameStart);
  EXPECT_FLOAT_EQ(zone->PathFollower->DistanceTravelled, carAtStart + 30.0f * 14.0f);
  EXPECT_EQ(zone->_bunkerAnimation->CurrentClip(), "BunkerOpen");
}

TEST_F(WinZoneTest, WithNoEnemyLeftWinComesAtTheFirstCheckAfterTheDoorsShutAndCountsOnce) {
  Start();
  zone->OnTriggerEnter(*carCollider);
  // A second collider of the same car entering: the finish has begun and is not begun again.
  engine::SceneObject& second = world.scene().CreateObject("Bumper", &convoy.car->transform());
  zone->OnTriggerEnter(second.AddComponent<engine::BoxCollider>());
  world.Step();
  ClearRoad();
  EXPECT_TRUE(zone->Finishing());
  EXPECT_EQ(zone->_bunkerAnimation->CurrentClip(), "BunkerClose");
  // The doors take the close clip's second; the check at one second finds them still moving.
  world.Step(60);
  EXPECT_TRUE(zone->DoorsClosed());
  EXPECT_EQ(Wins(), 0);
  world.Step(58);
  EXPECT_EQ(Wins(), 0);
  world.Step(2);
  EXPECT_EQ(Wins(), 1);
  world.Step(60 * 5);
  EXPECT_EQ(Wins(), 1) << "a stage won once counts once";
}

TEST_F(WinZoneTest, OtherCollidersAreIgnored) {
  Start();
  engine::SceneObject& stray = world.Spawn("Stray");
  zone->OnTriggerEnter(stray.AddComponent<engine::SphereCollider>());
  world.Step(120);
  EXPECT_FALSE(zone->Finishing());
  EXPECT_EQ(Wins(), 0);
}

TEST_F(WinZoneTest, TheCarCoastsToAStopKeepingAboutAThirdOfItsSpeedAfterOneSecond) {
  Start();
  game::PathFollower& car = *convoy.car->Follower;
  car.MovementSpeed = 20.0f;
  zone->OnTriggerEnter(*carCollider);  // the first shrink step runs inside the call
  world.Step(59);
  EXPECT_NEAR(car.MovementSpeed / 20.0f, std::pow(1.0f - 1.0f / 60.0f, 60.0f), 2e-3f);
  world.Step(3);
  EXPECT_EQ(car.MovementSpeed, 0.0f) << "then it stops dead";
}

TEST_F(WinZoneTest, EnemiesStillRidingDelayTheWinAndSlowDown) {
  Start();
  game::Enemy& rider = *convoy.controller->Enemies[0];
  rider.Init(30.0f, 1.0f, 100, -40.0f, true);
  zone->OnTriggerEnter(*carCollider);
  world.Step();
  ClearRoad(&rider);
  world.Step(130);
  EXPECT_NEAR(rider.PathFol->MovementSpeed, 15.0f, 0.5f) << "slowed to 15 over 2 s";
  EXPECT_EQ(Wins(), 0);
  EXPECT_TRUE(convoy.controller->IsStopped());
  rider.ReturnToEc(true);
  world.Step(61);
  EXPECT_EQ(Wins(), 1);
}

// Once the doors are shut the car is out of reach: a biker riding at them blows up against them,
// and its blast, right beside the car, hurts nothing and counts as no kill.
TEST_F(WinZoneTest, ABikerAtTheClosedDoorsExplodesAndHurtsNothing) {
  Start();
  zone->OnTriggerEnter(*carCollider);
  world.Step();
  ClearRoad();
  world.Step(62);
  ASSERT_TRUE(zone->DoorsClosed());
  game::Car& car = *convoy.car;
  car.Follower->MoveTo(zone->DoorsDistance() + 1.5f);  // parked just behind the doors
  int kills = 0;
  struct KillCounter {
    int* kills;
    void OnDie(game::Enemy*) { ++*kills; }
  } counter{&kills};
  game::Enemy::OnDie.Add(engine::Handler::Of<&KillCounter::OnDie>(&counter));
  game::Enemy& rider = *convoy.controller->Enemies[0];
  rider.Init(20.0f, 0.0f, 100, zone->DoorsDistance() - game::PathFollower::PlayerDistance - 6.0f, true);
  ASSERT_FALSE(rider.Exploded());
  world.Step(30);
  EXPECT_TRUE(rider.Exploded()) << "it reached the doors";
  EXPECT_LE(rider.PathFol->DistanceTravelled, zone->DoorsDistance()) << "it never got past them";
  EXPECT_FALSE(rider.BikeModelParent->ActiveSelf());
  EXPECT_EQ(car.CurHp(), car.MaxHp);
  EXPECT_EQ(kills, 0);
  world.Step(60 * 3);
  EXPECT_EQ(Wins(), 1) << "the last biker gone, the stage is won";
  game::Enemy::OnDie.Remove(engine::Handler::Of<&KillCounter::OnDie>(&counter));
}

// From the car's entry the closing doorway is already a wall: a biker that reaches it before the
// doors are down blows up against it and hurts nothing, so the car that made it in is not lost.
TEST_F(WinZoneTest, ABikerAtTheClosingDoorwayExplodesAndHurtsNothing) {
  Start();
  zone->OnTriggerEnter(*carCollider);
  world.Step();
  ClearRoad();
  world.Step();
  game::Car& car = *convoy.car;
  car.Follower->MoveTo(zone->DoorsDistance() + 1.5f);  // just through the doorway
  game::Enemy& rider = *convoy.controller->Enemies[0];
  rider.Init(20.0f, 0.0f, 100, zone->DoorsDistance() - game::PathFollower::PlayerDistance - 3.0f, true);
  world.Step(12);
  EXPECT_FALSE(zone->DoorsClosed()) << "the doors are still coming down";
  EXPECT_TRUE(rider.Exploded()) << "it reached the doorway";
  EXPECT_LE(rider.PathFol->DistanceTravelled, zone->DoorsDistance());
  EXPECT_EQ(car.CurHp(), car.MaxHp);
}

// Until the doors are shut a ram still counts, and a car lost then is a lost stage: no Win follows.
TEST_F(WinZoneTest, ARamBeforeTheDoorsCloseStillCountsAndALossThenIsNoWin) {
  Start();
  game::Car& car = *convoy.car;
  zone->OnTriggerEnter(*carCollider);
  world.Step();
  ClearRoad();
  world.Step();
  game::Enemy& rider = *convoy.controller->Enemies[0];
  const float carAhead = car.Follower->DistanceTravelled - game::PathFollower::PlayerDistance;
  rider.Init(20.0f, 0.0f, 100, carAhead - 0.5f, true);
  world.Step(2);
  EXPECT_FALSE(zone->DoorsClosed());
  EXPECT_EQ(car.CurHp(), car.MaxHp - rider.ExplosionDamage);

  car.TakeDamage(car.CurHp() - 1);
  game::Enemy& second = *convoy.controller->Enemies[1];
  second.Init(20.0f, 0.0f, 100, car.Follower->DistanceTravelled - game::PathFollower::PlayerDistance - 0.5f, true);
  world.Step(2);
  EXPECT_LE(car.CurHp(), 0);
  EXPECT_EQ(std::count(states.begin(), states.end(), GameStateAction::GameOver), 1);
  ClearRoad();
  world.Step(60 * 4);
  EXPECT_FALSE(zone->DoorsClosed()) << "a lost car is not shut in";
  EXPECT_EQ(Wins(), 0);
}

}  // namespace
