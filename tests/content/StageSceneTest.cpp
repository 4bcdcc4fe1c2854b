// The real stage scene, headless: it loads, the start button begins the run, the car drives,
// enemies come, and a held finger fires the gun.
#include "content/StageScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <cmath>

#include "app/AutoPlayer.h"
#include "core/GameEvents.h"
#include "content/DebugPanel.h"
#include "content/Difficulty.h"
#include "content/GameData.h"
#include "enemies/ArchDestroyObject.h"
#include "enemies/EnemiesController.h"
#include "enemies/EnemyObstacle.h"
#include "enemies/Turret.h"
#include "gunship/CameraController.h"
#include "gunship/GunFxDebug.h"
#include "loot/CounterEffectsPool.h"
#include "loot/LootObject.h"
#include "platform/render/InstancedDraws.h"
#include "track/InstancedSpawner.h"
#include "enemies/Enemy.h"
#include "gunship/GunshipController.h"
#include "movement/Car.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/base/Time.h"
#include "platform/ui/Button.h"
#include "support/TestWorld.h"
#include "content/TrackContent.h"
#include "movement/WinZone.h"
#include "track/ObstacleSpawner.h"
#include "platform/services/Random.h"
#include "platform/services/StoredSettings.h"

namespace {

// Goes from load to play in order: before the click the car's follower is off, three frames after
// it the follower is on and the first bikers are out, then one second of held fire is counted by
// the clips the audio recorder kept.
TEST(StageSceneTest, TheStartButtonBeginsARunThatPlays) {
  testing_support::TestWorld world;
  content::Stage stage;
  world.world.LoadScene("Stage", [&](engine::Scene& s) { stage = content::BuildStage(s); });
  ASSERT_NE(stage.Car, nullptr);
  ASSERT_NE(stage.Gun, nullptr);
  ASSERT_NE(engine::Camera::Main(), nullptr);
  const content::Difficulty first = content::DifficultyAt(1);  // nothing stored: level 1
  // The list holds as many bikers as may ride at once, including those not sent in yet, so its
  // size is already right before the start.
  EXPECT_EQ(stage.Enemies->Enemies.size(), static_cast<size_t>(first.BikersAtOnceCount()));
  world.Step(5);
  EXPECT_FALSE(stage.Car->Follower->IsEnabled()) << "waiting for the start";

  ASSERT_TRUE(stage.StartButton->Click());
  world.Step(3);
  EXPECT_TRUE(stage.Car->Follower->IsEnabled());
  EXPECT_EQ(stage.Car->CurHp(), 100);
  int riding = 0;
  // Adds one for each active biker; the idle ones stay in the list, so its size would not tell how
  // many ride.
  for (const auto& e : stage.Enemies->Enemies) riding += e->sceneObject().ActiveSelf();
  EXPECT_EQ(riding, first.StartBikersCount());

  // The finger stays down over the following steps until it is released, so one press stands for
  // holding the trigger.
  engine::Input::PressFinger(0, {270, 400});
  world.Step(60);
  int shots = 0;
  for (const auto& p : world.audio->Plays()) shots += p.clip == "shot";
  // Sixty frames are one second of play, so this asks for at least seven shots a second.
  EXPECT_GE(shots, 7);
  engine::Input::ReleaseFinger(0);
  world.Step(60 * 20);  // twenty seconds of play without trouble
  EXPECT_GT(stage.Car->Follower->DistanceTravelled, 100.0f);
}

}  // namespace

