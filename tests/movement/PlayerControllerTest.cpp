// The ridden biker: obstacle hits cost health, the first loss offers the continue and the second
// ends the run, the camera shakes on real time, and the HUD panels follow the run when asked to.
#include "movement/PlayerController.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/GameEvents.h"
#include "enemies/Enemy.h"
#include "platform/effects/ParticleEffect.h"
#include "platform/physics/Collider.h"
#include "platform/base/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "support/TestRoad.h"
#include "support/TestWorld.h"
#include "track/Obstacle.h"
#include "track/ObstacleBox.h"

namespace {

using engine::SceneObject;
using game::GameEvents;
using game::GameStateAction;
using game::PanelAnimator;
using game::PlayerController;
using testing_support::TestWorld;

// Hears every state raised while it lives.
struct ControllerStateLog {
  // Kept in the order they were raised, repeats included.
  std::vector<GameStateAction> states;
  ControllerStateLog() {
    GameEvents::Instance().OnGameStateChange.Add(engine::Handler::Of<&ControllerStateLog::Hear>(this));
  }
  // The hub is reached through a global instance and the handler holds this object's address. Left
  // registered, it would be called on a dead log by the next state raised.
  ~ControllerStateLog() {
    GameEvents::Instance().OnGameStateChange.Remove(engine::Handler::Of<&ControllerStateLog::Hear>(this));
  }
  void Hear(GameStateAction s) { states.push_back(s); }
  // The comparison yields 0 or 1, so adding it counts the matches.
  int Count(GameStateAction s) const {
    int n = 0;
    for (GameStateAction x : states) n += x == s;
    return n;
  }
};

// Plain pointers into one panel's objects. The scene owns them, so they are good as long as the
// test's world is.
struct Panel {
  engine::Canvas* canvas = nullptr;
  engine::RectTransform* rect = nullptr;
  PanelAnimator* animator = nullptr;
};

// Tests call Build themselves instead of relying on SetUp, because the HUD setting has to be
// chosen before the rider is made. The log is declared after the world, so it is destroyed first
// and unsubscribes while the world still exists.
class PlayerControllerTest : public ::testing::Test {
 protected:
  TestWorld world;
  ControllerStateLog log;
  PlayerController* rider = nullptr;
  SceneObject* camera = nullptr;
  engine::Collider* rock = nullptr;  // tagged "Obstacle", with no obstacle above it
  Panel hp, bullets, coins;
  engine::ParticleEffect* range = nullptr;
  // Both keys share one colour and differ in alpha. Tests compare the colour of the first key.
  const engine::Gradient noEnemies{engine::Color(0.2f, 0.9f, 0.3f, 1.0f), engine::Color(0.2f, 0.9f, 0.3f, 0.0f)};
  // Tilted on purpose: a shake that ended by resetting the camera to no rotation would not pass
  // for one that restores its start.
  const engine::Quaternion cameraStart = engine::Quaternion::Euler(30.0f, 0.0f, 0.0f);

  // The canvas sits on the panel's root and the sliding rectangle on a child, so fading and
  // sliding can be checked apart from each other.
  Panel MakePanel(const char* name) {
    Panel p;
    world.Spawn(name, [&](SceneObject& o) {
      p.canvas = &o.AddComponent<engine::Canvas>();
      SceneObject& moving = o.scene().CreateObject("Moving", &o.transform());
      p.rect = &moving.AddComponent<engine::RectTransform>();
      p.animator = &o.AddComponent<PanelAnimator>([&](PanelAnimator& a) {
        a.ParentCanvas = *p.canvas;
        a.PanelTrans = *p.rect;
        a.InPos = {0.0f, 0.0f};
        a.OutPos = {0.0f, 200.0f};
        a.Duration = 0.5f;
      });
    });
    // Half way between the in position (0) and the out position (200), so a panel nobody animated
    // can be told from one that slid either way.
    p.rect->AnchoredPosition = {0.0f, 100.0f};
    return p;
  }

