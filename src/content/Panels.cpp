/*
 * Builds the stage's flow: sounds, the game manager, the start, end and win panels with their
 * buttons, and the garage. MakeFlow creates the manager before the panels because the button
 * handlers hold its address, and gives it the finished panels, stage rows and mute bars at the
 * end. The helpers above it make one piece at a time and return the component that has to be wired
 * up. Without a gun the same panels are built, but the controls hint and the run report are left
 * out. The returned FlowPanels gives the caller the manager and the main buttons.
 */
#include "content/Panels.h"

#include <string>

#include "content/Assets.h"
#include "content/ControlsHint.h"
#include "content/GameData.h"
#include "content/Garage.h"
#include "content/GameSettings.h"
#include "content/PauseMenu.h"
#include "content/RunReport.h"
#include "content/StartCaption.h"
#include "content/UiParts.h"
#include "content/Sounds.h"
#include "content/StageMusic.h"
#include "core/Analytics.h"
#include "core/AudioManager.h"
#include "core/Framerate.h"
#include "core/GameEvents.h"
#include "core/GameManager.h"
#include "core/Location.h"
#include "core/SocialSdkInitialisation.h"
#include "gunship/GunshipController.h"
#include "hud/StagePanelAnimator.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextLabel.h"

namespace content {

using engine::Color;
using engine::SceneObject;
using engine::Vector2;

namespace {

// The look of the panels: data/ui.json's.
const UiData::PanelsData& PanelStyle() { return Data().Ui.Panels; }

// The continue button is offered only by a loss that can be continued; after a final loss the
// end panel shows just the retry.
class ContinueOffer : public engine::Behaviour {
 public:
  engine::Ref<SceneObject> Offer;
  void OnCreate() override {
    // Hidden from the start, so a loss that cannot be continued shows no button even if no earlier
    // event has switched it off.
    if (SceneObject* o = Offer.Get()) o->SetActive(false);
    // Kept in a member so that the subscription lasts as long as the component whose address the
    // handler holds.
    _onGameStateChangeSubscription = game::GameEvents::Instance().OnGameStateChange.Listen(
        engine::Handler::Of<&ContinueOffer::OnGameStateChange>(this));
  }
  void OnGameStateChange(game::GameStateAction state) {
    SceneObject* o = Offer.Get();
    if (!o) return;
    // A first loss shows the button, continuing hides it again, and a later final loss leaves it
    // hidden. Other states change nothing.
    if (state == game::GameStateAction::FirstGameOver) o->SetActive(true);
    if (state == game::GameStateAction::GameOver || state == game::GameStateAction::Continue) o->SetActive(false);
  }