namespace {

// The game's flow in the real stage: the gun is off until the start and after a loss, and the
// panels come and go with the run.
TEST(StageSceneTest, TheGunFiresOnlyDuringARunAndThePanelsFollowIt) {
  testing_support::TestWorld world;
  content::Stage stage;
  world.world.LoadScene("Stage", [&](engine::Scene& s) { stage = content::BuildStage(s); });
  world.Step(3);
  // The panel is reached as the button's parent. The reference is kept because the same object is
  // asked again after the click has hidden it.
  engine::SceneObject& startPanel = stage.StartButton->sceneObject().transform().Parent()->sceneObject();
  EXPECT_TRUE(startPanel.ActiveSelf());
  EXPECT_FALSE(stage.Gun->IsEnabled());
  engine::Input::PressFinger(0, {270, 400});
  world.Step(30);
  int shots = 0;
  for (const auto& p : world.audio->Plays()) shots += p.clip == "shot";
  EXPECT_EQ(shots, 0) << "no shot before the start";
  engine::Input::ReleaseFinger(0);
  world.Step();

  ASSERT_TRUE(stage.StartButton->Click());
  // No frame is stepped between the click and these checks: the panel must go and the gun come on
  // within the click itself.
  EXPECT_FALSE(startPanel.ActiveSelf());
  EXPECT_TRUE(stage.Gun->IsEnabled());
  world.Step(3);
  // Damage equal to the health left ends the run in one blow, and the gun must be off when the
  // call returns, before another frame could fire it.
  stage.Car->TakeDamage(stage.Car->CurHp());
  EXPECT_FALSE(stage.Gun->IsEnabled());
  // Empties the recorder, so the second count covers only what is played after the loss.
  world.audio->Clear();
  engine::Input::PressFinger(0, {270, 400});
  world.Step(61);
  shots = 0;
  for (const auto& p : world.audio->Plays()) shots += p.clip == "shot";
  EXPECT_EQ(shots, 0) << "no shot after the loss";
  engine::Input::ReleaseFinger(0);
  // A button hides along with its panel, so its whole chain of parents is asked, not just its own
  // flag.
  EXPECT_TRUE(stage.Flow.RetryButton->sceneObject().ActiveInHierarchy());
  EXPECT_FALSE(stage.Flow.ContinueButton->sceneObject().ActiveInHierarchy()) << "a final loss offers no continue";
}

}  // namespace

namespace {

// A loss that may be continued freezes the stage behind the end panel with its continue button;
// the built-in player presses it on real time and the run goes on.
TEST(StageSceneTest, AContinuableLossIsContinuedAndTheRunGoesOn) {
  testing_support::TestWorld world;
  content::Stage stage;
  app::AutoPlayer* player = nullptr;
  // The player is made in the same load as the stage because it needs the buttons, gun and enemies
  // that BuildStage returns. Nothing in this test clicks a button itself: both the start and the
  // continue come from the player.
  world.world.LoadScene("Stage", [&](engine::Scene& s) {
    stage = content::BuildStage(s);
    s.Build([&] {
      player = &s.CreateObject("AutoPlayer").AddComponent<app::AutoPlayer>([&](app::AutoPlayer& p) {
        p.Start = stage.StartButton;
        p.PanelButtons = {stage.Flow.ContinueButton, stage.Flow.NextButton, stage.Flow.RetryButton};
        p.Gun = stage.Gun;
        p.Enemies = stage.Enemies;
      });
    });
  });
  ASSERT_TRUE(world.StepUntil([&] { return player->Started(); }, 120));
  world.Step(30);
  // The loss is raised as an event and not through damage, so the car keeps its health and only
  // the flow's answer to the event is tested. The time scale is zero as soon as the call returns.
  game::GameEvents::GameStateChange(game::GameStateAction::FirstGameOver);
  EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.0f);
  EXPECT_TRUE(stage.Flow.ContinueButton->sceneObject().ActiveInHierarchy());
  const float distance = stage.Car->Follower->DistanceTravelled;
  // With the time scale at zero these frames must add no distance. The player must also not have
  // pressed continue yet, or the car would have moved on.
  world.Step(20);
  EXPECT_FLOAT_EQ(stage.Car->Follower->DistanceTravelled, distance) << "frozen behind the panel";

  // Scaled time stands still here, so a player waiting on it would never press and this wait would
  // run out after its 60 frames.
  ASSERT_TRUE(world.StepUntil([&] { return engine::Time::TimeScale() == 1.0f; }, 60)) << "continue pressed";
  EXPECT_FALSE(stage.Flow.ContinueButton->sceneObject().ActiveInHierarchy());
  EXPECT_TRUE(stage.Gun->IsEnabled());
  world.Step(30);
  EXPECT_GT(stage.Car->Follower->DistanceTravelled, distance);
}

}  // namespace

