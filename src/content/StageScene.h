#pragma once
// The stage scene: the road and its scenery, the gunship with the main camera and the gun, the
// convoy car, the obstacle rows and pickups, the bunker, the enemy pool, the light and fog, the
// locations, and the game's flow with its panels.
#include "content/Panels.h"
#include "content/TrackContent.h"
#include "platform/runtime/Scene.h"

namespace game {
class Car;
class EnemiesController;
class GunshipController;
class Location;
}  // namespace game

namespace engine {
class Button;
class Light;
class RoadPath;
}  // namespace engine

namespace content {

struct Stage {
  engine::RoadPath* Road = nullptr;
  game::Car* Car = nullptr;
  game::EnemiesController* Enemies = nullptr;
  game::GunshipController* Gun = nullptr;
  game::Location* Location = nullptr;
  FlowPanels Flow;
  engine::Button* StartButton = nullptr;  // the start panel's
  content::Track Track;                   // the rows, the pickups and the bunker
};

// The fog, the ambient light and the sun shared by the game's scenes; inside a builder.
engine::Light& MakeDaylight(engine::Scene& scene);
// Builds the stage into `scene` (as its builder) and returns what was made.
Stage BuildStage(engine::Scene& scene);
// The scene builder, for World::LoadScene.
void StageBuilder(engine::Scene& scene);

}  // namespace content
