#pragma once
// The sky of a run: at each start a background colour drawn from a list, never the same twice in
// a row, and on stages with lightning an endless loop of flashes that brighten the background
// and a directional light along a curve.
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
  engine::Ref<engine::Camera> Cam;
  std::vector<engine::Color> StageBgColors;  // at least two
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

  engine::Routine DoLightningLoop(engine::Color startCol, engine::Color endCol, float dur, float period);
  engine::Routine DoChangeColor(engine::Color startCol, engine::Color endCol, float dur);

  int32_t CurrentColorIndex() const { return _curColIndex; }
  bool IsLightningRunning() const { return IsRoutineRunning(_lightningCor); }

 private:
  int32_t _curColIndex = 0;
  engine::RoutineHandle _colCor;
  engine::RoutineHandle _lightningCor;
  engine::Subscription _onGameStateChangeSubscription;
};

}  // namespace game
