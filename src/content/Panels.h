#pragma once
// The screens between runs and the pieces of the game's flow that live in the scene: the game
// manager with its start, end and win panels and their buttons, the global sounds, analytics,
// the social SDK start-up and the frame-rate display.
#include "platform/runtime/Scene.h"

namespace engine {
class Button;
}
namespace game {
class GameManager;
class GunshipController;
class Location;
}  // namespace game

namespace content {

struct FlowPanels {
  game::GameManager* Manager = nullptr;
  engine::Button* StartButton = nullptr;
  engine::Button* RetryButton = nullptr;     // end panel: plays the stage again
  engine::Button* ContinueButton = nullptr;  // end panel, only after a loss that may be continued
  engine::Button* NextButton = nullptr;      // win panel: on to the next stage
  engine::Button* SoundButton = nullptr;     // on the start panel
  engine::Button* SettingsButton = nullptr;  // on the start panel: the settings of the pause menu
};

// Builds everything into `canvas` (and the scene); call inside the scene's builder.
FlowPanels MakeFlow(engine::Scene& scene, engine::SceneObject& canvas, game::GunshipController& gun,
                    game::Location& location);
// The same for a scene without the gun (`gun` null).
FlowPanels MakeFlow(engine::Scene& scene, engine::SceneObject& canvas, game::GunshipController* gun,
                    game::Location& location);

// Shows or hides the frame-rate label of `scene` and keeps the choice in the stored settings, as
// the settings panel does (F2 in the window).
void ToggleFrameRateLabel(engine::Scene& scene);

}  // namespace content
