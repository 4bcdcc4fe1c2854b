#include "content/Sky.h"

#include <utility>
#include <vector>

#include "content/GameData.h"
#include "gunship/CameraController.h"
#include "gunship/LightDirection.h"

namespace content {

using engine::Color;

namespace {

// Lightning on `camera` and `sun`, and at each start a sky colour drawn from `colours` (none when empty).
void MakeLightning(engine::Scene& scene, engine::Camera& camera, engine::Light& sun, std::vector<Color> colours) {
  const StageData::SkyData& sky = Data().Stage.Sky;
  scene.CreateObject("Sky").AddComponent<game::CameraController>([&](game::CameraController& c) {
    c.Cam = camera;
    c.StageBgColors = std::move(colours);
    c.EaseCurve = engine::Curve::EaseInOut(0, 0, 1, 1);
    c.HasLighting = true;
    c.DirectLight = sun;
    // Two quick strokes: a bright one, a dip, a weaker echo.
    c.LightningCurve = engine::Curve{{0.0f, 0.0f}, {0.12f, 1.0f}, {0.3f, 0.15f}, {0.45f, 0.7f}, {1.0f, 0.0f}};
    c.LightningDuration = sky.LightningDuration;
    c.LightningPeriod = sky.LightningPeriod;
    c.LightningLightIntensity = sky.LightningIntensity;
  });
}

}  // namespace

void MakeSky(engine::Scene& scene, engine::Camera& camera, engine::Light& sun) {
  MakeLightning(scene, camera, sun,
                {Color(0.62f, 0.74f, 0.86f, 1.0f), Color(0.45f, 0.52f, 0.68f, 1.0f), Color(0.78f, 0.62f, 0.55f, 1.0f),
                 Color(0.36f, 0.42f, 0.5f, 1.0f)});
  sun.sceneObject().AddComponent<game::LightDirection>(
      [&](game::LightDirection& d) { d._eulerOffset = Data().Stage.Sky.SunOffset; });
}

void MakeRideSky(engine::Scene& scene, engine::Camera& camera, engine::Light& sun) {
  MakeLightning(scene, camera, sun, {});
}

}  // namespace content
