#include "gunship/CameraController.h"

#include "core/GameEvents.h"
#include "platform/runtime/Fields.h"
#include "platform/math/Mathf.h"
#include "platform/base/Time.h"
#include "platform/services/Random.h"

namespace game {

void CameraController::OnCreate() {
  _curColIndex = engine::Random::Range(0, static_cast<int>(StageBgColors.size()));
  _onGameStateChangeSubscription =
      GameEvents::Instance().OnGameStateChange.Listen(engine::Handler::Of<&CameraController::OnGameStateChange>(this));
}

void CameraController::OnGameStateChange(GameStateAction state) {
  if (state != GameStateAction::GameStart) return;
  StopAllRoutines();
  SetRandomBg();
  if (HasLighting) StartLightning();
}

void CameraController::SetRandomBg() {
  const int count = static_cast<int>(StageBgColors.size());
  if (count == 0) return;
  // With a single colour no draw can differ from the current one: keep it rather than loop.
  if (count > 1) {
    int next = _curColIndex;
    while (next == _curColIndex) next = engine::Random::Range(0, count);
    _curColIndex = next;
  } else {
    _curColIndex = 0;
  }
  if (engine::Camera* main = engine::Camera::Main())
    main->BackgroundColor = StageBgColors[static_cast<size_t>(_curColIndex)];
}

void CameraController::StartLightning() {
  if (_lightningCor) StopRoutine(_lightningCor);
  if (StageBgColors.empty()) return;
  const engine::Color startCol = StageBgColors[static_cast<size_t>(_curColIndex)];
  const engine::Color flashCol = engine::Color::Lerp(startCol, engine::Color::White, 0.5f);
  _lightningCor = StartRoutine(DoLightningLoop(startCol, flashCol, LightningDuration, LightningPeriod));
}

engine::Routine CameraController::DoLightningLoop(engine::Color startCol, engine::Color endCol, float dur,
                                                  float period) {
  engine::Light* light = DirectLight.Get();
  const float baseIntensity = light ? light->Intensity : 1.0f;
  for (;;) {
    bool waited = false;
    const float pause = engine::Random::Range(dur * 0.666f, period * 1.75f);
    for (float t = 0.0f; t < pause;) {
      t += engine::Time::DeltaTime();
      waited = true;
      co_await engine::NextFrame{};
    }
    const float flash = engine::Random::Range(dur * 0.8f, dur * 1.2f);
    for (float t = 0.0f; t < flash;) {
      t += engine::Time::DeltaTime();
      const float b = LightningCurve.Evaluate(flash > 0.0f ? t / flash : 1.0f);
      if (engine::Camera* cam = Cam.Get()) cam->BackgroundColor = engine::Color::Lerp(startCol, endCol, b);
      if (engine::Light* l = DirectLight.Get())
        l->Intensity = engine::Mathf::Lerp(baseIntensity, LightningLightIntensity, b);
      waited = true;
      co_await engine::NextFrame{};
    }
    if (engine::Camera* cam = Cam.Get()) cam->BackgroundColor = startCol;
    if (engine::Light* l = DirectLight.Get()) l->Intensity = 1.0f;
    // Zero times would make a pass that never waits and hold the frame forever.
    if (!waited) co_await engine::NextFrame{};
  }
}

engine::Routine CameraController::DoChangeColor(engine::Color startCol, engine::Color endCol, float dur) {
  for (float t = 0.0f; t < dur;) {
    t += engine::Time::UnscaledDeltaTime();
    if (engine::Camera* cam = Cam.Get())
      cam->BackgroundColor = engine::Color::Lerp(startCol, endCol, EaseCurve.Evaluate(t / dur));
    co_await engine::NextFrame{};
  }
  if (engine::Camera* cam = Cam.Get()) cam->BackgroundColor = endCol;
}

void CameraController::Fields(engine::FieldVisitor& v) {
  v.Reference("Cam", Cam, engine::kRequired);
  v.Reference("DirectLight", DirectLight, engine::kRequired);
}

}  // namespace game
