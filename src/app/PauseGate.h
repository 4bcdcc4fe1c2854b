#pragma once
// Whether the window's stage runs this frame or stays frozen under the pause menu. Escape or a
// pad's Start opens the menu (and closes it again), a pad's B steps back out, and the window
// going to the background or a pad pulled out opens it (and never closes it). While it is up no
// frame runs, so no game time passes: only the input is pumped, for the menu's buttons, and the
// stage's sounds are held where they are.
#include <functional>

namespace engine {
class SdlInput;
class World;
}  // namespace engine

namespace app {

class PauseGate {
 public:
  PauseGate() = default;
  ~PauseGate();
  PauseGate(const PauseGate&) = delete;
  PauseGate& operator=(const PauseGate&) = delete;

  // One window frame: a frame of `dt` seconds of `world` unless the menu is up, when only `pump`
  // runs; then the pause keys of that pump are followed. True when the frame ran.
  bool Step(engine::World& world, engine::SdlInput& input, const std::function<void()>& pump, float dt);
  // The menu is up after the last step.
  bool Paused() const { return paused_; }

 private:
  void Follow(engine::SdlInput& input);

  bool paused_ = false;
};

}  // namespace app