namespace {

// Counts what the freshly built stage holds, first before any frame and then after three, when
// only the played location's scenery is left on. After that it shows the gun panel and shoots one
// arch of each side.
TEST(StageSceneTest, TheRoadsideHasLootTurretsHazardsSkyAndInstancedSceneryAndTheGunPanelWaitsHidden) {
  testing_support::TestWorld world;
  content::Stage stage;
  world.world.LoadScene("Stage", [&](engine::Scene& s) { stage = content::BuildStage(s); });
  engine::Scene& scene = world.scene();
  // The pointer passed in is null and is used only for its type, which picks what FindAll
  // collects. Inactive objects are counted only when the second argument is true.
  auto count = [&](auto* type, bool inactive = false) {
    std::vector<std::remove_pointer_t<decltype(type)>*> all;
    scene.FindAll(all, inactive);
    return all.size();
  };
  EXPECT_GE(count(static_cast<game::Turret*>(nullptr)), 2u);
  EXPECT_GE(count(static_cast<game::EnemyObstacle*>(nullptr)), 1u);
  EXPECT_GE(count(static_cast<game::ArchDestroyObject*>(nullptr)), 1u);
  EXPECT_GE(count(static_cast<game::LootObject*>(nullptr)), 10u);
  EXPECT_EQ(count(static_cast<game::CameraController*>(nullptr)), 1u);
  // Three locations with one spawner for trees and one for rocks make six, inactive ones included.
  EXPECT_EQ(count(static_cast<game::InstancedSpawner*>(nullptr), true), 6u) << "trees and rocks for each location";
  EXPECT_EQ(scene.Find("Scenery"), nullptr) << "no tree or rock scene objects any more";
  game::CounterEffectsPool* pool = scene.FindFirst<game::CounterEffectsPool>();
  ASSERT_NE(pool, nullptr);
  EXPECT_EQ(pool->PoolSize(), 25u);
  EXPECT_EQ(count(static_cast<game::GunFxDebug*>(nullptr)), 0u) << "hidden";
  // Zero without inactive objects and one with them: the panel exists but is switched off.
  ASSERT_EQ(count(static_cast<game::GunFxDebug*>(nullptr), true), 1u);

  world.Step(3);
  EXPECT_EQ(count(static_cast<game::InstancedSpawner*>(nullptr)), 2u) << "only the current location's draw";
  // The two active spawners each draw three segments, 2 x 3 = 6; a spawner of another location
  // still drawing would raise the number.
  EXPECT_EQ(engine::InstancedDraws::ThisFrame().size(), 6u) << "three segments each of trees and rocks";
  // Shown, the panel puts its first effects in the gun's hands.
  ASSERT_TRUE(content::ToggleGunFxPanel(scene));
  // The toggle only shows the panel; a frame is stepped before the gun's flash is compared with
  // the panel's.
  world.Step();
  game::GunFxDebug* panel = scene.FindFirst<game::GunFxDebug>();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(stage.Gun->_nozzleFireParticle.Get(), panel->Flash());
  // A shot arch tips over to its own side.
  std::vector<game::ArchDestroyObject*> arches;
  scene.FindAll(arches);
  for (game::ArchSide side : {game::ArchSide::Left, game::ArchSide::Right}) {
    auto it = std::find_if(arches.begin(), arches.end(), [&](auto* a) { return a->_side == side; });
    ASSERT_NE(it, arches.end());
    // The part that takes the damage and the beam both hang under this frame, so the beam is found
    // through the parent.
    engine::Transform& frame = *(*it)->transform().Parent();
    engine::Transform* beam = frame.Find("Beam");
    ASSERT_NE(beam, nullptr);
    const engine::Vector3 before = beam->Position();
    // The direction comes from the frame's parent and is taken before the shot, so it does not
    // depend on how the arch falls.
    const engine::Vector3 right = frame.Parent()->Right();
    (*it)->TakeDamage(0.0f);
    world.Step(90);
    const engine::Vector3 moved = beam->Position() - before;
    EXPECT_LT(moved.y, -3.0f) << "it falls";
    // The sign turns both sides into one check: a left arch's beam that moved -4 along the right
    // axis gives -4 x -1 = 4, which passes.
    EXPECT_GT(engine::Vector3::Dot(moved, right) * (side == game::ArchSide::Right ? 1.0f : -1.0f), 3.0f)
        << "towards its side";
  }
  // No coin starts out collected (none overlaps a crusher, say).
  std::vector<game::LootObject*> loot;
  scene.FindAll(loot);
  for (const game::LootObject* l : loot)
    EXPECT_FALSE(l->IsCollected()) << l->sceneObject().transform().Parent()->sceneObject().Name;
}

}  // namespace

