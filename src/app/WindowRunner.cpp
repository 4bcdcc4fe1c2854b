#include "app/WindowRunner.h"

#include "app/HeadlessRunner.h"
#include "app/PauseGate.h"
#include "app/RunWatcher.h"
#include "platform/services/StoredSettings.h"
#include "app/CommandLine.h"
#include "app/ReplayPlayer.h"
#include "app/StageSession.h"
#include "content/DebugPanel.h"
#include "content/GameData.h"
#include "content/Panels.h"
#include "platform/services/DataFiles.h"
#include "content/GameSettings.h"
#include "content/PauseMenu.h"
#include "content/SoundLevels.h"
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/audio/Audio.h"
#include "platform/gl/Renderer.h"
#include "platform/openal/OpenAlBackend.h"
#include "platform/sdl/FontLookup.h"
#include "platform/sdl/RealClock.h"
#include "platform/sdl/SdlInput.h"
#include "platform/gl/Screenshot.h"
#include "platform/render/FrameLoop.h"
#include "platform/render/FramePacing.h"
#include "platform/render/Letterbox.h"
#include "platform/render/Screen.h"
#include "platform/base/Time.h"
#include "platform/services/SocialSdk.h"
#include "movement/Car.h"
#include "movement/WinZone.h"
#include "platform/sdl/Window.h"
#include "platform/services/Random.h"
#include "platform/services/RecordingFile.h"

