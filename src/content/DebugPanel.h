#pragma once
// The gun effects panel: a tuning aid that steps the gun's muzzle flash and hit effect through
// a few variants. It starts hidden; the window shows it on F3 and the player never sees it.
#include "gunship/GunshipController.h"
#include "platform/runtime/Scene.h"

namespace content {

constexpr const char* kGunFxPanelName = "GunFxDebugPanel";

void MakeGunFxPanel(engine::Scene& scene, game::GunshipController& gun);
// Shows the panel when hidden and hides it when shown; false when the scene has none.
bool ToggleGunFxPanel(engine::Scene& scene);

}  // namespace content
