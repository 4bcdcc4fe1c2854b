/*
 * Links the panels' buttons, the game-state hub and the stored settings. A button method raises
 * states through the hub, and this class hears them back in OnGameStateChange, where it arms the
 * gun, shows the end or win panel and advances the stage. The stored stage and the static location
 * flag survive a scene reload, while the coin start value belongs to one run. A first loss freezes
 * time, so both ways out of it, continuing and reloading, must set the time scale back to 1.
 */
#include "core/GameManager.h"

#include <string>

#include "core/AudioManager.h"
#include "core/GameEvents.h"
#include "core/Location.h"
#include "core/RoutineCollection.h"
#include "core/Wallet.h"
#include "gunship/GunshipController.h"
#include "hud/StagePanelAnimator.h"
#include "platform/runtime/Fields.h"
#include "platform/audio/AudioListener.h"
#include "platform/input/Input.h"
#include "platform/math/Mathf.h"
#include "platform/runtime/Resources.h"
#include "platform/runtime/Scene.h"
#include "platform/base/Time.h"
#include "platform/runtime/World.h"
#include "platform/services/StoredSettings.h"

namespace game {

namespace {
constexpr const char* kStageKey = "GameStage";
constexpr const char* kAudioKey = "Audio";

void SetPanelActive(const engine::Ref<engine::SceneObject>& object, bool active) {
  if (engine::SceneObject* o = object.Get()) o->SetActive(active);
}
}  // namespace

engine::Ref<GameManager> GameManager::_instance;

GameManager* GameManager::Instance() {
  if (GameManager* cached = _instance.Get()) return cached;
  engine::World* world = engine::World::TryCurrent();
  if (!world) return nullptr;
  _instance = world->ActiveScene().FindFirst<GameManager>();
  return _instance.Get();
}

// The two overloads read and write the stored stage, with no copy in memory. A player with nothing
// stored is on stage 1.
int32_t GameManager::_currentStage() const { return engine::StoredSettings::GetInt(kStageKey, 1); }
void GameManager::_currentStage(int32_t stage) { engine::StoredSettings::SetInt(kStageKey, stage); }

void GameManager::OnCreate() {
  _onGameStateChangeSubscription =
      GameEvents::Instance().OnGameStateChange.Listen(engine::Handler::Of<&GameManager::OnGameStateChange>(this));
  engine::Input::SetMultiTouchEnabled(false);
  _audio = AudioManager::Instance();
  SetPanelActive(WinPanel, false);
  ShowStage(StartPanelStage, _currentStage());
}

void GameManager::OnFirstFrame() {
  engine::Resources::UnloadUnusedAssets();
  SetPanelActive(StartPanel, true);
  AudioCheck();
}

void GameManager::StartButton() {
  // The order matters: GamePreStart goes out while the panels are still up and the old location is
  // in place, and GameStart only after a due location switch has been requested.
  GameEvents::GameStateChange(GameStateAction::GamePreStart);
  SetWindowsState(false);
  if (AudioManager* audio = _audio.Get()) audio->PlayButtonClickSound();
  if (_isNextLocation) {
    // Cleared before the switch, so one won location leads to one move and later start presses
    // stay where they are.
    _isNextLocation = false;
    if (Location* location = _location.Get()) location->Next();
  }
  GameEvents::GameStateChange(GameStateAction::GameStart);
}

void GameManager::ContinueButton() {
  SetWindowsState(false);
  if (AudioManager* audio = _audio.Get()) audio->PlayButtonClickSound();
  // The loss that offered the continue froze the game; the run goes on from here.
  engine::Time::SetTimeScale(1.0f);
  GameEvents::GameStateChange(GameStateAction::Continue);
}

void GameManager::AudioButton() {
  if (AudioManager* audio = _audio.Get()) audio->PlayButtonClickSound();
  const int32_t stored = engine::StoredSettings::GetInt(kAudioKey, 1);
  // Any non-zero value turns into 0 and 0 turns into 1, so after a press the setting is one of the
  // two values AudioCheck expects.
  engine::StoredSettings::SetInt(kAudioKey, stored != 0 ? 0 : 1);
  AudioCheck();
}

void GameManager::ReloadLevel() {
  // A reload after a frozen loss must not carry the pause into the fresh scene.
  engine::Time::SetTimeScale(1.0f);
  scene().RequestReload();
}

void GameManager::SetWindowsState(bool active) {
  SetPanelActive(EndPanel, active);
  SetPanelActive(WinPanel, active);
  SetPanelActive(StartPanel, active);
}

void GameManager::AudioCheck() {
  const int32_t stored = engine::StoredSettings::GetInt(kAudioKey, 1);
  // The stored number is itself the volume: 1 is full, 0 is silent. The mute images show for any
  // value other than 1.
  engine::AudioListener::SetVolume(static_cast<float>(stored));
  const bool muted = stored != 1;
  for (const auto& image : MuteImages) SetPanelActive(image, muted);
}

void GameManager::OnGameStateChange(GameStateAction state) {
  switch (state) {
    case GameStateAction::GameStart:
      // Remembers the wallet at the start of the run; OnWin counts up from here to the wallet's
      // value at the win.
      _coinsStartValue = Wallet::GetValue();
      SetGunEnabled(true);
      break;
    // Unlike the final loss, this leaves the gun enabled, since the run may still continue.
    case GameStateAction::FirstGameOver: OnFirstGameOver(); break;
    case GameStateAction::GameOver:
      if (GunshipController* gun = _gunshipController.Get()) gun->HideCrosshair();
      SetGunEnabled(false);
      OnGameOver();
      break;
    case GameStateAction::Win:
      SetGunEnabled(false);
      OnWin();
      break;
    default: break;
  }
}

void GameManager::SetGunEnabled(bool enabled) {
  if (GunshipController* gun = _gunshipController.Get()) gun->SetEnabled(enabled);
}

void GameManager::ShowStage(const engine::Ref<StagePanelAnimator>& panel, int32_t stage) {
  if (StagePanelAnimator* p = panel.Get()) p->SetCurrentStage(stage);
}

void GameManager::ShowEndPanel() {
  SetPanelActive(EndPanel, true);
  ShowStage(EndPanelStages, _currentStage());
  AudioCheck();
}

void GameManager::OnFirstGameOver() {
  // Time stands still from here until ContinueButton or ReloadLevel, and the end panel opens at
  // once. A final loss keeps time running and opens the panel after a delay of 1.
  engine::Time::SetTimeScale(0.0f);
  if (AudioManager* audio = _audio.Get()) audio->PlayDeathSound();
  ShowEndPanel();
}

void GameManager::OnGameOver() {
  if (AudioManager* audio = _audio.Get()) audio->PlayDeathSound();
  StartRoutine(RoutineCollection::DelayBy(1.0f, [this] { ShowEndPanel(); }));
}

void GameManager::OnWin() {
  SetPanelActive(WinPanel, true);
  // The panel receives the raised stage before it wraps. With _maxStages at 3, winning stage 3
  // stores 4, shows 4 on the win panel, then stores 1 and makes the location switch due, so the
  // next start panel shows 1.
  _currentStage(_currentStage() + 1);
  ShowStage(WinPanelStages, _currentStage());
  if (_currentStage() > _maxStages) {
    _currentStage(1);
    _isNextLocation = true;
  }
  StartRoutine(DoChangeLabel(WinCoinRewardNum, _coinsStartValue, Wallet::GetValue()));
}

// Counts the label from startValue to value over about one second of unscaled time, so a changed
// time scale does not slow it. With the linear curve, 100 to 150 shows 125 at t = 0.5. The label
// is looked up again each frame because it may be destroyed between frames.
engine::Routine GameManager::DoChangeLabel(engine::Ref<engine::TextLabel> label, int32_t startValue, int32_t value) {
  float t = 0.0f;
  do {
    t += engine::Time::UnscaledDeltaTime();
    const float shaped =
        engine::Mathf::Lerp(static_cast<float>(startValue), static_cast<float>(value), EaseCurve.Evaluate(t));
    if (engine::TextLabel* text = label.Get()) text->Text = std::to_string(static_cast<int64_t>(shaped));
    co_await engine::NextFrame{};
  } while (t < 1.0f);
  // The last step can overshoot t = 1 and the loop cuts off fractions, so the exact total is
  // written at the end.
  if (engine::TextLabel* text = label.Get()) text->Text = std::to_string(value);
}

void GameManager::Fields(engine::FieldVisitor& v) {
  v.Reference("StartPanel", StartPanel, engine::kRequired);
  v.Reference("EndPanel", EndPanel, engine::kRequired);
  v.Reference("WinPanel", WinPanel, engine::kRequired);
  v.Reference("StartPanelStage", StartPanelStage, engine::kRequired);
  v.Reference("EndPanelStages", EndPanelStages, engine::kRequired);
  v.Reference("WinPanelStages", WinPanelStages, engine::kRequired);
  v.Reference("WinCoinRewardNum", WinCoinRewardNum, engine::kRequired);
  v.References("MuteImages", MuteImages, engine::kRequired);
  v.Reference("_gunshipController", _gunshipController, engine::kRequired);
  v.Reference("_location", _location, engine::kRequired);
}

}  // namespace game
