#pragma once
// The run's heads-up display: the car's health bar with its pop-up and the help bubble shown at
// the start of a run, the coin total and the gun's ammo row.
#include "platform/runtime/Scene.h"

namespace game {
class Car;
class GunshipController;
}  // namespace game

namespace content {

// Builds the display under `canvas` and hands the car its bar and help bubble; call inside the
// scene's builder.
void MakeHud(engine::Scene& scene, engine::SceneObject& canvas, game::Car& car, game::GunshipController& gun);

}  // namespace content
