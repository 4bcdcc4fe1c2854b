#pragma once
// The pause menu over the frozen stage (RESUME, RETRY, SETTINGS, QUIT) and the settings panel
// (music and effects volume, aim sensitivity, aim mode, full screen, frame-rate label), also
// reached from the start panel. The window freezes the stage while either is shown; the menu
// itself only shows panels, keeps the settings and says what the window should do (quit, full
// screen).
#include <string>

#include "content/GameSettings.h"
#include "platform/input/Input.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Object.h"
#include "platform/ui/TextLabel.h"

namespace engine {
class Button;
}

namespace content {

class PauseMenu : public engine::Behaviour {
 public:
  engine::Ref<engine::SceneObject> PausePanel;
  engine::Ref<engine::SceneObject> SettingsPanel;
  engine::Ref<engine::TextLabel> MusicValue;
  engine::Ref<engine::TextLabel> EffectsValue;
  engine::Ref<engine::TextLabel> SensitivityValue;
  engine::Ref<engine::TextLabel> AimModeValue;
  engine::Ref<engine::TextLabel> FullScreenValue;
  engine::Ref<engine::TextLabel> FrameRateValue;

  // The active scene's menu, or null.
  static PauseMenu* Instance();

  void OnCreate() override;

  // Shows the pause panel (frees the cursor); nothing when a panel of the menu is up already.
  void Pause();
  // Hides the menu and gives the cursor back the lock of a run under way.
  void Resume();
  // Escape or a pad's B: from the settings back to where they were opened, from the pause to
  // the game; false when the menu was not up.
  bool Back();
  // Shows the settings panel (from the pause panel or the start panel).
  void OpenSettings();
  // A panel of the menu is up: the stage stays frozen.
  bool IsOpen() const;
  bool SettingsOpen() const;

  // Set by QUIT; the window closes.
  bool QuitAsked() const { return _quitAsked; }
  const GameSettings& Settings() const { return _settings; }
  // The object at `path` (from its root, as a recording names a button) when it is in the menu,
  // with the menu's panel that holds it shown: a replay presses the buttons of a menu it never
  // opened. Null for anything else.
  engine::SceneObject* Reveal(std::string_view path);
  // The window went to full screen or back by a key: kept as the setting.
  void NoteFullScreen(bool fullScreen);

  // Bound to the buttons.
  void ResumeButton() { Resume(); }
  void RetryButton();
  void SettingsButton() { OpenSettings(); }
  void QuitButton();
  void BackButton() { Back(); }
  void MusicDown() { StepVolume(_settings.musicVolume, -1); }
  void MusicUp() { StepVolume(_settings.musicVolume, 1); }
  void EffectsDown() { StepVolume(_settings.effectsVolume, -1); }
  void EffectsUp() { StepVolume(_settings.effectsVolume, 1); }
  void SensitivityDown() { StepSensitivity(-1); }
  void SensitivityUp() { StepSensitivity(1); }
  void ToggleAimMode();
  void ToggleFullScreen();
  void ToggleFrameRate();

 private:
  void StepVolume(int32_t& volume, int step);
  void StepSensitivity(int step);
  void Changed();
  void ShowValues();

  GameSettings _settings;
  bool _quitAsked = false;
  bool _fromPause = false;
};

// Builds the menu on a canvas of its own over everything else; call inside the scene's builder.
PauseMenu& MakePauseMenu(engine::Scene& scene);

}  // namespace content
