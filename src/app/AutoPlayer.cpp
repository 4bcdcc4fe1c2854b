#include "app/AutoPlayer.h"

#include <limits>

#include "enemies/EnemiesController.h"
#include "enemies/Enemy.h"
#include "gunship/GunshipController.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/runtime/SceneObject.h"
#include "platform/runtime/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiHitTest.h"

namespace app {

using engine::Vector3;

engine::Button* AutoPlayer::ShownButton() const {
  auto pressable = [](engine::Button* b) {
    if (!b || !b->sceneObject().ActiveInHierarchy() || !b->IsEnabled()) return false;
    const auto* rect = b->GetComponent<engine::RectTransform>();
    return rect && engine::UiHitTest::TopmostButton(rect->ScreenRect().Center()) == b;
  };
  if (PressPanelButtons) {
    for (const auto& ref : PanelButtons) {
      if (pressable(ref.Get())) return ref.Get();
    }
  }
  return pressable(Start.Get()) ? Start.Get() : nullptr;
}

void AutoPlayer::Press(engine::Button& button) {
  if (_fingerDown) {
    engine::Input::ReleaseFinger(kFinger);
    _fingerDown = false;
  }
  if (&button == Start.Get()) _started = true;
  ++_presses;
  button.Click();
}

void AutoPlayer::OnDisable() {
  if (_fingerDown) engine::Input::ReleaseFinger(kFinger);
  _fingerDown = false;
}

void AutoPlayer::Tick() {
  if (engine::Button* shown = ShownButton()) {
    if (_seen.Get() != shown) {
      _seen = shown;
      _waited = 0.0f;
    }
    // Real time: a panel shown while the game is frozen still gets its press.
    _waited += engine::Time::UnscaledDeltaTime();
    if (_waited >= StartDelay) {
      _seen.Reset();
      Press(*shown);
    }
    return;
  }
  _seen.Reset();
  game::GunshipController* gun = Gun.Get();
  const bool running = gun && gun->IsActiveAndEnabled();
  if (!Fire || !running) {
    if (_fingerDown) engine::Input::ReleaseFinger(kFinger);
    _fingerDown = false;
    return;
  }
  if (!_fingerDown) {
    engine::Input::PressFinger(kFinger, _finger);
    _fingerDown = true;
    return;
  }
  Aim();
}

void AutoPlayer::Aim() {
  engine::Camera* camera = engine::Camera::Main();
  game::GunshipController* gun = Gun.Get();
  game::EnemiesController* enemies = Enemies.Get();
  if (!camera || !gun || !enemies || !gun->_crosshair) return;
  const Vector3 crosshair = camera->WorldToScreenPoint(gun->_crosshair->transform().Position());
  // The nearest enemy that still rides and is in front of the camera.
  float best = std::numeric_limits<float>::infinity();
  Vector3 aim;
  for (const auto& ref : enemies->Enemies) {
    game::Enemy* e = ref.Get();
    if (!e || !e->sceneObject().ActiveInHierarchy() || !e->BikeModelParent || !e->BikeModelParent->ActiveSelf()) continue;
    const Vector3 at = (e->LocalTrans ? e->LocalTrans->transform().Position() : e->transform().Position()) + Vector3(0, 1, 0);
    const Vector3 screen = camera->WorldToScreenPoint(at);
    if (screen.z <= 1.0f || screen.z >= best) continue;
    best = screen.z;
    aim = screen;
  }
  if (best == std::numeric_limits<float>::infinity()) return;
  _finger += engine::Vector2(aim.x - crosshair.x, aim.y - crosshair.y) * Gain;
  engine::Input::MoveFinger(kFinger, _finger);
}

}  // namespace app