namespace app {

namespace {

WindowOutcome TakeScreenshot(const WindowRun& run, engine::Window& window, engine::Renderer& renderer,
                             std::string* message) {
  // The built-in player presses start and plays as it does headless, firing at what matters, so
  // the picture shows the run under way: shots, hits, explosions and the HUD as a player sees them
  // (in the ride it keeps its hands still and rides into the rows); a replay shows the recorded
  // run at that frame.
  StageSession session(!run.replay, run.scene == SceneKind::Stage, run.seed, run.scene);
  if (run.replay) StartReplay(session, *run.replay);
  // It stays on whatever panel comes up, so a long enough run pictures the end panel.
  if (session.player) session.player->PressPanelButtons = false;
  if (run.gunFxPanel) content::ToggleGunFxPanel(session.world.ActiveScene());
  const engine::PixelSize size = window.DrawableSize();
  const engine::PixelRect picture = engine::Letterbox::Fit(size.Width, size.Height);
  engine::Screen::SetSize(picture.Width, picture.Height);
  const double started = engine::RealClock::Seconds();
  for (int frame = 0; frame < run.screenshotFrames; ++frame) {
    session.world.RunFrame(1.0f / 60.0f);
    session.world.DrawImmediate();
    renderer.Render(session.world.ActiveScene(), picture, size.Width, size.Height);
    if (frame + 1 < run.screenshotFrames) window.SwapBuffers();
  }
  const engine::Screenshot shot = engine::Screenshot::ReadPixels(size.Width, size.Height);
  const double seconds = engine::RealClock::Seconds() - started;
  std::string error;
  if (!shot.SavePng(run.screenshotPath, &error)) {
    *message = "could not save the screenshot: " + error;
    return WindowOutcome::Failed;
  }
  char rate[64];
  std::snprintf(rate, sizeof rate, "%.0f frames a second", seconds > 0.0 ? run.screenshotFrames / seconds : 0.0);
  *message = "saved " + run.screenshotPath + " (" + std::to_string(size.Width) + " x " + std::to_string(size.Height) +
             ", frame " + std::to_string(run.screenshotFrames) + ", " + window.VideoDriver() + ", " + rate + ")";
  return WindowOutcome::Done;
}

// Shows a recorded run: the replay player plays it, one fixed 1/60 s step a frame.
WindowOutcome Watch(const WindowRun& run, engine::Window& window, engine::Renderer& renderer) {
  StageSession session(false, true, run.seed);
  StartReplay(session, *run.replay);
  engine::SdlInput input(window.Handle());
  for (int frame = 0; frame < run.replayFrames && !input.QuitRequested(); ++frame) {
    input.PumpEvents();  // for the close button; the replay player feeds the game its input
    const engine::PixelSize size = window.DrawableSize();
    const engine::PixelRect picture = engine::Letterbox::Fit(size.Width, size.Height);
    engine::Screen::SetSize(picture.Width, picture.Height);
    session.world.RunFrame(1.0f / 60.0f);
    session.world.DrawImmediate();
    renderer.Render(session.world.ActiveScene(), picture, size.Width, size.Height);
    window.SwapBuffers();
  }
  return WindowOutcome::Done;
}

void ReloadDataAndStage(StageSession& session) {
  const std::vector<std::string> warnings = content::ReloadData();
  const std::string folder = engine::DataFiles::Folder().string();
  std::printf("convoy: data read again from %s (%zu warning%s); the stage starts over\n",
              folder.empty() ? "the built-in values" : folder.c_str(), warnings.size(),
              warnings.size() == 1 ? "" : "s");
  std::fflush(stdout);
  session.world.ActiveScene().RequestReload();
}

WindowOutcome Play(const WindowRun& run, engine::Window& window, engine::Renderer& renderer) {
  const uint32_t seed = run.seed;
  const SceneKind scene = run.scene;
  engine::FramePacing::SetRefreshRate(window.RefreshRate());
  // The player's aim settings hold in play; a recording keeps the default aim so it replays the
  // same anywhere.
  content::GameSettings::TuneAim = !run.record;
  if (content::GameSettings::Load().fullScreen) window.SetFullscreen(true);
  // Sound first: sources take the back end installed when they are made. Without a device the
  // back end has said so once; the silent recorder stands in. The volume levels sit in front.
  std::shared_ptr<engine::AudioBackend> device = engine::OpenAlBackend::Open();
  if (!device) device = std::make_shared<engine::AudioRecorder>();
  engine::Audio::Use(std::make_shared<content::SoundLevels>(std::move(device)));
  {
    RunWatcher watcher;
    StageSession session(false, true, seed, scene);
    engine::SdlInput input(window.Handle());
    std::string padError;
    if (!input.StartPads(&padError)) std::fprintf(stderr, "%s\n", padError.c_str());
    // The social SDK hides the game while the window is in the background.
    input.OnShownChanged = [](bool shown) { engine::SocialSdk::Backend().AppShown(shown); };
    auto pump = [&input] {
      input.PumpEvents();
      engine::SocialSdk::Backend().Update();
    };
    session.world.SetInputPump(pump);
    double last = engine::RealClock::Seconds();
    int runNumber = session.loads;
    float runSeconds = 0.0f;
    float bunkerAt = -1.0f;  // seconds into the run when the car entered the bunker
    bool reported = false;
    PauseGate pause;
    // A recorded session is stepped 1/60 s a frame, as a replay plays it; each run (each load of
    // the level) is a recording of its own.
    if (run.record) engine::InputRecording::Start();
    int frames = 0;
    engine::FrameLoop::Run([&]() -> bool {
      if (input.QuitRequested() || frames >= kMaxFrames) return false;
      const double now = engine::RealClock::Seconds();
      const float dt = static_cast<float>(now - last);
      last = now;
      const engine::PixelSize size = window.DrawableSize();
      const engine::PixelRect picture = engine::Letterbox::Fit(size.Width, size.Height);
      engine::Screen::SetSize(picture.Width, picture.Height);
      // The stage stays as it was under the pause menu: no frame runs, so no game time passes.
      if (pause.Step(session.world, input, pump, run.record ? 1.0f / 60.0f : std::clamp(dt, 0.0f, 0.25f))) {
        ++frames;
        if (watcher.started && !watcher.over) runSeconds += engine::Time::DeltaTime();
        const game::WinZone* bunker = session.stage.Track.Bunker;
        if (bunkerAt < 0.0f && watcher.started && bunker && bunker->Finishing()) bunkerAt = runSeconds;
      }
      const bool paused = pause.Paused();
      if (content::PauseMenu* menu = content::PauseMenu::Instance()) {
        if (menu->QuitAsked()) return false;
        if (menu->Settings().fullScreen != window.IsFullscreen()) window.SetFullscreen(menu->Settings().fullScreen);
      }
      if (watcher.over && !reported) {
        reported = true;
        engine::StoredSettings::Flush();  // the level's end is written at once, not a moment later
        RunResult r;
        r.run = runNumber;
        r.won = watcher.won;
        r.over = true;
        r.seconds = runSeconds;
        r.kills = watcher.kills;
        r.coins = watcher.coinsEarned;
        r.carHealth = session.Health();
        r.profile = "player";  // a person plays here
        r.bunkerAt = bunkerAt;
        r.ride = session.kind == SceneKind::Ride;
        r.stage = watcher.stage;
        r.location = watcher.location;
        r.level = watcher.level;
        std::printf("%s\n", RunLine(r).c_str());
        std::fflush(stdout);
      }
      if (session.loads != runNumber) {
        runNumber = session.loads;
        if (run.record) {
          run.record->AddRun(engine::InputRecording::Stop());
          engine::InputRecording::Start();
        }
        watcher.Reset();
        runSeconds = 0.0f;
        bunkerAt = -1.0f;
        reported = false;
      }
      // A tuning aid the player never sees unless asked for.
      if (input.FunctionKeyPressed(3)) content::ToggleGunFxPanel(session.world.ActiveScene());
      if (input.FunctionKeyPressed(2)) content::ToggleFrameRateLabel(session.world.ActiveScene());
      // Balance work: the data files read again, and the stage built anew with them.
      if (input.FunctionKeyPressed(5)) ReloadDataAndStage(session);
      if (input.FullscreenToggled()) {
        window.ToggleFullscreen();
        if (content::PauseMenu* menu = content::PauseMenu::Instance()) menu->NoteFullScreen(window.IsFullscreen());
      }
      session.world.DrawImmediate();
      renderer.Render(session.world.ActiveScene(), picture, size.Width, size.Height);
      window.SwapBuffers();
      // Vsync keeps to a target at or above the display's rate; a lower target needs a cap. A
      // frozen stage is drawn no faster than the display.
      const int target = engine::FramePacing::TargetFrameRate();
      const bool vsyncEnough = window.VSyncOn() && (paused || target >= engine::FramePacing::RefreshRate());
      double minSeconds = vsyncEnough ? 0.0 : engine::FramePacing::MinFrameSeconds();
      if (paused && !vsyncEnough) minSeconds = std::max(minSeconds, 1.0 / engine::FramePacing::RefreshRate());
      if (minSeconds > 0.0 && !engine::FrameLoop::PacedByHost()) {
        engine::RealClock::Sleep(minSeconds - (engine::RealClock::Seconds() - now));
      }
      return true;
    });
    if (run.record) {
      run.recordEnd->frames = std::max(frames, 1);
      run.recordEnd->screenWidth = engine::Screen::Width();
      run.recordEnd->screenHeight = engine::Screen::Height();
      run.record->AddRun(engine::InputRecording::Stop());
    }
  }
  engine::Audio::Use(nullptr);
  content::GameSettings::TuneAim = false;
  return WindowOutcome::Done;
}

}  // namespace

static bool HasDisplay() {
#ifdef __EMSCRIPTEN__
  return true;  // the page's canvas
#else
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 && *x11) || (wayland && *wayland);
#endif
}