namespace {

// The three locations play three different stages from one seed: each lays its own row kinds at
// its own places, and the bunker stands at its own length of the road.
TEST(StageSceneTest, ForOneSeedTheLocationsLayDifferentRowsAtDifferentPlaces) {
  struct Laid {
    std::vector<std::pair<std::string, int>> rows;  // kind and road distance, to the unit
    float bunker = 0.0f;
  };
  std::vector<Laid> laid;
  for (int location = 0; location < 3; ++location) {
    testing_support::TestWorld world;
    engine::StoredSettings::SetInt("LocationIndex", location);
    // The seed and location are set before the stage is built, so both hold for the build and the
    // run. With the same seed each time, what differs comes from the location.
    engine::Random::InitState(5u);
    content::Stage stage;
    world.world.LoadScene("Stage", [&](engine::Scene& s) { stage = content::BuildStage(s); });
    world.Step(5);
    ASSERT_TRUE(stage.StartButton->Click());
    world.Step(3);
    Laid l;
    // Measured from the car, not from the start of the path, as the bunker's distance ahead.
    l.bunker = stage.Track.Bunker->PathFollower->DistanceTravelled - stage.Car->Follower->DistanceTravelled;
    // Rows come and go as the car drives, so the list is looked at once a second for twenty
    // seconds and what was seen is gathered.
    for (int second = 0; second < 20; ++second) {
      world.Step(60);
      for (const auto& o : stage.Track.Obstacles->CurrentObstacles()) {
        if (!o || !o->sceneObject().ActiveSelf()) continue;
        // The number mixes both coordinates with fractions cut off: x 12.5 and z 250.9 give 125 +
        // 250 = 375. A row that stands still gives the same pair every second and is kept once.
        const std::pair<std::string, int> row{
            o->sceneObject().Name,
            static_cast<int>(o->transform().Position().x * 10.0f) + static_cast<int>(o->transform().Position().z)};
        if (std::find(l.rows.begin(), l.rows.end(), row) == l.rows.end()) l.rows.push_back(row);
      }
    }
    // Without a few rows in each list the comparisons below would say little.
    EXPECT_GE(l.rows.size(), 4u) << "location " << location;
    laid.push_back(l);
  }
  auto kinds = [](const Laid& l) {
    std::vector<std::string> k;
    for (const auto& r : l.rows) k.push_back(r.first);
    // Sorting must come first, since unique drops only neighbouring repeats: B, A, B becomes A, B,
    // B and then A, B.
    std::sort(k.begin(), k.end());
    k.erase(std::unique(k.begin(), k.end()), k.end());
    return k;
  };
  for (size_t a = 0; a < 3; ++a) {
    for (size_t b = a + 1; b < 3; ++b) {
      EXPECT_NE(laid[a].rows, laid[b].rows) << "locations " << a << " and " << b;
      // Stricter than the check above, which the same kinds at other places would pass. The sets
      // may overlap but must not be equal.
      EXPECT_NE(kinds(laid[a]), kinds(laid[b])) << "locations " << a << " and " << b << " lay the same kinds";
      EXPECT_GT(std::fabs(laid[a].bunker - laid[b].bunker), 50.0f) << "locations " << a << " and " << b;
    }
  }
}

// Each location's bikers ride at its own share of the level's speed and health from the start of
// the run on: the start of spawning once brought back the level's own speed, so a location's
// speed share did nothing.
TEST(StageSceneTest, EachLocationsBikersRideAtItsShareOfTheLevelsSpeedAndHealth) {
  const content::Difficulty level = content::DifficultyAt(30);
  const std::vector<content::LocationStage>& locations = content::Data().Difficulty.Locations;
  ASSERT_EQ(locations.size(), 3u);
  for (int location = 0; location < 3; ++location) {
    testing_support::TestWorld world;
    // Level and location are stored before the load, so the stage is built for them.
    engine::StoredSettings::SetInt("Level", 30);
    engine::StoredSettings::SetInt("LocationIndex", location);
    content::Stage stage;
    world.world.LoadScene("Stage", [&](engine::Scene& s) { stage = content::BuildStage(s); });
    world.Step(5);
    ASSERT_TRUE(stage.StartButton->Click());
    world.Step(3);
    const content::LocationStage& played = locations[static_cast<size_t>(location)];
    // Read after the start and three frames, so a speed written back when spawning begins would be
    // caught.
    EXPECT_FLOAT_EQ(stage.Enemies->StartSpeed, level.BikerSpeed * played.BikerSpeed) << played.Name;
    int riding = 0;
    for (const auto& e : stage.Enemies->Enemies) {
      if (!e->sceneObject().ActiveSelf()) continue;
      ++riding;
      // Health is a whole number, rounded to the nearest: 50 at a share of 0.75 is 37.5 and
      // becomes 38.
      EXPECT_EQ(e->MaxHp, std::lround(level.BikerHealth * played.BikerHealth)) << played.Name;
    }
    // The count is the level's own, the same for each location. It also keeps the loop honest:
    // with no biker active, no health would have been compared.
    EXPECT_EQ(riding, level.StartBikersCount()) << played.Name;
  }
}

}  // namespace
