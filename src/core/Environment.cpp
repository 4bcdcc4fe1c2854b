/*
 * Applies one preset per GameStart to the global fog, the main camera and the road material. The
 * index lives in the component, with a copy in a static map keyed by object name, so OnCreate can
 * pick up the cycle in a freshly loaded scene. Sceneries with the same name share one entry.
 */
#include "core/Environment.h"

#include "core/GameEvents.h"
#include "platform/runtime/Fields.h"
#include "platform/render/RenderSettings.h"
#include "platform/runtime/SceneObject.h"

namespace game {

std::map<std::string, int32_t>& Environment::NextLooks() {
  static std::map<std::string, int32_t> looks;
  return looks;
}

void Environment::OnCreate() {
  _mainCamera = engine::Camera::Main();
  const auto remembered = NextLooks().find(sceneObject().Name);
  // The remainder keeps a remembered index inside this scenery's own list: 4 with three presets
  // becomes 1. The empty test comes first because a remainder by zero is undefined.
  if (remembered != NextLooks().end() && !_presets.empty())
    _currentPresetIndex = remembered->second % static_cast<int32_t>(_presets.size());
}

void Environment::OnEnable() {
  _onGameStateChangeSubscription =
      GameEvents::Instance().OnGameStateChange.Listen(engine::Handler::Of<&Environment::OnGameStateChange>(this));
}

void Environment::OnDisable() { _onGameStateChangeSubscription.Reset(); }

void Environment::OnGameStateChange(GameStateAction gameState) {
  if (gameState == GameStateAction::GameStart) NextPreset();
}

void Environment::NextPreset() {
  // The preset is applied before the index moves, so between runs the index names the next look,
  // not the visible one. Three presets give 0, 1, 2, 0; an empty list applies nothing and stays at
  // 0.
  SetPreset();
  ++_currentPresetIndex;
  if (_currentPresetIndex >= static_cast<int32_t>(_presets.size())) _currentPresetIndex = 0;
  NextLooks()[sceneObject().Name] = _currentPresetIndex;
}

void Environment::SetPreset() {
  if (_presets.empty()) return;
  const EnvironmentPeset& p = _presets[static_cast<size_t>(_currentPresetIndex)];
  engine::RenderSettings::FogColor = p.FogColor;
  // The camera may have been made after this component; look again when it is missing.
  if (!_mainCamera) _mainCamera = engine::Camera::Main();
  if (engine::Camera* camera = _mainCamera.Get()) {
    camera->BackgroundColor = p.FogColor;
    camera->DrawSky = p.SkyColor.a > 0.0f;
    camera->SkyColor = p.SkyColor;
  }
  if (_roadMaterial) _roadMaterial->MainTexture = p.RoadTexture;
}

void Environment::Fields(engine::FieldVisitor& v) {
  v.Records("_presets", _presets, engine::kRequired);
  v.Rule(!_presets.empty(), "is empty");
}

}  // namespace game
