#include "app/PauseGate.h"

#include "content/Garage.h"
#include "content/PauseMenu.h"
#include "content/SoundLevels.h"
#include "platform/input/InputRecording.h"
#include "platform/runtime/World.h"
#include "platform/sdl/SdlInput.h"

namespace app {

PauseGate::~PauseGate() {
  if (paused_) content::SoundLevels::Hold(false);
}

bool PauseGate::Step(engine::World& world, engine::SdlInput& input, const std::function<void()>& pump, float dt) {
  const bool runs = !paused_;
  if (runs) {
    world.RunFrame(dt);
  } else {
    // The menu's clicks come before the next frame, as a device pump's do.
    engine::InputRecording::SetBetweenFrames(true);
    pump();
    engine::InputRecording::SetBetweenFrames(false);
  }
  Follow(input);
  return runs;
}

void PauseGate::Follow(engine::SdlInput& input) {
  content::PauseMenu* menu = content::PauseMenu::Instance();
  if (!menu) {
    paused_ = false;
    content::SoundLevels::Hold(false);
    return;
  }
  // The window in the background or a pad pulled out only ever opens the menu.
  if (!input.Shown() || input.PadLost()) menu->Pause();
  content::Garage* garage = content::Garage::Instance();
  if (input.PauseAsked() || input.BackAsked()) {
    if (!menu->IsOpen() && garage && garage->IsOpen()) {
      garage->Close();  // Escape or B leaves the garage for the start panel, as the settings do
    } else if (menu->IsOpen()) {
      menu->Back();
    } else if (input.PauseAsked()) {
      menu->Pause();
    }
  }
  paused_ = menu->IsOpen();
  // The stage's sounds wait with it.
  content::SoundLevels::Hold(paused_);
}

}  // namespace app
