#pragma once
// A location's scenery and its cycle of looks: at every run start it applies its current look
// (fog and sky colours, road texture) and moves on to the next, back to the first after the last.
// It listens only while enabled, so only the current location's scenery changes looks. The stage
// is loaded afresh for every run, so the cycle is remembered by the scenery's name for the rest of
// the process and goes on where the last scene left it (in memory only: a restart begins at the
// first look).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/EnvironmentPeset.h"
#include "core/GameStateAction.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/HandlerList.h"

namespace game {

class Environment : public engine::Behaviour {
 public:
  std::vector<EnvironmentPeset> _presets;
  std::shared_ptr<engine::Material> _roadMaterial;

  void Fields(engine::FieldVisitor& v) override;
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

  void NextPreset();
  void SetPreset();
  void OnGameStateChange(GameStateAction gameState);

  int32_t CurrentPresetIndex() const { return _currentPresetIndex; }
  // Starts every location's cycle at its first look again.
  static void ForgetLooks() { NextLooks().clear(); }

 private:
  static std::map<std::string, int32_t>& NextLooks();

  engine::Ref<engine::Camera> _mainCamera;
  int32_t _currentPresetIndex = 0;
  engine::Subscription _onGameStateChangeSubscription;
};

}  // namespace game