WindowOutcome RunWindow(const WindowRun& run, std::string* message) {
  // The seed of a session's first run, as headless runs and replays take it.
  engine::Random::InitState(engine::Random::SeedForRun(run.seed, 1));
  const bool playing = run.screenshotPath.empty();
  // SDL falls back to its offscreen driver without a display: fine for pictures, not for play.
  if (playing && !HasDisplay()) {
    *message = "neither DISPLAY nor WAYLAND_DISPLAY is set";
    return WindowOutcome::NoDisplay;
  }
  engine::WindowOptions options;
  options.Hidden = !run.screenshotPath.empty();
  options.VSync = run.screenshotPath.empty();
  options.Width = run.windowWidth;
  options.Height = run.windowHeight;
  std::string error;
  auto window = engine::Window::Create(options, &error);
  if (!window) {
    *message = error;
    return WindowOutcome::NoDisplay;
  }
  if (playing && (window->VideoDriver() == "offscreen" || window->VideoDriver() == "dummy")) {
    *message = "the only video driver is \"" + window->VideoDriver() + "\"";
    return WindowOutcome::NoDisplay;
  }
  engine::RendererOptions drawing;
  drawing.FontPath = engine::FontLookup::Find(engine::FontLookup::kFamily, drawing.FontPath);
  auto renderer = engine::Renderer::Create(drawing, &error);
  if (!renderer) {
    *message = error;
    return WindowOutcome::Failed;
  }
  if (!run.screenshotPath.empty()) return TakeScreenshot(run, *window, *renderer, message);
  if (run.replay) return Watch(run, *window, *renderer);
  return Play(run, *window, *renderer);
}

}  // namespace app
