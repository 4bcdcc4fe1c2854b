#pragma once
// The sky of a run: at each start a background colour drawn from a list, never the same twice in
// a row (none with an empty list, where the looks colour the sky), and with lightning an endless
// loop of flashes that brighten the sky (its horizon, the colour overhead and the fog) and a
// directional light along a curve.
#include <cstdint>
#include <vector>

#include "core/GameStateAction.h"
#include "platform/math/Color.h"
#include "platform/math/Curve.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/HandlerList.h"

namespace game {

class CameraController : public engine::Behaviour {
 public:
  // How far a full flash takes the sky's colours towards white.
  static constexpr float kFlashToWhite = 0.5f;

  engine::Ref<engine::Camera> Cam;
  std::vector<engine::Color> StageBgColors;  // at least two, or none to keep the camera's own
  engine::Curve EaseCurve;                   // for DoChangeColor, which nothing starts yet
  bool HasLighting = false;
  engine::Ref<engine::Light> DirectLight;
  engine::Curve LightningCurve;  // 0 no flash, 1 full flash, over normalised time
  float LightningDuration = 0.2f;
  float LightningPeriod = 3.0f;
  float LightningLightIntensity = 4.0f;

  void Fields(engine::FieldVisitor& v) override;
  void OnCreate() override;

  void OnGameStateChange(GameStateAction state);
  void SetRandomBg();
  void StartLightning();

  // Flashes without end: pauses scaled by `period`, flashes about `dur` long.
  engine::Routine DoLightningLoop(float dur, float period);
  engine::Routine DoChangeColor(engine::Color startCol, engine::Color endCol, float dur);

  int32_t CurrentColorIndex() const { return _curColIndex; }
  bool IsLightningRunning() const { return IsRoutineRunning(_lightningCor); }

 private:
  // What a flash brightens: the camera's background (the horizon) and sky overhead, and the fog.
  struct SkyColours {
    engine::Color horizon, overhead, fog;
  };
  SkyColours SkyNow() const;
  void ShowSky(const SkyColours& colours);
  static SkyColours Lit(const SkyColours& colours, float flash);

  int32_t _curColIndex = 0;
  engine::RoutineHandle _colCor;
  engine::RoutineHandle _lightningCor;
  engine::Subscription _onGameStateChangeSubscription;
};

}  // namespace game
