#pragma once
// The stage's templates: which objects each thing is made of and how they are wired; the numbers
// they are tuned by are the data files' (content/GameData.h).
#include <memory>
#include <string>

#include "content/GameData.h"
#include "platform/path/RoadPath.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/runtime/SceneObject.h"
#include "platform/runtime/Template.h"

namespace content {

// A blown-up bike's pieces: they fall onto the ground and meet nothing else.
constexpr int kWreckLayer = 12;

// The main camera (tagged "MainCamera") on a child of `parent`, placed and turned locally.
engine::Camera& AddMainCamera(engine::SceneObject& parent, engine::Vector3 position, engine::Vector3 euler);
engine::Template RagdollTemplate();
engine::Template EnemyTemplate();
// A soft dark patch on the ground under `model` (Assets::ContactShadow), as wide and long as the
// model's parts seen from above and a little more, a hair over the model's ground (its y = 0). It
// is a child of the model, so it follows it and hides with it; it is drawn only when the sun casts
// no shadow map. Call it once the model's parts are in place. The cars and the bikes have one.
engine::SceneObject& AddContactShadow(engine::SceneObject& model);
// A bike and its rider under `model`, facing +z: frame, engine, tank, seat, fork and bars on two
// spoked wheels that turn, and the rider leaning over it with arms on the bars, in a helmet with a
// visor. `paint` colours the bike and the helmet. The bikers ride it, and so does the ride's rider.
void MakeBikeAndRider(engine::SceneObject& model, const std::shared_ptr<engine::Material>& paint);
// What a location bolts onto its car: CarKit, with the locations' data.
// The car's body on four spinning wheels, in two materials, with its kit, under `parent`.
engine::SceneObject& MakeCarModel(engine::SceneObject& parent, const std::string& name,
                                  const std::shared_ptr<engine::Material>& body,
                                  const std::shared_ptr<engine::Material>& cabin, CarKit kit = CarKit::Armoured);
// The gunship's rotary cannon under `weapon`, seen from behind and above: a body (its housing) with a
// bright top cover, an ammunition box feeding it from the left, and three barrels held by bright
// clamps out to a bright muzzle ring, all along +z. A worn paint goes on whatever shares the
// barrels' material. The stage's gun is this, and so is the garage's preview of it.
void MakeGunModel(engine::SceneObject& weapon);
// The car; its follower rides `road`.
engine::Template CarTemplate(engine::RoadPath& road);
// The gunship: its follower (the player's) on `road`, the copter with the main camera, and the
// gun with its crosshair, muzzle flash and impact effect.
engine::Template GunshipTemplate(engine::RoadPath& road);

}  // namespace content
