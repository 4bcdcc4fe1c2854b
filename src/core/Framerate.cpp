#include "core/Framerate.h"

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
  if (!ShowFps) return;
  const float smooth = engine::Time::SmoothDeltaTime();
  // A paused frame has no duration to measure: show 0 rather than divide by it.
  const float fps = smooth > 0.0f ? (1.0f / smooth) * engine::Time::TimeScale() : 0.0f;
  FPS = std::isfinite(fps) ? engine::Mathf::RoundToInt(fps) : 0;
}

void Framerate::OnDrawImmediate() {
  if (!ShowFps) return;
  std::snprintf(_text, sizeof _text, "%d", FPS);
  // (20, 20) from the top-left, 50 x 50; the immediate labels count from the bottom-left.
  const engine::Rect rect(20.0f, static_cast<float>(engine::Screen::Height()) - 70.0f, 50.0f, 50.0f);
  engine::ImmediateGui::Label(rect, _text, engine::Color(1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f), 50,
                              engine::TextAlignment::TopLeft);
}

}  // namespace game
