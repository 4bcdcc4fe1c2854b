/*
 * Builds the playable stage: collision layers first, then the light, road, gunship, car, enemies,
 * track, locations and interface, and last the enemies themselves. The order follows the
 * dependencies, since later makers take references to objects made earlier. Difficulty for the
 * stored level gives the base values, and a callback on the location object multiplies them by the
 * location's own factors whenever a location is applied. The returned Stage gathers pointers to
 * the main objects for the caller.
 */
#include "content/StageScene.h"

#include <cmath>
#include <string>

#include "content/Assets.h"
#include "content/Locations.h"
#include "content/Panels.h"
#include "content/DebugPanel.h"
#include "content/Difficulty.h"
#include "content/GameData.h"
#include "content/Hud.h"
#include "content/Loot.h"
#include "content/Road.h"
#include "content/Roadside.h"
#include "content/Sky.h"
#include "content/Templates.h"
#include "content/TrackContent.h"
#include "core/GameManager.h"
#include "core/Location.h"
#include "enemies/EnemiesController.h"
#include "gunship/Copter.h"
#include "gunship/GunshipController.h"
#include "movement/Car.h"
#include "movement/WinZone.h"
#include "platform/base/Log.h"
#include "platform/path/RoadMeshBuilder.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Canvas.h"
#include "track/ObstacleSpawner.h"

