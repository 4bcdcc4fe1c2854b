#pragma once
// Sets the target frame rate when the scene starts (the screen's refresh rate or a number) and,
// when asked to, measures the frames per second and draws them in the top-left corner.
#include "core/TargetFramerateType.h"
#include "platform/runtime/Component.h"

namespace game {

class Framerate : public engine::Behaviour {
 public:
  bool ShowFps = true;
  int32_t FPS = 0;
  TargetFramerateType FramerateType = TargetFramerateType::ScreenRefreshRate;
  int32_t FrameRate = 60;

  void OnCreate() override;
  void Tick() override;
  void OnDrawImmediate() override;

 private:
  char _text[16] = {};
};

}  // namespace game
