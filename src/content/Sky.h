#pragma once
// The mood of a run: the sky colour drawn at each start, lightning, and the sun turned with the car.
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/runtime/Scene.h"

namespace content {

void MakeSky(engine::Scene& scene, engine::Camera& camera, engine::Light& sun);

}  // namespace content