 private:
  engine::Subscription _onGameStateChangeSubscription;
};

// The sound switch in the panel's bottom-right corner; a red bar strikes it through while muted.
engine::Button& MakeSoundButton(SceneObject& panel, game::GameManager& manager,
                                std::vector<engine::Ref<SceneObject>>& muteImages) {
  engine::Scene& scene = panel.scene();
  SceneObject& button = scene.CreateObject("SoundButton", &panel.transform());
  // Both anchors are the panel's bottom-right corner, so the offset of -90, 70 runs left and up
  // from it and the button stays in the corner at different screen sizes.
  AddRect(button, {1, 0}, {1, 0}, {-90, 70}, {150, 64});
  AddImage(button, PanelStyle().SecondFace);
  auto& b = button.AddComponent<engine::Button>();
  SceneObject& label = scene.CreateObject("Label", &button.transform());
  // Anchors from corner to corner with no offset and no extra size make the label fill the button.
  AddRect(label, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  label.AddComponent<engine::TextLabel>([](engine::TextLabel& t) {
    t.Text = "SOUND";
    t.FontSize = 28;
    t.Color = PanelStyle().ButtonText;
  });
  SceneObject& mute = Centred(button, "MuteImage", {0, 0}, {130, 8});
  AddImage(mute, PanelStyle().Mute);
  // The start, end and win panels each add their own bar to the same list, so that the manager can
  // switch the bars together.
  muteImages.push_back(mute);
  b.OnClick.Add(engine::Handler::Of<&game::GameManager::AudioButton>(&manager));
  return b;
}

// Four markers (three stages and the bunker after them) over a progress slider.
game::StagePanelAnimator& MakeStageRow(SceneObject& panel, Vector2 position) {
  engine::Scene& scene = panel.scene();
  SceneObject& row = Centred(panel, "StageRow", position, {420, 120});
  std::vector<engine::Ref<engine::Image>> current, complete;
  const char* names[] = {"1", "2", "3", "BUNKER"};
  for (int i = 0; i < 4; ++i) {
    // The four markers stand at x = -150, -50, 50 and 150, evenly about the row's centre, and 20
    // above it to leave space for the slider at -40.
    const Vector2 at{-150.0f + 100.0f * static_cast<float>(i), 20.0f};
    SceneObject& marker = Centred(row, "Marker" + std::to_string(i + 1), at, {64, 64});
    AddImage(marker, PanelStyle().MarkerBack);
    // Children made later are drawn over earlier ones, so the order here matters: background,
    // complete, current, and the label last to stay readable on top of them.
    SceneObject& done = Centred(marker, "Complete", {0, 0}, {64, 64});
    complete.push_back(AddImage(done, PanelStyle().MarkerDone));
    SceneObject& now = Centred(marker, "Current", {0, 0}, {64, 64});
    current.push_back(AddImage(now, PanelStyle().MarkerCurrent));
    // The digits get size 34, while the word on the fourth marker needs 15 to fit the same 64
    // units.
    AddText(marker, "Label", names[i], {0, 0}, {64, 64}, i < 3 ? 34 : 15, PanelStyle().Text);
  }
  SceneObject& track = Centred(row, "Progress", {0, -40}, {300, 12});
  AddImage(track, PanelStyle().MarkerBack);
  SceneObject& fill = scene.CreateObject("Fill", &track.transform());
  // The fill starts with no width along the track's left edge, at the track's full height. With
  // the pivot on that edge as well, a growing width extends to the right only.
  auto& fillRect = AddRect(fill, {0, 0}, {0, 1}, {0, 0}, {0, 0});
  fillRect.Pivot = {0, 0.5f};
  auto& fillImage = AddImage(fill, PanelStyle().MarkerCurrent);
  auto& slider = track.AddComponent<engine::Slider>([&](engine::Slider& s) {
    s.FillRect = fillRect;
    s.FillImage = fillImage;
  });
  return row.AddComponent<game::StagePanelAnimator>([&](game::StagePanelAnimator& p) {
    // Has to match the number of markers made by the loop above, which is also the length of both
    // image lists.
    p.StagesNum = 4;
    p.CurrentStageImgs = current;
    p.CompleteStageImgs = complete;
    p.ProgressSlider = slider;
  });
}

SceneObject& MakePanel(SceneObject& canvas, const std::string& name) {
  SceneObject& panel = canvas.scene().CreateObject(name, &canvas.transform());
  AddRect(panel, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  AddImage(panel, PanelStyle().Shade);
  // A panel is handed back inactive so that the three full-screen panels do not cover one another.
  // Its contents are added while it is hidden.
  panel.SetActive(false);
  return panel;
}

// The run's three lines on an end or win panel, from `top` down: a caption, the figure and the
// best (or the new-best mark) beside it.
RunReport::Lines MakeReportLines(SceneObject& panel, float top) {
  RunReport::Lines lines;
  // Builds one row and passes its two labels back through the reference parameters, which are
  // fields of lines.
  auto line = [&](const char* name, const char* caption, float y, engine::Ref<engine::TextLabel>& value,
                  engine::Ref<engine::TextLabel>& best) {
    SceneObject& row = Centred(panel, name, {0, y}, {460, 44});
    // The three parts of a row meet without overlapping: the caption runs from -230 to -10, the
    // figure from -10 to 90 and the best from 90 to 240.
    SceneObject& c = Centred(row, "Caption", {-120, 0}, {220, 44});
    c.AddComponent<engine::TextLabel>([&](engine::TextLabel& t) {
      t.Text = caption;
      t.FontSize = 26;
      t.Color = PanelStyle().Faint;
      t.Alignment = engine::TextAlignment::MiddleLeft;
    });
    value = AddText(row, "Value", "0", {40, 0}, {100, 44}, 34, PanelStyle().Text);
    SceneObject& b = Centred(row, "Best", {165, 0}, {150, 44});
    // Gets no text here; the run report is handed this label to fill in.
    best = b.AddComponent<engine::TextLabel>([&](engine::TextLabel& t) {
      t.FontSize = 22;
      t.Color = PanelStyle().Faint;
      t.Alignment = engine::TextAlignment::MiddleRight;
    });
  };
  // Rows are 46 apart and 44 high, which leaves a gap of 2. A top of 10 puts them at 10, -36 and
  // -82.
  line("KillsLine", "KILLS", top, lines.Kills, lines.KillsBest);
  line("CoinsLine", "COINS EARNED", top - 46, lines.Coins, lines.CoinsBest);
  line("HealthLine", "CAR HEALTH", top - 92, lines.Health, lines.HealthBest);
  return lines;
}

game::AudioManager& MakeAudioManager(engine::Scene& scene) {
  SceneObject& root = scene.CreateObject("AudioManager");
  // Each sound gets its own child object and source, so that clips and volumes are set separately
  // and one sound does not take over the source of another.
  auto source = [&](const std::string& name, std::shared_ptr<const engine::AudioClip> clip, float volume) {
    SceneObject& o = scene.CreateObject(name, &root.transform());
    auto& s = o.AddComponent<engine::AudioSource>();
    s.SetClip(std::move(clip));
    s.SetVolume(volume);
    return engine::Ref<engine::AudioSource>(s);
  };
  const Sounds& sounds = Sounds::Get();
  auto music = source("BackgroundMusic", sounds.MenuMusic, 0.18f);  // under the gun and the blasts
  auto token = source("TokenSound", sounds.Token, 0.7f);
  auto score = source("ScoreSound", sounds.Score, 0.7f);
  auto death = source("DeathSound", sounds.Death, 0.9f);
  auto click = source("ButtonClickSound", sounds.Click, 0.8f);
  auto skin = source("SkinSwitchSound", sounds.SkinSwitch, 0.7f);
  auto& manager = root.AddComponent<game::AudioManager>([&](game::AudioManager& a) {
    a.BackgroundMusic = music;
    a.TokenSound = token;
    a.ScoreSound = score;
    a.DeathSound = death;
    a.ButtonClickSound = click;
    a.SkinSwitchSound = skin;
  });
  // Receives the manager with both tracks. The background source above already holds the menu
  // track, so the two agree at the start.
  root.AddComponent<StageMusic>([&](StageMusic& m) {
    m.Audio = manager;
    m.MenuMusic = sounds.MenuMusic;
    m.RunMusic = sounds.RunMusic;
  });
  return manager;
}

}  // namespace

FlowPanels MakeFlow(engine::Scene& scene, SceneObject& canvas, game::GunshipController& gun, game::Location& location) {
  return MakeFlow(scene, canvas, &gun, location);
}

FlowPanels MakeFlow(engine::Scene& scene, SceneObject& canvas, game::GunshipController* gun, game::Location& location) {
  FlowPanels flow;
  MakeAudioManager(scene);
  scene.CreateObject("Analytics").AddComponent<game::Analytics>();
  scene.CreateObject("SocialSdk").AddComponent<game::SocialSdkInitialisation>();
  scene.CreateObject("Framerate").AddComponent<game::Framerate>([](game::Framerate& f) {
    f.FramerateType = game::TargetFramerateType::ScreenRefreshRate;
    f.ShowFps = false;  // until asked for: the settings panel, F2 or --fps
  });

  // The gun waits for the start press.
  if (gun) gun->SetEnabled(false);
  SceneObject& managerObject = scene.CreateObject("GameManager");
  auto& manager = managerObject.AddComponent<game::GameManager>([&](game::GameManager& m) {
    // Without a gun the manager's reference stays unset.
    if (gun) m._gunshipController = *gun;
    m._location = location;
    // Three stages are played, while the stage rows show four markers because the bunker has one
    // of its own.
    m._maxStages = 3;
    m.EaseCurve = engine::Curve::EaseInOut(0, 0, 1, 1);
  });
  flow.Manager = &manager;
  // Filled by the three MakeSoundButton calls below and handed to the manager once it is complete.
  std::vector<engine::Ref<SceneObject>> muteImages;

  SceneObject& start = MakePanel(canvas, "StartPanel");
  AddText(start, "Title", "CONVOY", {0, 300}, {480, 90}, 76, PanelStyle().Text);
  // This line and NextStop are created empty, and StartCaption is given both labels together with
  // the location.
  auto& where = AddText(start, "Where", "", {0, 235}, {500, 40}, 28, PanelStyle().Coin);
  auto& startStages = MakeStageRow(start, {0, 130});
  auto& nextStop = AddText(start, "NextStop", "", {0, 48}, {500, 40}, 28, PanelStyle().Next);
  auto& hint = AddText(start, "Hint", "Drag to aim, hold to fire", {0, 0}, {500, 50}, 28, PanelStyle().Text);
  // The gun's controls follow the device used last; a scene without the gun (the ride, steered by
  // dragging alone) keeps the line it sets itself.
  if (gun) hint.sceneObject().AddComponent<ControlsHint>([&](ControlsHint& h) { h.Label = hint; });
  start.AddComponent<StartCaption>([&](StartCaption& c) {
    c.Location = location;
    c.Where = where;
    c.NextStop = nextStop;
  });
  flow.StartButton = &MakeButton(start, "StartButton", "START", {0, -110}, {300, 96}, PanelStyle().ButtonFace, 40,
                                 PanelStyle().ButtonText);
  flow.StartButton->OnClick.Add(engine::Handler::Of<&game::GameManager::StartButton>(&manager));
  flow.SoundButton = &MakeSoundButton(start, manager, muteImages);
  // The menu has to exist before the settings button, whose handler takes its address.
  PauseMenu& menu = MakePauseMenu(scene);
  flow.SettingsButton = &MakeButton(start, "SettingsButton", "SETTINGS", {0, 0}, {150, 64}, PanelStyle().SecondFace, 24,
                                    PanelStyle().ButtonText);
  if (auto* corner = flow.SettingsButton->GetComponent<engine::RectTransform>()) {
    // Over the sound switch in the bottom-right corner: the bottom-left holds the gun's rounds.
    corner->AnchorMin = corner->AnchorMax = {1, 0};
    // Replaces the position given to MakeButton, which was measured from the panel's centre. At
    // 144 the button is 74 above the sound switch at 70, and as both are 64 high, a gap of 10
    // remains.
    corner->AnchoredPosition = {-90, 144};
  }
  flow.SettingsButton->OnClick.Add(engine::Handler::Of<&PauseMenu::SettingsButton>(&menu));

  SceneObject& end = MakePanel(canvas, "EndPanel");
  AddText(end, "Title", "CONVOY LOST", {0, 300}, {500, 90}, 64, PanelStyle().Lost);
  auto& endStages = MakeStageRow(end, {0, 150});
  AddText(end, "Hint", "The bikers got the car", {0, 62}, {500, 44}, 28, PanelStyle().Text);
  // Stays empty without a gun, and then no RunReport is added that would use it.
  RunReport::Lines lost;
  // From a top of 10 the last row ends at -104, just above the retry button, whose upper edge is
  // at -115.
  if (gun) lost = MakeReportLines(end, 10);
  flow.RetryButton = &MakeButton(end, "RetryButton", "RETRY", {0, -160}, {300, 90}, PanelStyle().ButtonFace, 40,
                                 PanelStyle().ButtonText);
  flow.RetryButton->OnClick.Add(engine::Handler::Of<&game::GameManager::ReloadLevel>(&manager));
  flow.ContinueButton = &MakeButton(end, "ContinueButton", "CONTINUE", {0, -270}, {300, 80}, PanelStyle().SecondFace,
                                    34, PanelStyle().ButtonText);
  flow.ContinueButton->OnClick.Add(engine::Handler::Of<&game::GameManager::ContinueButton>(&manager));
  MakeSoundButton(end, manager, muteImages);

  SceneObject& win = MakePanel(canvas, "WinPanel");
  AddText(win, "Title", "STAGE CLEAR", {0, 300}, {500, 90}, 64, PanelStyle().Won);
  auto& winStages = MakeStageRow(win, {0, 150});
  RunReport::Lines won;
  // Starts higher than on the end panel to leave space for the wallet. The rows stand at 62, 16
  // and -30 and end at -52, while the wallet figure begins at -62.
  if (gun) won = MakeReportLines(win, 62);
  // The wallet counts up from where it stood at the start to what it holds now.
  AddText(win, "CoinsCaption", "WALLET", {-70, -84}, {160, 40}, 26, PanelStyle().Coin);
  auto& coins = AddText(win, "CoinReward", "0", {60, -84}, {160, 44}, 36, PanelStyle().Coin);
  flow.NextButton = &MakeButton(win, "NextButton", "NEXT", {0, -180}, {300, 90}, PanelStyle().ButtonFace, 40,
                                PanelStyle().ButtonText);
  // Next and retry call the same ReloadLevel, so what is loaded afterwards is up to the manager
  // and not to the button.
  flow.NextButton->OnClick.Add(engine::Handler::Of<&game::GameManager::ReloadLevel>(&manager));
  MakeSoundButton(win, manager, muteImages);

  if (gun) {
    // Sits on the canvas because it serves both the end and the win panel, and those start out
    // inactive.
    canvas.AddComponent<RunReport>([&](RunReport& r) {
      r.Lost = lost;
      r.Won = won;
      r.BestColor = PanelStyle().Faint;
      r.NewBestColor = PanelStyle().Coin;
    });
  }
  // Placed on the canvas and not on the button, so that its own object stays active while it
  // switches the button off and on.
  canvas.AddComponent<ContinueOffer>([&](ContinueOffer& c) { c.Offer = flow.ContinueButton->sceneObject(); });

  // Over every other panel; the stage wears the paints bought there.
  MakeGarage(scene, canvas, start);
  WearPaints(scene);

  // Set here and not in the manager's builder, because the panels need the manager for their
  // handlers and so are made after it. Code that runs while the manager is being created cannot
  // count on these fields.
  manager.StartPanel = start;
  manager.EndPanel = end;
  manager.WinPanel = win;
  manager.StartPanelStage = startStages;
  manager.EndPanelStages = endStages;
  manager.WinPanelStages = winStages;
  manager.WinCoinRewardNum = coins;
  // Has to follow the last MakeSoundButton call, or the bars added later would be missing from the
  // manager's list.
  manager.MuteImages = muteImages;
  return flow;
}

// Works out whether the label is shown now, stores the opposite and applies it to the label, if
// the scene has one. Without a label the stored choice and the force flag together stand in for
// what is on screen.
void ToggleFrameRateLabel(engine::Scene& scene) {
  game::Framerate* label = scene.FindFirst<game::Framerate>(true);
  GameSettings settings = GameSettings::Load();
  // What is on screen flips, whether the flag or the stored choice put it there.
  settings.showFrameRate = !(label ? label->Shown() : settings.showFrameRate || game::Framerate::ForceShow);
  // Cleared after it has been read above, since a flag left on would keep asking for the label. If
  // the flag is on and the stored choice is off, the label counts as shown, so one press stores
  // off and removes the flag too.
  game::Framerate::ForceShow = false;
  // Saved whether or not there is a label, so the choice is kept for a scene that has one.
  settings.Save();
  if (label) label->ShowFps = settings.showFrameRate;
}

}  // namespace content
