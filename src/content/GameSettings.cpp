/*
 * Moves the player's choices between the stored settings and the running game. Load starts from
 * the struct's defaults, overlays what is stored and forces the numbers into range; Save writes
 * the same keys back, flags as 0 or 1. Apply pushes the values to the sound levels, a scene's
 * frame-rate label and the aim controls.
 */
#include "content/GameSettings.h"

#include <algorithm>

#include "content/SoundLevels.h"
#include "core/Framerate.h"
#include "platform/input/Controls.h"
#include "platform/runtime/Scene.h"
#include "platform/services/StoredSettings.h"

namespace content {

using engine::StoredSettings;

GameSettings GameSettings::Load() {
  GameSettings s;
  s.musicVolume = std::clamp(StoredSettings::GetInt(kMusicVolumeKey, s.musicVolume), 0, kMaxVolume);
  s.effectsVolume = std::clamp(StoredSettings::GetInt(kEffectsVolumeKey, s.effectsVolume), 0, kMaxVolume);
  // Clamped first, then rounded down to a step: a stored 110 gives 110 / 25 * 25 = 100. Both
  // limits are multiples of 25, so rounding cannot leave the range.
  const int32_t sensitivity =
      std::clamp(StoredSettings::GetInt(kAimSensitivityKey, s.aimSensitivity), kMinSensitivity, kMaxSensitivity);
  // Kept on the steps the panel offers.
  s.aimSensitivity = sensitivity / kSensitivityStep * kSensitivityStep;
  s.followAim = StoredSettings::GetInt(kAimModeKey, 0) == 1;
  s.fullScreen = StoredSettings::GetInt(kFullScreenKey, 0) == 1;
  s.showFrameRate = StoredSettings::GetInt(kFrameRateKey, 0) != 0;
  return s;
}

void GameSettings::Save() const {
  StoredSettings::SetInt(kMusicVolumeKey, musicVolume);
  StoredSettings::SetInt(kEffectsVolumeKey, effectsVolume);
  StoredSettings::SetInt(kAimSensitivityKey, aimSensitivity);
  StoredSettings::SetInt(kAimModeKey, followAim ? 1 : 0);
  StoredSettings::SetInt(kFullScreenKey, fullScreen ? 1 : 0);
  StoredSettings::SetInt(kFrameRateKey, showFrameRate ? 1 : 0);
}

void GameSettings::Apply(engine::Scene& scene) const {
  SoundLevels::Set(static_cast<float>(musicVolume) / kMaxVolume, static_cast<float>(effectsVolume) / kMaxVolume);
  if (game::Framerate* label = scene.FindFirst<game::Framerate>(true)) label->ShowFps = showFrameRate;
  // Must stay below the sound and label lines, which apply in every run.
  if (!TuneAim) return;
  engine::Controls::SetSensitivity(static_cast<float>(aimSensitivity) / 100.0f);
  engine::Controls::SetAimMode(followAim ? engine::AimMode::Follow : engine::AimMode::Drag);
}

}  // namespace content
