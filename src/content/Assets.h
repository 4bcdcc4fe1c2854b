#pragma once
// The stage's shared look, made once in code: low-poly meshes, materials (shared, so identical
// parts draw as one instanced batch) and procedural textures. The sounds are Sounds'.
#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/math/Color.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace content {

struct Assets {
  std::shared_ptr<const engine::Mesh> Cube;     // unit box
  std::shared_ptr<const engine::Mesh> Wheel;    // unit-radius disc standing along y
  std::shared_ptr<const engine::Mesh> Ball;     // unit-radius sphere
  std::shared_ptr<const engine::Mesh> Capsule;  // radius 0.5, height 2
  std::shared_ptr<const engine::Mesh> Ground;   // a wide flat plane

  std::shared_ptr<engine::Material> Asphalt;
  std::shared_ptr<engine::Material> Grass;
  std::shared_ptr<engine::Material> CarBody;
  std::shared_ptr<engine::Material> CarCabin;
  std::shared_ptr<engine::Material> Tyre;
  std::shared_ptr<engine::Material> EnemyBike;
  std::shared_ptr<engine::Material> Rider;
  std::shared_ptr<engine::Material> Gun;
  std::shared_ptr<engine::Material> Hub;    // wheel spokes and bright metal
  std::shared_ptr<engine::Material> Glass;  // windows and visors
  std::shared_ptr<engine::Material> Straw;
  std::shared_ptr<engine::Material> Olive;  // fuel cans
  std::shared_ptr<engine::Material> Amber;  // beacons, unlit
  std::shared_ptr<engine::Material> Crosshair;
  std::shared_ptr<engine::Material> CrosshairRim;   // the dark ring round the dot
  std::shared_ptr<engine::Material> CrosshairHalo;  // the pale ring round that
  std::shared_ptr<engine::Material> Tracer;         // the gun's rounds in flight, unlit
  std::shared_ptr<engine::Material> TreeTrunk;
  std::shared_ptr<engine::Material> TreeTop;
  std::shared_ptr<engine::Material> Rock;
  // The soft dark patch on the ground under a vehicle (ContactShadowTexture), blended; drawn only
  // when the sun casts no shadow map.
  std::shared_ptr<engine::Material> ContactShadow;

  // Made on first use; materials are shared by every scene built from them.
  static const Assets& Get();
};

// A road surface texture: grey asphalt grain, white edge lines and a dashed centre line. Its v
// runs along the road, so a tiling v repeats the dashes.
std::shared_ptr<const engine::Texture> AsphaltTexture();
// A round patch that is darkest at its middle and fades to nothing before its edge: white, the
// darkness in its alpha.
std::shared_ptr<const engine::Texture> ContactShadowTexture();

}  // namespace content