  // The road, the panels and the rock come first because the rider's callbacks refer to them. The
  // closing step runs one frame, so tests begin with components that have already ticked.
  void Build(bool withUi) {
    engine::RoadPath& road = testing_support::MakeLoopRoad(world.scene(), 400.0f);
    hp = MakePanel("HpPanel");
    bullets = MakePanel("BulletPanel");
    coins = MakePanel("CoinPanel");
    world.Spawn("Rock", [&](SceneObject& o) {
      SceneObject& c = o.scene().CreateObject("Collider", &o.transform());
      c.Tag = "Obstacle";
      rock = &c.AddComponent<engine::BoxCollider>();
    });
    // The controller is added last, since its callback needs the followers, camera, model, body
    // and collider made above it. The speed effect's follower lives on an object of its own,
    // outside the rider.
    world.Spawn("Rider", [&](SceneObject& o) {
      auto& follower = o.AddComponent<game::PathFollower>([&](game::PathFollower& f) {
        f.Path = road;
        f.MovementSpeed = 8.0f;
      });
      auto& speedPs = o.scene().CreateObject("SpeedPs").AddComponent<game::PathFollower>([&](game::PathFollower& f) {
        f.Path = road;
        f.MovementSpeed = 8.0f;
      });
      camera = &o.scene().CreateObject("Camera", &o.transform());
      camera->transform().SetLocalRotation(cameraStart);
      SceneObject& model = o.scene().CreateObject("Model", &o.transform());
      range = &o.scene().CreateObject("Range", &o.transform()).AddComponent<engine::ParticleEffect>();
      SceneObject& bike = o.scene().CreateObject("Bike", &o.transform());
      // Kinematic, so physics does not push the bike while the path follower moves the rider.
      auto& rb = bike.AddComponent<engine::Rigidbody>([](engine::Rigidbody& r) { r.IsKinematic = true; });
      auto& collider = bike.AddComponent<engine::BoxCollider>([](engine::BoxCollider& b) { b.IsTrigger = true; });
      rider = &o.AddComponent<PlayerController>([&](PlayerController& p) {
        // With 100 health and 50 a hit, two hits use up a life. The hit counts in the tests rest
        // on these two numbers.
        p.MaxHp = 100.0f;
        p.DamagePerCollision = 50;
        p.PathFol = follower;
        p.SpeedPsFollower = speedPs;
        p.BikeModelParent = model;
        p.BikeCollider = collider;
        p.Rb = rb;
        p.CameraTrans = *camera;
        p.EaseCurve = engine::Curve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
        p.WithUi = withUi;
        p.HpBarAnimator = *hp.animator;
        p.BulletBarAnim = *bullets.animator;
        p.CoinCountAnim = *coins.animator;
        p.RangePs = *range;
        p.NoEnemiesColor = noEnemies;
      });
    });
    world.Step();
  }

