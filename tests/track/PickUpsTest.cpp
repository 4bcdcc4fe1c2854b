// Pickups: the spawner's pool handed out in turn with a lifetime each, the pickup's shell, coins
// shifted sideways and chests that pay.
#include "track/PickUpsSpawner.h"

#include <gtest/gtest.h>

#include "core/GameEvents.h"
#include "core/Wallet.h"
#include "support/ConvoyScene.h"
#include "support/TrackFixtures.h"
#include "track/Chest.h"
#include "track/CoinPickUp.h"
#include "track/PickUp.h"

namespace {

using game::GameEvents;
using game::GameStateAction;

// Checks how pickups are taken from a pool, placed ahead of the player and ended by a lifetime,
// then tests a lone pickup, a coin and a chest without the spawner. The pool works as a ring: the
// object handed out goes to the back, so its last entry is the newest one placed. GameStart begins
// the spawning, while Win and GamePreStart stop it. The checks count active objects after a known
// number of frames, at about 60 a second.
class PickUpsSpawnerTest : public ::testing::Test {
 protected:
  testing_support::TestWorld world;
  testing_support::ConvoyScene convoy{world, 0};
  game::PickUpsSpawner* spawner = nullptr;

  void SetUp() override {
    world.Spawn("PickUps", [&](engine::SceneObject& o) {
      spawner = &o.AddComponent<game::PickUpsSpawner>([&](game::PickUpsSpawner& s) {
        s._playerPathFollower = convoy.player;
        s._pickUpsTemplates = {testing_support::PickUpTemplate("A"), testing_support::PickUpTemplate("B"),
                               testing_support::PickUpTemplate("C")};
        // A fixed delay of 1 s against a lifetime of 2.5 s makes lifetimes overlap, so the number
        // of active pickups can be worked out for a given time.
        s._spawnDelay = {1.0f, 1.0f};
        s._lifeTime = 2.5f;
      });
    });
  }
  int Active() const {
    int n = 0;
    for (const auto& p : spawner->Pool()) n += p->ActiveSelf();
    return n;
  }
};

TEST_F(PickUpsSpawnerTest, HandsOutFiveOfEachTemplateInTurnAheadOfThePlayer) {
  // Three templates times five copies. No step comes first: the pool is there as soon as the
  // object has been spawned.
  ASSERT_EQ(spawner->Pool().size(), 15u);
  EXPECT_EQ(Active(), 0);
  std::string order;
  // One call more than the pool holds, so the last letter shows the turn coming round to the first
  // A. Taking an object this way does not activate it, as the count of 1 after GameStart confirms.
  for (int i = 0; i < 16; ++i) order += spawner->GetPickUp()->Name;
  EXPECT_EQ(order, "AAAAABBBBBCCCCCA");

  GameEvents::GameStateChange(GameStateAction::GameStart);
  EXPECT_EQ(Active(), 1) << "the first one at once";
  const engine::SceneObject* placed = spawner->Pool().back().Get();
  EXPECT_LT(engine::Vector3::Distance(placed->transform().Position(),
                                      convoy.road->PointAtDistance(convoy.player->DistanceTravelled + 100.0f)),
            1e-3f);
}

TEST_F(PickUpsSpawnerTest, EachLivesItsLifetimeAndTheStartStopsTheClocksButLeavesThemOut) {
  GameEvents::GameStateChange(GameStateAction::GameStart);
  world.Step(61);
  EXPECT_EQ(Active(), 2);
  world.Step(60 * 2);  // placed at 0, 1, 2 and 3 s: the first has lived its 2.5 s
  // Four have been placed by now and one has ended, which leaves three.
  EXPECT_EQ(Active(), 3);
  GameEvents::GameStateChange(GameStateAction::GamePreStart);
  // With their clocks running, the three would have ended at 3.5, 4.5 and 5.5 s, well inside these
  // five seconds. The steady count also shows that no new ones are placed.
  world.Step(60 * 5);
  EXPECT_EQ(Active(), 3) << "placed before the start, they stay until handed out again";
}

TEST_F(PickUpsSpawnerTest, AnObjectHandedOutAgainIsMovedAndItsEarlierLifetimeStillEndsIt) {
  spawner->_lifeTime = 10.0f;
  engine::SceneObject& obj = *spawner->Pool().front();
  // The spawning loop was never started, so the test activates the object itself and calls Spawn
  // directly.
  obj.SetActive(true);
  spawner->Spawn(obj);
  world.Step(60 * 4);
  // Moving the player makes the new place differ from the old one, so the check below fails if the
  // object stays put.
  convoy.player->DistanceTravelled += 500.0f;
  spawner->Spawn(obj);  // handed out again 4 s into its first life
  EXPECT_LT(engine::Vector3::Distance(obj.transform().Position(),
                                      convoy.road->PointAtDistance(convoy.player->DistanceTravelled + 100.0f)),
            1e-3f);
  // 4 s and 6 s bring the first lifetime to its 10 s, with two frames to spare. The second one
  // would run until 14 s.
  world.Step(60 * 6 + 2);
  EXPECT_FALSE(obj.ActiveSelf()) << "the first lifetime ends it";
}

TEST_F(PickUpsSpawnerTest, WinStopsTheSpawning) {
  GameEvents::GameStateChange(GameStateAction::GameStart);
  GameEvents::GameStateChange(GameStateAction::Win);
  // Two more pickups would be due in these two seconds. The first one, with its 2.5 s, is still
  // out, so the count stays at exactly 1.
  world.Step(60 * 2);
  EXPECT_EQ(Active(), 1);
}

TEST(PickUpTest, RemovingHidesAtOnceAndDeactivatesLaterOnlyWhenOut) {
  testing_support::TestWorld world;
  engine::SceneObject& out = world.scene().Instantiate(testing_support::PickUpTemplate("P"));
  game::PickUp& pickUp = *out.GetComponent<game::PickUp>();
  pickUp.RemoveVisuals();
  EXPECT_FALSE(pickUp.Model->ActiveSelf());
  EXPECT_TRUE(out.ActiveSelf());
  // 85 frames are about 1.42 s and the ten after them make 1.58 s, so the two checks stand on
  // either side of the 1.5 s delay.
  world.Step(85);
  EXPECT_TRUE(out.ActiveSelf());
  world.Step(10);
  EXPECT_FALSE(out.ActiveSelf()) << "1.5 s later";

  // Init brings the model back but leaves the object itself inactive, which is the state the next
  // call needs.
  pickUp.Init();
  EXPECT_TRUE(pickUp.Model->ActiveSelf());
  pickUp.RemoveVisuals();  // inactive: only hidden
  EXPECT_FALSE(pickUp.Model->ActiveSelf());
}

TEST(PickUpTest, ACoinShiftsSidewaysAndAChestPaysWhenOpened) {
  testing_support::TestWorld world;
  game::CoinPickUp* coin = nullptr;
  game::Chest* chest = nullptr;
  world.Spawn("Coin", [&](engine::SceneObject& o) {
    engine::SceneObject& main = world.scene().CreateObject("Main", &o.transform());
    coin = &o.AddComponent<game::CoinPickUp>([&](game::CoinPickUp& c) { c.MainTrans = main; });
    chest = &o.AddComponent<game::Chest>();
  });
  // A range of zero leaves x no freedom, so the whole position can be compared, including the
  // fixed height of 0.75.
  coin->SetRandomLocalX(0.0f);
  EXPECT_EQ(coin->MainTrans->transform().LocalPosition(), engine::Vector3(0.0f, 0.75f, 0.0f));
  for (int i = 0; i < 50; ++i) {
    coin->SetRandomLocalX(3.0f);
    // The range reaches to both sides, hence the absolute value: 3 allows x from -3 to 3.
    EXPECT_LE(std::abs(coin->MainTrans->transform().LocalPosition().x), 3.0f);
  }
  chest->Open();  // no animation player: it pays all the same
  // 50 is compared with the whole wallet and not with a difference, so the wallet has to hold
  // nothing before the chest opens.
  EXPECT_EQ(game::Wallet::GetValue(), 50);
}

}  // namespace
