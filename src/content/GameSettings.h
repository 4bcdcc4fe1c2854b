#pragma once
// The player's settings from the settings and pause menus, kept in the stored settings under keys
// of their own (the game's older keys keep their meaning: "Audio" still switches all sound on or
// off): music and effects volume, aim sensitivity and mode, full screen and the frame-rate label.
// Values read back out of range (a damaged or hand-edited file) are brought into range.
#include <cstdint>

namespace engine {
class Scene;
}

namespace content {

struct GameSettings {
  static constexpr const char* kMusicVolumeKey = "MusicVolume";        // 0 to 10
  static constexpr const char* kEffectsVolumeKey = "EffectsVolume";    // 0 to 10
  static constexpr const char* kAimSensitivityKey = "AimSensitivity";  // per cent
  static constexpr const char* kAimModeKey = "AimMode";                // 0 drag, 1 follow
  static constexpr const char* kFullScreenKey = "FullScreen";          // 0 or 1
  static constexpr const char* kFrameRateKey = "ShowFrameRate";        // 0 or 1

  static constexpr int32_t kMaxVolume = 10;
  static constexpr int32_t kMinSensitivity = 25;
  static constexpr int32_t kMaxSensitivity = 300;
  static constexpr int32_t kSensitivityStep = 25;

  int32_t musicVolume = kMaxVolume;
  int32_t effectsVolume = kMaxVolume;
  int32_t aimSensitivity = 100;
  bool followAim = false;
  bool fullScreen = false;
  bool showFrameRate = false;  // a tuning aid: shown only when asked for

  static GameSettings Load();
  void Save() const;
  // Sound levels, the frame-rate label of `scene` and, when TuneAim is on, the aim.
  void Apply(engine::Scene& scene) const;

  // Off in runs that must play the same with anyone's settings (headless runs, replays and
  // recordings): the aim keeps its default tuning there.
  static inline bool TuneAim = false;
};

}  // namespace content
