#pragma once
// Turns the player's button presses into game states and game states into what the player sees
// between runs: the start panel, the end panel after a loss and the win panel after a stage. It
// keeps the stage counter in stored settings, holds the due switch to the next location, switches
// the sound, counts up the coins earned on the win panel and lets the gun fire only during a run.
#include <vector>

#include "core/GameStateAction.h"
#include "platform/math/Curve.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/HandlerList.h"
#include "platform/ui/TextLabel.h"

namespace game {

class AudioManager;
class GunshipController;
class Location;
class StagePanelAnimator;

class GameManager : public engine::Behaviour {
 public:
  engine::Ref<engine::SceneObject> StartPanel;
  engine::Ref<engine::SceneObject> EndPanel;
  engine::Ref<engine::SceneObject> WinPanel;
  engine::Ref<StagePanelAnimator> StartPanelStage;
  engine::Ref<StagePanelAnimator> EndPanelStages;
  engine::Ref<StagePanelAnimator> WinPanelStages;
  engine::Ref<engine::TextLabel> WinCoinRewardNum;
  // Shown while the sound is off, hidden while it is on.
  std::vector<engine::Ref<engine::SceneObject>> MuteImages;
  engine::Curve EaseCurve = engine::Curve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
  engine::Ref<GunshipController> _gunshipController;
  engine::Ref<Location> _location;
  int32_t _maxStages = 3;

  // The scene's GameManager, searched for when the cached one no longer lives.
  static GameManager* Instance();

  void Fields(engine::FieldVisitor& v) override;
  void OnCreate() override;
  void OnFirstFrame() override;

  // Bound to the panels' buttons.
  void StartButton();
  void ContinueButton();
  void AudioButton();
  void ReloadLevel();

  void SetWindowsState(bool active);
  void AudioCheck();
  void OnGameStateChange(GameStateAction state);

  // Whether the next start press moves on to the next location (the last stage of one was won).
  static bool IsNextLocation() { return _isNextLocation; }
  // What closing the game does to a due location switch: it is forgotten, so the same location
  // is played again from stage 1.
  static void ForgetDueLocationSwitch() { _isNextLocation = false; }
  int32_t CoinsStartValue() const { return _coinsStartValue; }

 private:
  int32_t _currentStage() const;
  void _currentStage(int32_t stage);
  void SetGunEnabled(bool enabled);
  void ShowStage(const engine::Ref<StagePanelAnimator>& panel, int32_t stage);
  void ShowEndPanel();
  void OnFirstGameOver();
  void OnGameOver();
  void OnWin();
  engine::Routine DoChangeLabel(engine::Ref<engine::TextLabel> label, int32_t startValue, int32_t value);

  engine::Ref<AudioManager> _audio;
  // Held in memory only, but process-wide: the win panel's button reloads the level, and the
  // switch it made due must still happen at the next start press of the fresh scene.
  static inline bool _isNextLocation = false;
  int32_t _coinsStartValue = 0;

  static engine::Ref<GameManager> _instance;
  engine::Subscription _onGameStateChangeSubscription;
};

}  // namespace game