  // Calls the trigger handler directly, so a hit needs no physical overlap and lands even while
  // collision detection is off.
  void Hit() { rider->OnTrigEnter(*rock); }
  // Real seconds, whatever the time scale.
  void StepSeconds(float s) { world.Step(static_cast<int>(s / world.FrameTime() + 0.5f)); }
  bool CameraAtStart() const {
    return engine::Quaternion::Angle(camera->transform().LocalRotation(), cameraStart) < 1e-3f;
  }
};

TEST_F(PlayerControllerTest, TheSecondHitOffersTheContinueAndTwoMoreAfterItEndTheRun) {
  Build(true);
  GameEvents::GameStateChange(GameStateAction::GameStart);
  EXPECT_EQ(rider->CurHp(), 100.0f);
  Hit();
  EXPECT_EQ(rider->CurHp(), 50.0f);
  EXPECT_EQ(log.Count(GameStateAction::FirstGameOver), 0);
  Hit();
  EXPECT_EQ(log.Count(GameStateAction::FirstGameOver), 1);
  EXPECT_EQ(log.Count(GameStateAction::GameOver), 0);
  // The retry is spent when the continue is offered, before the player has accepted it.
  EXPECT_FALSE(rider->HasRetry());
  EXPECT_FALSE(rider->Rb->DetectCollisions);

  // Brings back health, collisions and the follower, but not the retry. That is why the next two
  // hits end the run.
  GameEvents::GameStateChange(GameStateAction::Continue);
  EXPECT_EQ(rider->CurHp(), 100.0f);
  EXPECT_TRUE(rider->Rb->DetectCollisions);
  EXPECT_TRUE(rider->PathFol->IsEnabled());
  Hit();
  EXPECT_EQ(log.Count(GameStateAction::GameOver), 0);
  Hit();
  EXPECT_EQ(log.Count(GameStateAction::FirstGameOver), 1);
  EXPECT_EQ(log.Count(GameStateAction::GameOver), 1);
  // Dead for the run: model hidden, follower stopped, collisions off.
  EXPECT_FALSE(rider->BikeModelParent->ActiveSelf());
  EXPECT_FALSE(rider->PathFol->IsEnabled());
  EXPECT_FALSE(rider->Rb->DetectCollisions);
}

TEST_F(PlayerControllerTest, AFatalHitLeavesItsOwnShakeRunningOnRealTime) {
  Build(true);
  GameEvents::GameStateChange(GameStateAction::GameStart);
  Hit();
  Hit();
  ASSERT_EQ(log.Count(GameStateAction::FirstGameOver), 1);
  GameEvents::GameStateChange(GameStateAction::Continue);  // no retry left after this
  // Outlasts the shakes left over from the first loss, so whatever moves the camera later comes
  // from the hits below.
  StepSeconds(1.2f);
  ASSERT_TRUE(CameraAtStart());
  Hit();
  Hit();
  ASSERT_EQ(log.Count(GameStateAction::GameOver), 1);
  // The 1 s shake of the game-over handling was replaced by the hit's 0.75 s one, which runs
  // even with the game frozen and puts the camera back when it ends.
  engine::Time::SetTimeScale(0.0f);
  EXPECT_TRUE(rider->IsShaking());
  // 0.65 s is still inside the hit's 0.75 s shake, and the time scale of 0 has not stopped it.
  StepSeconds(0.65f);
  EXPECT_TRUE(rider->IsShaking());
  EXPECT_FALSE(CameraAtStart());
  // The total is now 0.85 s: past 0.75 s but short of 1 s. Had the longer shake survived, it would
  // still be running here.
  StepSeconds(0.2f);
  EXPECT_FALSE(rider->IsShaking());
  EXPECT_TRUE(CameraAtStart());
}

TEST_F(PlayerControllerTest, AStartAfterTheContinueOfferRestoresTheRetryAndFullHealth) {
  Build(true);
  GameEvents::GameStateChange(GameStateAction::GameStart);
  Hit();
  Hit();
  ASSERT_EQ(log.Count(GameStateAction::FirstGameOver), 1);
  ASSERT_FALSE(rider->HasRetry());
  // A fresh start is raised in place of Continue. It gives the retry back, so the next lost life
  // is offered a continue again instead of ending the run.
  GameEvents::GameStateChange(GameStateAction::GameStart);
  EXPECT_TRUE(rider->HasRetry());
  EXPECT_EQ(rider->CurHp(), 100.0f);
  EXPECT_TRUE(rider->Rb->DetectCollisions);
  Hit();
  Hit();
  EXPECT_EQ(log.Count(GameStateAction::FirstGameOver), 2);
  EXPECT_EQ(log.Count(GameStateAction::GameOver), 0);
}

TEST_F(PlayerControllerTest, AHitShrinksTheObstacleAboveTheCollider) {
  Build(true);
  game::Obstacle* obstacle = nullptr;
  engine::Collider* boxCollider = nullptr;
  // The collider that is hit lies three levels below the object with the Obstacle component, so
  // the rider has to reach the obstacle by way of the collider's parents.
  world.Spawn("Row", [&](SceneObject& o) {
    SceneObject& model = o.scene().CreateObject("Model", &o.transform());
    SceneObject& box = o.scene().CreateObject("Box", &model.transform());
    SceneObject& solid = o.scene().CreateObject("Collider", &box.transform());
    solid.Tag = "Obstacle";
    boxCollider = &solid.AddComponent<engine::BoxCollider>();
    box.AddComponent<game::ObstacleBox>([&](game::ObstacleBox& b) { b.BoxCollider = *boxCollider; });
    obstacle = &o.AddComponent<game::Obstacle>([&](game::Obstacle& ob) { ob._model = model; });
  });
  // Turns the box collider on. The assertion after it makes sure that finding it off later is the
  // work of the hit.
  obstacle->Appear();
  ASSERT_TRUE(boxCollider->IsEnabled());
  GameEvents::GameStateChange(GameStateAction::GameStart);
  rider->OnTrigEnter(*boxCollider);
  EXPECT_EQ(rider->CurHp(), 50.0f);
  // Off within the same call, before the shrinking is over, so the obstacle cannot be hit again
  // while it disappears.
  EXPECT_FALSE(boxCollider->IsEnabled());
  // Comparing the whole list also fails on an extra or repeated vibration.
  EXPECT_EQ(world.haptics->Strengths(), std::vector<engine::HapticStrength>{engine::HapticStrength::Heavy});
  // Long enough for the shrink to finish, after which the obstacle's whole object is inactive.
  StepSeconds(0.6f);
  EXPECT_FALSE(obstacle->sceneObject().ActiveSelf());
}

TEST_F(PlayerControllerTest, AnEnemyLeavingTheRangeIsDroppedAndTheLastOneShowsNoEnemies) {
  Build(true);
  // The tagged collider is a child and the Enemy component sits on its parent, so leaving the
  // range has to lead from the one to the other. The collider is handed back through the reference
  // parameter.
  auto makeEnemy = [&](const char* name, engine::Collider*& hit) -> game::Enemy& {
    game::Enemy* enemy = nullptr;
    world.Spawn(name, [&](SceneObject& o) {
      SceneObject& box = o.scene().CreateObject("Hit", &o.transform());
      box.Tag = "Enemy";
      hit = &box.AddComponent<engine::BoxCollider>();
      enemy = &o.AddComponent<game::Enemy>();
    });
    return *enemy;
  };
  engine::Collider *hitA = nullptr, *hitB = nullptr;
  game::Enemy& a = makeEnemy("EnemyA", hitA);
  game::Enemy& b = makeEnemy("EnemyB", hitB);
  // Targeting is recorded on both sides, and an enemy that leaves must be cleared from both lists.
  for (game::Enemy* e : {&a, &b}) {
    rider->AddTarget(e);
    e->AddTarget(rider);
  }
  const engine::Color targeting(1.0f, 0.2f, 0.1f, 1.0f);
  // Painted by the test in a colour unlike the no-enemies one, so that a repaint can be seen.
  range->ColorOverLifetime = engine::Gradient(targeting, targeting);
  auto rangeColour = [&] { return range->ColorOverLifetime->ColorKeys().front().color; };

  rider->OnTrigExit(*hitA);
  EXPECT_EQ(rider->CurTargets, std::vector<game::BaseBiker*>{&b});
  EXPECT_TRUE(a.CurTargets.empty());
  EXPECT_EQ(rangeColour(), targeting) << "one enemy is still targeted";
  // Tagged "Obstacle", so the remaining target must survive its exit.
  rider->OnTrigExit(*rock);  // not an enemy: nothing changes
  EXPECT_EQ(rider->CurTargets.size(), 1u);
  rider->OnTrigExit(*hitB);
  EXPECT_TRUE(rider->CurTargets.empty());
  EXPECT_EQ(rangeColour(), noEnemies.ColorKeys().front().color);
}

// With the HUD off the run's steps leave the panels as they are; only the ammo panel is still
// hidden when the rider is made and faded out when the run is lost.
class PlayerControllerPanelsTest : public PlayerControllerTest, public ::testing::WithParamInterface<bool> {};

TEST_P(PlayerControllerPanelsTest, FollowTheRunOnlyWithUi) {
  const bool withUi = GetParam();
  Build(withUi);
  EXPECT_FALSE(bullets.canvas->IsEnabled());
  EXPECT_TRUE(hp.canvas->IsEnabled());
  EXPECT_TRUE(coins.canvas->IsEnabled());

  GameEvents::GameStateChange(GameStateAction::GameStart);
  // 0.6 s is longer than the panels' 0.5 s, so each fade or slide has reached its end.
  StepSeconds(0.6f);
  // With the HUD the start swaps the coin panel for the ammo panel. Without it both stay as
  // creation left them: coins shown, ammo hidden.
  EXPECT_EQ(coins.canvas->IsEnabled(), !withUi);
  EXPECT_EQ(bullets.canvas->IsEnabled(), withUi);
  EXPECT_EQ(hp.rect->AnchoredPosition.y, withUi ? 0.0f : 100.0f);

  Hit();
  Hit();  // FirstGameOver: the health panel slides out
  StepSeconds(0.6f);
  EXPECT_EQ(hp.rect->AnchoredPosition.y, withUi ? 200.0f : 100.0f);
  GameEvents::GameStateChange(GameStateAction::Continue);
  StepSeconds(0.6f);
  EXPECT_EQ(hp.rect->AnchoredPosition.y, withUi ? 0.0f : 100.0f);

  // Shown by hand because without the HUD it has been hidden since creation, and the last check
  // would then pass with no fade at all.
  bullets.canvas->SetEnabled(true);
  Hit();
  Hit();  // GameOver fades the ammo panel out either way
  StepSeconds(0.6f);
  EXPECT_FALSE(bullets.canvas->IsEnabled());
}

// Bool() supplies false and true, so the test above runs once for each setting.
INSTANTIATE_TEST_SUITE_P(WithAndWithoutUi, PlayerControllerPanelsTest, ::testing::Bool());

}  // namespace
