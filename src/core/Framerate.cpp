#include "core/Framerate.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/math/Color.h"
#include "platform/math/Mathf.h"
#include "platform/render/FramePacing.h"
#include "platform/render/Screen.h"
#include "platform/base/Time.h"
#include "platform/ui/ImmediateGui.h"

namespace game {

void Framerate::OnCreate() {
  switch (FramerateType) {
    case TargetFramerateType::Number: engine::FramePacing::SetTargetFrameRate(FrameRate); break;
    case TargetFramerateType::ScreenRefreshRate:
      engine::FramePacing::SetTargetFrameRate(engine::FramePacing::RefreshRate());
      break;
  }
}

void Framerate::Tick() {
  if (!Shown()) return;
  const float smooth = engine::Time::SmoothDeltaTime();
  // A paused frame has no duration to measure: show 0 rather than divide by it.
  const float fps = smooth > 0.0f ? (1.0f / smooth) * engine::Time::TimeScale() : 0.0f;
  FPS = std::isfinite(fps) ? engine::Mathf::RoundToInt(fps) : 0;
}

void Framerate::OnDrawImmediate() {
  if (!Shown()) return;
  std::snprintf(_text, sizeof _text, "%d", FPS);
  // (20, 20) from the top-left, 50 x 50, font 50, on a screen 960 high; scaled with the screen,
  // so the label keeps to the band above the health bar (86 down) and left of the coin counter
  // in any window. The immediate labels count from the bottom-left.
  const float unit = static_cast<float>(engine::Screen::Height()) / 960.0f;
  const engine::Rect rect(20.0f * unit, static_cast<float>(engine::Screen::Height()) - 70.0f * unit, 50.0f * unit,
                          50.0f * unit);
  const int size = std::max(8, engine::Mathf::RoundToInt(50.0f * unit));
  engine::ImmediateGui::Label(rect, _text, engine::Color(1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f), size,
                              engine::TextAlignment::TopLeft);
}

}  // namespace game
