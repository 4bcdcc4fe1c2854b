#include "content/Sky.h"

#include "gunship/CameraController.h"
#include "gunship/LightDirection.h"

namespace content {

using engine::Color;

namespace {

struct Tuning {
  static constexpr float LightningDuration = 0.25f;
  static constexpr float LightningPeriod = 3.5f;
  static constexpr float LightningIntensity = 3.0f;
  // The sun's angle to the car's heading.
  static constexpr engine::Vector3 SunOffset{55.0f, -35.0f, 0.0f};
};

}  // namespace

void MakeSky(engine::Scene& scene, engine::Camera& camera, engine::Light& sun) {
  engine::SceneObject& sky = scene.CreateObject("Sky");
  sky.AddComponent<game::CameraController>([&](game::CameraController& c) {
    c.Cam = camera;
    c.StageBgColors = {Color(0.62f, 0.74f, 0.86f, 1.0f), Color(0.45f, 0.52f, 0.68f, 1.0f),
                       Color(0.78f, 0.62f, 0.55f, 1.0f), Color(0.36f, 0.42f, 0.5f, 1.0f)};
    c.EaseCurve = engine::Curve::EaseInOut(0, 0, 1, 1);
    c.HasLighting = true;
    c.DirectLight = sun;
    // Two quick strokes: a bright one, a dip, a weaker echo.
    c.LightningCurve = engine::Curve{{0.0f, 0.0f}, {0.12f, 1.0f}, {0.3f, 0.15f}, {0.45f, 0.7f}, {1.0f, 0.0f}};
    c.LightningDuration = Tuning::LightningDuration;
    c.LightningPeriod = Tuning::LightningPeriod;
    c.LightningLightIntensity = Tuning::LightningIntensity;
  });
  sun.sceneObject().AddComponent<game::LightDirection>(
      [](game::LightDirection& d) { d._eulerOffset = Tuning::SunOffset; });
}

}  // namespace content
