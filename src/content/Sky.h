#pragma once
// The mood of a run: the sky colour drawn at each start, lightning, and the sun turned with the car.
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/runtime/Scene.h"

namespace content {

// The stage's: a sky colour drawn at each start, lightning, and the sun turned with the car.
void MakeSky(engine::Scene& scene, engine::Camera& camera, engine::Light& sun);
// The ride's: lightning over the sky its looks colour (no colour is drawn at a start, and there is
// no car for the sun to turn with).
void MakeRideSky(engine::Scene& scene, engine::Camera& camera, engine::Light& sun);

}  // namespace content
