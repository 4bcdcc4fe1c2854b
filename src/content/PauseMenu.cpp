/*
 * Builds the pause and settings panels on one canvas and runs them. Button presses reach
 * PauseMenu's methods through Bind, and whether a panel is up is read from its active flag, with
 * no separate open state. The step and toggle handlers alter _settings and then go through
 * Changed, which saves, applies and redraws the values. _fromPause remembers where the settings
 * were opened, so that Back knows whether to return to the pause panel or close the menu. Pause
 * and OpenSettings free the cursor, and Resume works out afresh whether it should be locked again.
 */
#include "content/PauseMenu.h"

#include <algorithm>

#include "content/UiParts.h"
#include "core/AudioManager.h"
#include "core/GameManager.h"
#include "gunship/GunshipController.h"
#include "platform/runtime/Scene.h"
#include "platform/runtime/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"

namespace content {

using engine::Color;
using engine::SceneObject;
using engine::Vector2;

namespace {

// The panels' look (as the start, end and win panels have it).
constexpr Color kShade{0.04f, 0.06f, 0.09f, 0.86f};
// Over the start panel the settings hide it: its title and buttons would read through the shade.
constexpr Color kCover{0.04f, 0.06f, 0.09f, 0.97f};
constexpr Color kText{0.96f, 0.95f, 0.9f, 1.0f};
constexpr Color kFace{0.95f, 0.62f, 0.12f, 1.0f};
constexpr Color kSecondFace{0.3f, 0.62f, 0.86f, 1.0f};
constexpr Color kButtonText{0.1f, 0.08f, 0.05f, 1.0f};

// A whole-screen shade that also takes every press that misses the panel's buttons, so nothing
// under the menu is touched.
SceneObject& MakePausePanel(SceneObject& canvas, const std::string& name) {
  SceneObject& panel = canvas.scene().CreateObject(name, &canvas.transform());
  // Anchors at opposite corners with no extra size stretch the panel over the whole canvas at any
  // resolution.
  AddRect(panel, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  AddImage(panel, kShade);
  // Not interactable and with no handler bound: it is there to catch presses, not to answer them.
  panel.AddComponent<engine::Button>([](engine::Button& b) { b.Interactable = false; });
  panel.SetActive(false);
  return panel;
}

template <auto Method>
void Bind(engine::Button& button, PauseMenu& menu) {
  // The handler keeps the menu's address, so the menu has to live as long as the button; here both
  // belong to the same canvas.
  button.OnClick.Add(engine::Handler::Of<Method>(&menu));
}

// A row of the settings: its name on the left, then a value between a - and a + button.
engine::TextLabel& StepRow(SceneObject& panel, PauseMenu& menu, const std::string& name, const std::string& caption,
                           float y, void (*bind)(engine::Button&, engine::Button&, PauseMenu&)) {
  AddText(panel, name + "Caption", caption, {-110, y}, {260, 60}, 28, kText);
  auto& down = MakeButton(panel, name + "Down", "-", {70, y}, {64, 64}, kSecondFace, 40, kButtonText);
  auto& value = AddText(panel, name + "Value", "", {145, y}, {80, 60}, 32, kText);
  auto& up = MakeButton(panel, name + "Up", "+", {220, y}, {64, 64}, kSecondFace, 40, kButtonText);
  // `bind` is a plain function pointer, so the lambdas given for it can't capture anything; that
  // is why the menu is handed through.
  bind(down, up, menu);
  // The label is created empty; ShowValues writes the number once the caller has stored this
  // reference in the menu.
  return value;
}

engine::TextLabel& ToggleRow(SceneObject& panel, const std::string& name, const std::string& caption, float y,
                             engine::Button** button) {
  // The toggle is 214 wide around 145, so it spans 38 to 252, the same stretch as the - and +
  // buttons of StepRow, and both kinds of row line up.
  AddText(panel, name + "Caption", caption, {-110, y}, {260, 60}, 28, kText);
  engine::TextLabel* label = nullptr;
  *button = &MakeButton(panel, name + "Toggle", "", {145, y}, {214, 64}, kSecondFace, 30, kButtonText, &label);
  // The value is the button's own label, so the caller needs both: the label comes back as the
  // result and the button through `button`.
  return *label;
}

std::string OnOff(bool on) { return on ? "ON" : "OFF"; }

}  // namespace

PauseMenu* PauseMenu::Instance() {
  // Looked up on each call and not cached, so a reloaded scene can't leave a stale pointer behind.
  // Without a current world the answer is null.
  engine::World* world = engine::World::TryCurrent();
  return world ? world->ActiveScene().FindFirst<PauseMenu>() : nullptr;
}

void PauseMenu::OnCreate() {
  _settings = GameSettings::Load();
  // Stored choices take effect as soon as the menu exists, before any panel has been opened.
  _settings.Apply(scene());
  ShowValues();
}

bool PauseMenu::IsOpen() const {
  const SceneObject* pause = PausePanel.Get();
  return (pause && pause->ActiveSelf()) || SettingsOpen();
}

bool PauseMenu::SettingsOpen() const {
  const SceneObject* settings = SettingsPanel.Get();
  return settings && settings->ActiveSelf();
}

void PauseMenu::Pause() {
  // Checks both panels: pausing while the settings are up would otherwise show the pause panel
  // together with them.
  if (IsOpen()) return;
  if (SceneObject* pause = PausePanel.Get()) pause->SetActive(true);
  engine::Input::SetCursorLock(engine::CursorLockMode::None);
}

void PauseMenu::Resume() {
  if (SceneObject* pause = PausePanel.Get()) pause->SetActive(false);
  if (SceneObject* settings = SettingsPanel.Get()) settings->SetActive(false);
  // With both panels hidden there is no pause panel left to go back to.
  _fromPause = false;
  // Escape freed the cursor before the menu came up, so the lock to give back is the one the
  // game is in: locked while the gun is in play and no panel of the game's is up (a loss that
  // may be continued leaves the gun on under the end panel).
  engine::CursorLockMode lock = engine::CursorLockMode::None;
  // Without a manager, or in a scene whose manager has no gun, such as the ride, the cursor stays
  // free.
  if (game::GameManager* manager = game::GameManager::Instance()) {
    game::GunshipController* gun = manager->_gunshipController.Get();
    bool panelUp = false;
    for (const auto* panel : {&manager->StartPanel, &manager->EndPanel, &manager->WinPanel}) {
      if (const SceneObject* o = panel->Get()) panelUp = panelUp || o->ActiveSelf();
    }
    if (gun && gun->IsEnabled() && !panelUp) lock = engine::CursorLockMode::Locked;
  }
  engine::Input::SetCursorLock(lock);
}

bool PauseMenu::Back() {
  // Settings opened from the pause panel go back one step: the panels are swapped and the cursor
  // stays free. Settings opened from the start panel fail this test and fall through to Resume,
  // which closes them.
  if (SettingsOpen() && _fromPause) {
    SettingsPanel->SetActive(false);
    _fromPause = false;
    if (SceneObject* pause = PausePanel.Get()) pause->SetActive(true);
    return true;
  }
  if (!IsOpen()) return false;
  Resume();
  return true;
}

void PauseMenu::OpenSettings() {
  SceneObject* pause = PausePanel.Get();
  // Has to be read before the next line hides the pause panel, or Back would never find its way
  // there.
  _fromPause = pause && pause->ActiveSelf();
  if (pause) pause->SetActive(false);
  engine::Input::SetCursorLock(engine::CursorLockMode::None);
  // F2 may have flipped the frame-rate choice since: show what is stored.
  _settings = GameSettings::Load();
  ShowValues();
  if (SceneObject* settings = SettingsPanel.Get()) {
    if (auto* shade = settings->GetComponent<engine::Image>()) shade->Color = _fromPause ? kShade : kCover;
    settings->SetActive(true);
  }
}

SceneObject* PauseMenu::Reveal(std::string_view path) {
  const std::string& root = sceneObject().Name;
  // The length test comes first because it makes path[root.size()] a valid index. For a root
  // "MenuCanvas", "MenuCanvas/PausePanel/QuitButton" passes and leaves "PausePanel/QuitButton" to
  // look up, while "MenuCanvas2/PausePanel" fails at the slash.
  if (path.size() <= root.size() || path.substr(0, root.size()) != root || path[root.size()] != '/') return nullptr;
  engine::Transform* found = transform().Find(path.substr(root.size() + 1));
  if (!found) return nullptr;
  // Climbs from the object itself, so a path that names a panel counts as well as one that names
  // something inside it. An object under neither panel ends in null.
  for (const engine::Transform* t = found; t; t = t->Parent()) {
    const SceneObject* o = &t->sceneObject();
    if (o == PausePanel.Get()) {
      Pause();
      return &found->sceneObject();
    }
    if (o == SettingsPanel.Get()) {
      OpenSettings();
      return &found->sceneObject();
    }
  }
  return nullptr;
}

void PauseMenu::RetryButton() {
  // Closes the menu first, so the panels and _fromPause are reset whichever way the reload goes.
  Resume();
  if (game::GameManager* manager = game::GameManager::Instance()) {
    manager->ReloadLevel();
  } else {
    scene().RequestReload();
  }
}

void PauseMenu::QuitButton() { _quitAsked = true; }

void PauseMenu::NoteFullScreen(bool fullScreen) {
  // A report that agrees with the setting stops here, without a click sound, a save or another
  // Apply.
  if (_settings.fullScreen == fullScreen) return;
  _settings.fullScreen = fullScreen;
  Changed();
}

void PauseMenu::StepVolume(int32_t& volume, int step) {
  // `volume` refers to a field of _settings, so the new value is already in place when Changed
  // saves it. At either end of the range a further press changes nothing but still clicks and
  // saves.
  volume = std::clamp(volume + step, 0, GameSettings::kMaxVolume);
  Changed();
}

void PauseMenu::StepSensitivity(int step) {
  // Whole numbers throughout, in hundredths as ShowValues prints them, so repeated steps up and
  // down never gather rounding errors.
  _settings.aimSensitivity = std::clamp(_settings.aimSensitivity + step * GameSettings::kSensitivityStep,
                                        GameSettings::kMinSensitivity, GameSettings::kMaxSensitivity);
  Changed();
}

void PauseMenu::ToggleAimMode() {
  _settings.followAim = !_settings.followAim;
  Changed();
}

void PauseMenu::ToggleFullScreen() {
  _settings.fullScreen = !_settings.fullScreen;
  Changed();
}

void PauseMenu::ToggleFrameRate() {
  _settings.showFrameRate = !_settings.showFrameRate;
  Changed();
}

void PauseMenu::Changed() {
  // Callers alter _settings before they come here; this makes the change heard, stored, effective
  // and visible, in that order. A new setting's handler should end here too.
  if (game::AudioManager* audio = game::AudioManager::Instance()) audio->PlayButtonClickSound();
  _settings.Save();
  _settings.Apply(scene());
  ShowValues();
}

void PauseMenu::ShowValues() {
  // A label that isn't set is skipped, so this may run before the panels are wired up.
  auto show = [](const engine::Ref<engine::TextLabel>& label, std::string text) {
    if (engine::TextLabel* l = label.Get()) l->Text = std::move(text);
  };
  show(MusicValue, std::to_string(_settings.musicVolume));
  show(EffectsValue, std::to_string(_settings.effectsVolume));
  const int32_t s = _settings.aimSensitivity;
  // The tens and units are written separately to keep the inner zero: 125 gives "1.25" and 105
  // gives "1.05", where s % 100 alone would give "1.5".
  show(SensitivityValue, std::to_string(s / 100) + "." + std::to_string(s % 100 / 10) + std::to_string(s % 10));
  show(AimModeValue, _settings.followAim ? "FOLLOW" : "DRAG");
  show(FullScreenValue, OnOff(_settings.fullScreen));
  show(FrameRateValue, OnOff(_settings.showFrameRate));
}

PauseMenu& MakePauseMenu(engine::Scene& scene) {
  SceneObject& canvas = scene.CreateObject("MenuCanvas");
  // Well above the ride's HUD canvases, which use -1.
  canvas.AddComponent<engine::Canvas>([](engine::Canvas& c) { c.SortOrder = 10; });
  auto& menu = canvas.AddComponent<PauseMenu>();

  SceneObject& pause = MakePausePanel(canvas, "PausePanel");
  AddText(pause, "Title", "PAUSED", {0, 260}, {480, 90}, 72, kText);
  Bind<&PauseMenu::ResumeButton>(
      MakeButton(pause, "ResumeButton", "RESUME", {0, 100}, {320, 90}, kFace, 40, kButtonText), menu);
  Bind<&PauseMenu::RetryButton>(MakeButton(pause, "RetryButton", "RETRY", {0, -15}, {320, 90}, kFace, 40, kButtonText),
                                menu);
  Bind<&PauseMenu::SettingsButton>(
      MakeButton(pause, "SettingsButton", "SETTINGS", {0, -130}, {320, 90}, kSecondFace, 36, kButtonText), menu);
  Bind<&PauseMenu::QuitButton>(
      MakeButton(pause, "QuitButton", "QUIT", {0, -245}, {320, 90}, kSecondFace, 36, kButtonText), menu);
  AddText(pause, "Hint", "Esc or Start: back to the game", {0, -350}, {500, 40}, 24, kText);

  SceneObject& settings = MakePausePanel(canvas, "SettingsPanel");
  AddText(settings, "Title", "SETTINGS", {0, 330}, {480, 90}, 64, kText);
  // The six rows stand 85 apart, from 200 down to -225. A seventh at -310 would run into the BACK
  // button, whose top edge is at -295.
  menu.MusicValue =
      StepRow(settings, menu, "Music", "MUSIC", 200, [](engine::Button& d, engine::Button& u, PauseMenu& m) {
        Bind<&PauseMenu::MusicDown>(d, m);
        Bind<&PauseMenu::MusicUp>(u, m);
      });
  menu.EffectsValue =
      StepRow(settings, menu, "Effects", "EFFECTS", 115, [](engine::Button& d, engine::Button& u, PauseMenu& m) {
        Bind<&PauseMenu::EffectsDown>(d, m);
        Bind<&PauseMenu::EffectsUp>(u, m);
      });
  menu.SensitivityValue =
      StepRow(settings, menu, "Sensitivity", "AIM SPEED", 30, [](engine::Button& d, engine::Button& u, PauseMenu& m) {
        Bind<&PauseMenu::SensitivityDown>(d, m);
        Bind<&PauseMenu::SensitivityUp>(u, m);
      });
  // Each ToggleRow overwrites this pointer, so a row's Bind has to come before the next row is
  // made.
  engine::Button* toggle = nullptr;
  menu.AimModeValue = ToggleRow(settings, "AimMode", "AIM MODE", -55, &toggle);
  Bind<&PauseMenu::ToggleAimMode>(*toggle, menu);
  menu.FullScreenValue = ToggleRow(settings, "FullScreen", "FULL SCREEN", -140, &toggle);
  Bind<&PauseMenu::ToggleFullScreen>(*toggle, menu);
  menu.FrameRateValue = ToggleRow(settings, "FrameRate", "FRAME RATE", -225, &toggle);
  Bind<&PauseMenu::ToggleFrameRate>(*toggle, menu);
  Bind<&PauseMenu::BackButton>(MakeButton(settings, "BackButton", "BACK", {0, -340}, {320, 90}, kFace, 40, kButtonText),
                               menu);

  // From here on IsOpen, Back and Reveal can tell the panels; until then the menu counts as
  // closed.
  menu.PausePanel = pause;
  menu.SettingsPanel = settings;
  return menu;
}

}  // namespace content