namespace content {

using engine::Color;
using engine::SceneObject;

engine::Light& MakeDaylight(engine::Scene& scene) {
  // The fog and ambient settings are static, not part of the scene passed in, so building a stage
  // sets them for whatever is drawn.
  engine::RenderSettings::FogEnabled = true;
  // The same colour as the first of the sky colours MakeSky hands over, so under that sky distant
  // things fade into it.
  engine::RenderSettings::FogColor = Color(0.62f, 0.74f, 0.86f, 1.0f);
  engine::RenderSettings::FogStart = 60.0f;
  engine::RenderSettings::FogEnd = 320.0f;
  engine::RenderSettings::AmbientColor = Color(0.42f, 0.45f, 0.5f, 1.0f);
  SceneObject& sun = scene.CreateObject("Sun");
  sun.transform().SetRotation(engine::Quaternion::Euler(55.0f, -35.0f, 0.0f));
  return sun.AddComponent<engine::Light>([](engine::Light& l) {
    l.Color = Color(1.0f, 0.96f, 0.88f, 1.0f);
    l.Intensity = 1.0f;
    l.Shadows = true;
  });
}

// The location's own stage over the level's difficulty: its length, its rows and their spacing,
// its bikers and the share of the roadside helpers that stand.
void PlayLocationStage(size_t index, const Difficulty& difficulty, SceneObject* roadside,
                       game::EnemiesController* enemies, const Track& track) {
  const std::vector<LocationStage>& locations = Data().Difficulty.Locations;
  if (locations.empty()) return;
  // The index wraps round the table: with three entries, location 4 plays entry 1. The empty table
  // is turned away above, since the remainder by zero would be undefined.
  const LocationStage& location = locations[index % locations.size()];
  // Worked out from the data's value, not from the current _levelTime, so applying locations one
  // after another does not compound their lengths. The rows and bikers below start from the base
  // difficulty for the same reason.
  if (track.Bunker) track.Bunker->_levelTime = Data().Stage.Bunker.LevelTime * location.Length;
  if (game::ObstacleSpawner* rows = track.Obstacles) {
    // Both ends of the range are stretched alike: an interval of 2 to 4 with a spacing of 1.5
    // becomes 3 to 6.
    rows->TimeBetweenObstacleSpawns = {difficulty.RowIntervalMin * location.RowSpacing,
                                       difficulty.RowIntervalMax * location.RowSpacing};
    std::vector<std::string> names;
    for (const RowKind& row : Data().Rows.Rows) names.push_back(row.Name);
    rows->KindWeights = RowWeights(location, names, difficulty.RowKindsCount());
  }
  if (enemies) {
    enemies->SetStartSpeed(difficulty.BikerSpeed * location.BikerSpeed);
    // Rounded to the nearest whole number, halves away from zero: 25 * 1.5 = 37.5 gives 38.
    enemies->EnemyMaxHp = static_cast<int32_t>(std::lround(difficulty.BikerHealth * location.BikerHealth));
  }
  if (!roadside) return;
  // Each kind has its own counter, so Kept sees a helper's place among its own kind, whatever else
  // stands between them. SetActive is called with both answers, so a helper put away by one
  // location can return in the next.
  size_t turrets = 0, crushers = 0;
  for (size_t i = 0; i < roadside->transform().ChildCount(); ++i) {
    SceneObject& helper = roadside->transform().Child(i).sceneObject();
    if (helper.Name == "Turret") helper.SetActive(Kept(turrets++, location.Turrets));
    if (helper.Name == "Crusher") helper.SetActive(Kept(crushers++, location.Crushers));
  }
}

Stage BuildStage(engine::Scene& scene) {
  // Layers and their collision rules are set before the scene is built, so they already hold when
  // the first bodies are made.
  engine::Layers::Define(kGroundLayer, "Ground");
  // Bikers ride on the road without touching it: their hit boxes only meet the car, the gun's
  // rays and the blasts, never the ground under them.
  engine::PhysicsWorld::Of(scene).IgnoreLayerCollision(kGroundLayer, engine::Layers::Enemy);
  engine::Layers::Define(kLootLayer, "Loot");
  // A wreck's pieces land on the ground and touch nothing else: no car, biker, blast or shot.
  engine::Layers::Define(kWreckLayer, "Wreck");
  for (int layer = 0; layer < 32; ++layer) {
    // The wreck layer is skipped here as well as the ground, so this loop leaves the pairing of
    // wreck pieces with one another as it was.
    if (layer != kGroundLayer && layer != kWreckLayer)
      engine::PhysicsWorld::Of(scene).IgnoreLayerCollision(kWreckLayer, layer);
  }
  Stage stage;
  // Read once, so everything built below shares one level's values. The Applied callback keeps a
  // copy, and a level stored later takes effect only when the stage is built again.
  const Difficulty difficulty = DifficultyAt(StoredLevel());
  scene.Build([&] {
    engine::Light& sunLight = MakeDaylight(scene);

    // Fixed for the life of this stage: the road is laid for it, and the callback below compares
    // later locations with it.
    const size_t played = LocationToPlay();
    engine::RoadPath& road = MakeRoad(scene, LocationRoad(played));
    stage.Road = &road;

    stage.Gun = scene.Instantiate(GunshipTemplate(road)).GetComponent<game::GunshipController>();
    stage.Car = scene.Instantiate(CarTemplate(road)).GetComponent<game::Car>();
    MakeLoot(scene, road);
    SceneObject& roadside = MakeRoadside(scene, road, difficulty);
    // The camera comes from the gunship's hierarchy, so the gun has to be made first. The result
    // is dereferenced without a test, which makes a camera somewhere under the gunship a
    // precondition.
    MakeSky(scene, *stage.Gun->sceneObject().GetComponentInChildren<engine::Camera>(true), sunLight);
    // These are the level's plain values. PlayLocationStage later overwrites the start speed and
    // health with the location's share of them, while the counts, spawn delay and ram damage stay
    // as set here.
    stage.Enemies = &scene.CreateObject("EnemiesController")
                         .AddComponent<game::EnemiesController>([&](game::EnemiesController& ec) {
                           ec.EnemyTemplate = EnemyTemplate();
                           ec._path = road;
                           ec._count = difficulty.BikersAtOnceCount();
                           ec._startCount = difficulty.StartBikersCount();
                           ec.StartSpeed = difficulty.BikerSpeed;
                           ec._spawnDelay = difficulty.RearSpawnInterval;
                           ec.EnemyMaxHp = static_cast<int32_t>(std::lround(difficulty.BikerHealth));
                           ec.RamDamage = static_cast<int32_t>(std::lround(difficulty.RamDamage));
                           ec._startSpawnDistance = Data().Stage.Enemies.StartSpawnDistance;
                           ec.RearSpeedSlowDelta = Data().Stage.Enemies.RearSpeedSlowDelta;
                         });
    game::PathFollower* player = stage.Gun->_pathFollower.Get();
    stage.Track = MakeTrack(scene, road, *player, *stage.Enemies, *stage.Gun,
                            stage.Gun->sceneObject().GetComponentInChildren<game::Copter>(), difficulty);

    // Needs the RoadMeshBuilder on the road object and the follower, car and enemies made above,
    // so it cannot move ahead of them.
    stage.Location =
        &MakeLocations(scene, *road.GetComponent<engine::RoadMeshBuilder>(), *player, *stage.Car, *stage.Enemies);
    // The callback outlives this function, so it captures copies and engine references, never the
    // locals themselves. PlayLocationStage skips the roadside or enemies part when its pointer is
    // null.
    stage.Location->Applied = [roadside = engine::Ref<SceneObject>(roadside), difficulty,
                               enemies = engine::Ref<game::EnemiesController>(*stage.Enemies), track = stage.Track,
                               played](size_t index) {
      // The road, its roadside and pickups were laid for the location this run plays (the next
      // one when a switch is due at the start press); a switch the scene did not foresee keeps
      // them until the stage is loaded again.
      if (index != played && !game::GameManager::IsNextLocation()) {
        // Only a warning: the location's difficulty is still applied below, over the road that is
        // already there.
        engine::Log::Warning("Location " + std::to_string(index) + " is played on the road of location " +
                             std::to_string(played) + " until the stage is loaded again");
      }
      PlayLocationStage(index, difficulty, roadside.Get(), enemies.Get(), track);
    };
    SceneObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    // The run's display sits under the panels, which cover it between runs.
    MakeHud(scene, canvas, *stage.Car, *stage.Gun);
    // Takes the location object and the gun, so it follows both; the start button in the Stage is
    // the one this flow made.
    stage.Flow = MakeFlow(scene, canvas, *stage.Gun, *stage.Location);
    stage.StartButton = stage.Flow.StartButton;
    MakeCounterLabels(scene, canvas);
    MakeGunFxPanel(scene, *stage.Gun);
  });
  // Comes after Build has returned, when the controller has its template, path and counts to
  // create the enemies from.
  stage.Enemies->CreateEnemies();
  return stage;
}

// Drops the returned Stage, for callers that need only a function taking a scene; the objects
// built stay in the scene.
void StageBuilder(engine::Scene& scene) { BuildStage(scene); }

}  // namespace content
