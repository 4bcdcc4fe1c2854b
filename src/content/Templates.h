#pragma once
// The stage's templates, each with its tuning values in one place.
#include <memory>
#include <string>

#include "platform/path/RoadPath.h"
#include "platform/render/Material.h"
#include "platform/runtime/SceneObject.h"
#include "platform/runtime/Template.h"

namespace content {

engine::Template RagdollTemplate();
engine::Template EnemyTemplate();
// The car's body on four spinning wheels, in two materials, under `parent`.
engine::SceneObject& MakeCarModel(engine::SceneObject& parent, const std::string& name,
                                  std::shared_ptr<engine::Material> body, std::shared_ptr<engine::Material> cabin);
// The car; its follower rides `road`.
engine::Template CarTemplate(engine::RoadPath& road);
// The gunship: its follower (the player's) on `road`, the copter with the main camera, and the
// gun with its crosshair, muzzle flash and impact effect.
engine::Template GunshipTemplate(engine::RoadPath& road);

}  // namespace content
