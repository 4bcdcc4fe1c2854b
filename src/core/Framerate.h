#pragma once
// Sets the target frame rate when the scene starts (the screen's refresh rate or a number) and,
// when asked to, measures the frames per second and draws them in the top-left corner, above the
// run's display (sized with the picture, so a short window does not make it cover it).
#include "core/TargetFramerateType.h"
#include "platform/runtime/Component.h"

namespace game {

class Framerate : public engine::Behaviour {
 public:
  bool ShowFps = true;
  // Shows every scene's label whatever its own switch says (the window's --fps flag).
  static inline bool ForceShow = false;
  int32_t FPS = 0;
  TargetFramerateType FramerateType = TargetFramerateType::ScreenRefreshRate;
  int32_t FrameRate = 60;

  void OnCreate() override;
  void Tick() override;
  void OnDrawImmediate() override;
  bool Shown() const { return ShowFps || ForceShow; }

 private:
  char _text[16] = {};
};

}  // namespace game
