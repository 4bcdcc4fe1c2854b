/*
 * Runs the sky from the game's state events: a start stops the routines running here, picks a
 * background and, where lighting is on, launches the flash loop. The loop takes a snapshot of the
 * sky, shows lit copies of it frame by frame and writes the snapshot back, so brightening never
 * builds up from one flash to the next. The picked background goes to the main camera, while the
 * flashes read and write Cam and the global fog colour.
 */
#include "gunship/CameraController.h"

#include "core/GameEvents.h"
#include "platform/runtime/Fields.h"
#include "platform/math/Mathf.h"
#include "platform/base/Time.h"
#include "platform/render/RenderSettings.h"
#include "platform/services/Random.h"

namespace game {

void CameraController::OnCreate() {
  // This index is not shown; with several colours it is only the one that the first draw must
  // avoid.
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
    // The draw repeats until it differs: with three colours and index 1 current, a 1 is thrown
    // away and only 0 or 2 ends the loop.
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
  // Two loops at once could each take the other's brightened sky for the one to restore.
  if (_lightningCor) StopRoutine(_lightningCor);
  _lightningCor = StartRoutine(DoLightningLoop(LightningDuration, LightningPeriod));
}

// Without a camera the fog colour fills all three fields, so the result is always complete.
CameraController::SkyColours CameraController::SkyNow() const {
  SkyColours now{engine::RenderSettings::FogColor, engine::RenderSettings::FogColor, engine::RenderSettings::FogColor};
  if (const engine::Camera* cam = Cam.Get()) {
    now.horizon = cam->BackgroundColor;
    now.overhead = cam->SkyColor;
  }
  return now;
}

void CameraController::ShowSky(const SkyColours& colours) {
  if (engine::Camera* cam = Cam.Get()) {
    cam->BackgroundColor = colours.horizon;
    cam->SkyColor = colours.overhead;
  }
  engine::RenderSettings::FogColor = colours.fog;
}

CameraController::SkyColours CameraController::Lit(const SkyColours& colours, float flash) {
  // A flash of 0.5 gives 0.25, a quarter of the way to white; values above 1 are clamped, so no
  // colour passes halfway.
  const float toWhite = kFlashToWhite * engine::Mathf::Clamp01(flash);
  return {engine::Color::Lerp(colours.horizon, engine::Color::White, toWhite),
          engine::Color::Lerp(colours.overhead, engine::Color::White, toWhite),
          engine::Color::Lerp(colours.fog, engine::Color::White, toWhite)};
}

engine::Routine CameraController::DoLightningLoop(float dur, float period) {
  engine::Light* light = DirectLight.Get();
  const float baseIntensity = light ? light->Intensity : 1.0f;
  for (;;) {
    bool waited = false;
    // With the default duration of 0.2 and period of 3, the pause lies between about 0.13 and 5.25
    // seconds.
    const float pause = engine::Random::Range(dur * 0.666f, period * 1.75f);
    for (float t = 0.0f; t < pause;) {
      t += engine::Time::DeltaTime();
      waited = true;
      co_await engine::NextFrame{};
    }
    // A flash lights the sky the run shows as it strikes, the whole of it: the horizon, the colour
    // overhead and the fog the distance fades into, so the ground meets the sky without a seam;
    // afterwards each is put back as it was.
    const SkyColours before = SkyNow();
    const float flash = engine::Random::Range(dur * 0.8f, dur * 1.2f);
    for (float t = 0.0f; t < flash;) {
      t += engine::Time::DeltaTime();
      // Time advances before the curve is read, so the first frame is already past 0 and the last
      // is at or beyond 1. A flash of 0.2 s at 0.05 s a frame reads about 0.25, 0.5, 0.75 and 1.
      const float b = engine::Mathf::Clamp01(LightningCurve.Evaluate(flash > 0.0f ? t / flash : 1.0f));
      ShowSky(Lit(before, b));
      if (engine::Light* l = DirectLight.Get())
        l->Intensity = engine::Mathf::Lerp(baseIntensity, LightningLightIntensity, b);
      waited = true;
      co_await engine::NextFrame{};
    }
    ShowSky(before);
    if (engine::Light* l = DirectLight.Get()) l->Intensity = 1.0f;
    // Zero times would make a pass that never waits and hold the frame forever.
    if (!waited) co_await engine::NextFrame{};
  }
}

engine::Routine CameraController::DoChangeColor(engine::Color startCol, engine::Color endCol, float dur) {
  for (float t = 0.0f; t < dur;) {
    // Unscaled time keeps the change running at its own pace when game time is slowed or stopped.
    t += engine::Time::UnscaledDeltaTime();
    if (engine::Camera* cam = Cam.Get())
      cam->BackgroundColor = engine::Color::Lerp(startCol, endCol, EaseCurve.Evaluate(t / dur));
    co_await engine::NextFrame{};
  }
  // The exact end colour is set whatever value the curve ends on, and at once when dur is zero or
  // less.
  if (engine::Camera* cam = Cam.Get()) cam->BackgroundColor = endCol;
}

void CameraController::Fields(engine::FieldVisitor& v) {
  v.Reference("Cam", Cam, engine::kRequired);
  v.Reference("DirectLight", DirectLight, engine::kRequired);
}

}  // namespace game
