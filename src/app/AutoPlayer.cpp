#include "app/AutoPlayer.h"

#include <limits>

#include "enemies/EnemiesController.h"
#include "enemies/Enemy.h"
#include "gunship/GunshipController.h"
#include "loot/LootObject.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/runtime/Scene.h"
#include "platform/runtime/SceneObject.h"
#include "platform/runtime/Time.h"
#include "platform/ui/Button.h"

namespace app {

using engine::Vector3;

void AutoPlayer::Tick() {
  if (!_started) {
    _waited += engine::Time::DeltaTime();
    if (_waited < StartDelay) return;
    if (engine::Button* start = Start.Get()) start->Click();
    _started = true;
    if (Fire) engine::Input::PressFinger(kFinger, _finger);
    return;
  }
  if (!Fire) return;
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
  if (best == std::numeric_limits<float>::infinity() && !AimAtLoot(*camera, aim)) return;
  _finger += engine::Vector2(aim.x - crosshair.x, aim.y - crosshair.y) * Gain;
  engine::Input::MoveFinger(kFinger, _finger);
}

bool AutoPlayer::AimAtLoot(const engine::Camera& camera, Vector3& aim) const {
  // With no biker in sight, the nearest coin still armed on screen.
  float best = LootRange;
  bool found = false;
  for (const engine::Ref<game::LootObject>& ref : _loot) {
    const game::LootObject* loot = ref.Get();
    if (!loot || !loot->sceneObject().ActiveInHierarchy() || loot->IsCollected()) continue;
    const Vector3 screen = camera.WorldToScreenPoint(loot->transform().Position());
    if (screen.z <= 1.0f || screen.z >= best) continue;
    if (screen.x < 0 || screen.y < 0 || screen.x > engine::Screen::Width() || screen.y > engine::Screen::Height()) continue;
    best = screen.z;
    aim = screen;
    found = true;
  }
  return found;
}

void AutoPlayer::OnFirstFrame() {
  std::vector<game::LootObject*> found;
  scene().FindAll(found, true);
  _loot.assign(found.begin(), found.end());
}

}  // namespace app
