#include "app/WindowRunner.h"

#include <SDL.h>

#include "app/StageSession.h"
#include "platform/gl/Renderer.h"
#include "platform/gl/Screenshot.h"
#include "platform/render/Screen.h"
#include "platform/sdl/Window.h"
#include "platform/services/Random.h"

namespace app {

namespace {

WindowOutcome TakeScreenshot(const WindowRun& run, engine::Window& window, engine::Renderer& renderer,
                             std::string* message) {
  // The built-in player presses start and holds its fire, so the picture shows the run under way
  // with the bikers closing in on the car.
  StageSession session(true, false);
  const engine::PixelSize size = window.DrawableSize();
  engine::Screen::SetSize(size.Width, size.Height);
  for (int frame = 0; frame < run.screenshotFrames; ++frame) {
    session.world.RunFrame(1.0f / 60.0f);
    session.world.DrawImmediate();
    renderer.Render(session.world.ActiveScene(), size.Width, size.Height);
    if (frame + 1 < run.screenshotFrames) window.SwapBuffers();
  }
  const engine::Screenshot shot = engine::Screenshot::ReadPixels(size.Width, size.Height);
  std::string error;
  if (!shot.SavePng(run.screenshotPath, &error)) {
    *message = "could not save the screenshot: " + error;
    return WindowOutcome::Failed;
  }
  *message = "saved " + run.screenshotPath + " (" + std::to_string(size.Width) + " x " + std::to_string(size.Height) +
             ", frame " + std::to_string(run.screenshotFrames) + ", " + window.VideoDriver() + ")";
  return WindowOutcome::Done;
}

}  // namespace

WindowOutcome RunWindow(const WindowRun& run, std::string* message) {
  engine::Random::InitState(run.seed);
  engine::WindowOptions options;
  options.Hidden = !run.screenshotPath.empty();
  options.VSync = run.screenshotPath.empty();
  std::string error;
  auto window = engine::Window::Create(options, &error);
  if (!window) {
    *message = error;
    return WindowOutcome::NoDisplay;
  }
  auto renderer = engine::Renderer::Create({}, &error);
  if (!renderer) {
    *message = error;
    return WindowOutcome::Failed;
  }
  if (!run.screenshotPath.empty()) return TakeScreenshot(run, *window, *renderer, message);
  *message = "playing in a window is not wired up yet";
  return WindowOutcome::Failed;
}

}  // namespace app
