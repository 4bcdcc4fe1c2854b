/*
 * Assembles the stage's moving objects out of simple meshes: the car in its three kits, the biker
 * with its wreck and ragdoll, and the gunship with its camera, gun and rounds. Each template pairs
 * a name with a builder that receives a root and fills it, making parts before the controllers
 * that are handed references to them. On the biker, the car and the gunship, movement is split
 * over nested objects: the root follows the road, a child shifts or sways, and the visible model
 * hangs below that. Meshes and materials come from the shared Assets, and tuning is read from
 * Data() while a builder runs.
 */
#include "content/Templates.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "content/Assets.h"
#include "content/Sounds.h"
#include "content/Bursts.h"
#include "content/DeathBlast.h"
#include "content/GameData.h"
#include "content/HitFlash.h"
#include "content/ModelParts.h"
#include "content/ShotTracers.h"
#include "platform/math/Mathf.h"
#include "core/LocalAudio.h"
#include "enemies/Enemy.h"
#include "gunship/Copter.h"
#include "gunship/ExplosionMaker.h"
#include "platform/audio/AudioListener.h"
#include "gunship/GunshipController.h"
#include "gunship/Projectile.h"
#include "gunship/Trace.h"
#include "movement/Car.h"
#include "movement/DamageableAdapter.h"
#include "movement/Ragdoll.h"
#include "movement/Steering.h"
#include "movement/Tilter.h"
#include "movement/WheelSpinner.h"
#include "platform/animation/AnimationPlayer.h"
#include "platform/animation/Animator.h"
#include "platform/effects/ParticleEffect.h"
#include "platform/effects/TrailRenderer.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Joint.h"
#include "platform/physics/Layers.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"

namespace content {

using engine::Color;
using engine::Quaternion;
using engine::SceneObject;
using engine::Vector3;

namespace {

// The bike as loose pieces for its wreck, inactive under `parent` until the biker dies.
game::ExplosionMaker& MakeBikeWreck(SceneObject& parent) {
  const Assets& a = Assets::Get();
  engine::Scene& scene = parent.scene();
  SceneObject& wreck = scene.CreateObject("Wreck", &parent.transform());
  std::vector<engine::Ref<engine::Rigidbody>> parts;
  // Makes one loose piece and records its body in parts. The mesh goes on a child with its own
  // scale and turn, while the box collider sits on the unscaled, unturned piece, so size must be
  // given as the piece finally stands: a wheel scaled {0.35, 0.18, 0.35} and turned onto its side
  // gets a box 0.2 wide and 0.7 high and long.
  auto piece = [&](const char* name, Vector3 at, Vector3 size, std::shared_ptr<const engine::Mesh> mesh,
                   const std::shared_ptr<engine::Material>& material, Vector3 scale, Quaternion turn) {
    SceneObject& p = scene.CreateObject(name, &wreck.transform());
    p.Layer = kWreckLayer;
    p.transform().SetLocalPosition(at);
    AddPart(p, "Mesh", std::move(mesh), material, Vector3::Zero(), scale, turn);
    p.AddComponent<engine::BoxCollider>([&](engine::BoxCollider& b) { b.Size = size; });
    parts.emplace_back(p.AddComponent<engine::Rigidbody>([](engine::Rigidbody& r) {
      r.Mass = 1.0f;
      // Kinematic bodies ignore gravity and pushes, so the pieces keep their places until they are
      // released.
      r.IsKinematic = true;
    }));
  };
  piece("Frame", {0, 0.55f, 0}, {0.45f, 0.45f, 1.5f}, a.Cube, a.EnemyBike, {0.45f, 0.45f, 1.5f},
        Quaternion::Identity());
  piece("Tank", {0, 0.9f, 0.25f}, {0.5f, 0.3f, 0.6f}, a.Cube, a.EnemyBike, {0.5f, 0.3f, 0.6f}, Quaternion::Identity());
  for (float z : {0.62f, -0.62f})
    piece("Wheel", {0, 0.35f, z}, {0.2f, 0.7f, 0.7f}, a.Wheel, a.Tyre, {0.35f, 0.18f, 0.35f},
          Quaternion::Euler(0, 0, 90));
  // The wreck goes with its biker, a second and a half after the blast; its smoke is gone by then.
  AddWreckFire(wreck, 0.5f);
  // The impact point lies under the pieces, at 0.1 against centres from 0.35 to 0.9 high.
  SceneObject& impact = scene.CreateObject("PointOfImpact", &wreck.transform());
  impact.transform().SetLocalPosition({0, 0.1f, 0});
  auto& maker = wreck.AddComponent<game::ExplosionMaker>([&](game::ExplosionMaker& m) {
    // The list is copied here, so a piece made after this point would not be part of the blast.
    m.Parts = parts;
    m.PointOfImpact = impact;
    m.ExplosionStr = Data().Stage.Enemies.WreckBlast;
    m.RandomSeed = 0x3ec4;  // its own stream: a wreck never moves the game's dice
  });
  wreck.SetActive(false);
  return maker;
}

// A tyre on a hub, with a cross of spokes on its faces so that its turning shows.
void AddWheel(SceneObject& parent, Vector3 at, float radius, float width, std::vector<engine::Ref<SceneObject>>* wheels,
              const std::shared_ptr<engine::Material>& tyre = nullptr) {
  const Assets& a = Assets::Get();
  SceneObject& hub = parent.scene().CreateObject("Wheel", &parent.transform());
  hub.transform().SetLocalPosition(at);
  // The wheel mesh stands along y and its scale is radius, width, radius. The scale applies before
  // the turn about z, which lays the axle along x.
  AddPart(hub, "Tyre", a.Wheel, tyre ? tyre : a.Tyre, Vector3::Zero(), {radius, width, radius},
          Quaternion::Euler(0, 0, 90));
  // Each spoke is 8% wider than the tyre, so it shows on both faces, and 1.5 radii long, so it
  // stays inside the rim. A wheel of radius 0.5 and width 0.32 gets bars about 0.35 wide, 0.75
  // long and 0.13 thick.
  AddPart(hub, "Spoke", a.Cube, a.Hub, Vector3::Zero(), {width * 1.08f, radius * 1.5f, radius * 0.26f});
  AddPart(hub, "Spoke", a.Cube, a.Hub, Vector3::Zero(), {width * 1.08f, radius * 0.26f, radius * 1.5f});
  // The hub is what goes on the list, not the tyre, so that tyre and spokes turn together. The hub
  // itself has no turn of its own, which leaves its x axis as the axle. With a null list the wheel
  // is built but not handed on for spinning.
  if (wheels) wheels->push_back(hub);
}

// A farm truck: a cab up front with a bonnet, an open bed with rails and two round bales.
void MakeFarmTruck(SceneObject& model, const std::shared_ptr<engine::Material>& body,
                   const std::shared_ptr<engine::Material>& cabin, std::vector<engine::Ref<SceneObject>>& wheels) {
  const Assets& a = Assets::Get();
  AddPart(model, "Chassis", a.Cube, a.Gun, {0, 0.7f, 0}, {1.8f, 0.3f, 4.7f});
  AddPart(model, "Bonnet", a.Cube, body, {0, 1.15f, 1.75f}, {2.0f, 0.7f, 1.3f});
  AddPart(model, "Grille", a.Cube, a.Hub, {0, 1.1f, 2.42f}, {1.5f, 0.5f, 0.06f});
  AddPart(model, "Cab", a.Cube, body, {0, 1.6f, 0.55f}, {2.1f, 1.5f, 1.2f});
  AddPart(model, "Roof", a.Cube, cabin, {0, 2.4f, 0.55f}, {2.2f, 0.12f, 1.35f});
  // Glass and grille are thin slabs set across the face they belong to. The cab's front is at z
  // 1.15 and the windscreen runs from 1.135 to 1.185, so it stands slightly proud; two surfaces at
  // the same depth would flicker.
  AddPart(model, "Windscreen", a.Cube, a.Glass, {0, 1.95f, 1.16f}, {1.8f, 0.6f, 0.05f});
  for (float x : {-1.06f, 1.06f})
    AddPart(model, "SideWindow", a.Cube, a.Glass, {x, 1.95f, 0.55f}, {0.05f, 0.55f, 0.9f});
  AddPart(model, "Bed", a.Cube, cabin, {0, 1.0f, -1.25f}, {2.2f, 0.15f, 2.5f});
  for (float x : {-1.05f, 1.05f}) AddPart(model, "Rail", a.Cube, cabin, {x, 1.35f, -1.25f}, {0.1f, 0.6f, 2.5f});
  AddPart(model, "Tailgate", a.Cube, cabin, {0, 1.35f, -2.47f}, {2.2f, 0.6f, 0.08f});
  // Turned about x, the bales lie lengthwise in the bed. Their radius of 0.48 puts the underside
  // at 1.07, just into the bed's top at 1.075, and the two centres 1.0 apart leave a gap of 0.04
  // between them.
  for (float x : {-0.5f, 0.5f})
    AddPart(model, "Bale", a.Wheel, a.Straw, {x, 1.55f, -1.3f}, {0.48f, 0.9f, 0.48f}, Quaternion::Euler(90, 0, 0));
  AddPart(model, "Exhaust", a.Wheel, a.Gun, {0.95f, 2.55f, 0.0f}, {0.07f, 1.2f, 0.07f});
  AddPart(model, "Beacon", a.Ball, a.Amber, {-0.6f, 2.55f, 0.55f}, Vector3::One() * 0.14f);
  // A wheel's centre height equals its radius, so it touches the model's ground at y 0. Change
  // both together, as the larger rear pair does with 0.55.
  AddWheel(model, {-1.05f, 0.5f, 1.6f}, 0.5f, 0.32f, &wheels);
  AddWheel(model, {1.05f, 0.5f, 1.6f}, 0.5f, 0.32f, &wheels);
  AddWheel(model, {-1.05f, 0.55f, -1.45f}, 0.55f, 0.42f, &wheels);
  AddWheel(model, {1.05f, 0.55f, -1.45f}, 0.55f, 0.42f, &wheels);
}

// A desert rover: a low open tub on big wheels under a roll cage with a light bar, fuel cans and
// a spare wheel on the back.
void MakeDesertRover(SceneObject& model, const std::shared_ptr<engine::Material>& body,
                     const std::shared_ptr<engine::Material>& cabin, std::vector<engine::Ref<SceneObject>>& wheels) {
  const Assets& a = Assets::Get();
  AddPart(model, "Tub", a.Cube, body, {0, 1.0f, 0}, {2.0f, 0.6f, 4.0f});
  AddPart(model, "Nose", a.Cube, body, {0, 1.0f, 2.2f}, {1.8f, 0.45f, 0.7f}, Quaternion::Euler(12, 0, 0));
  AddPart(model, "Bumper", a.Cube, a.Gun, {0, 0.75f, 2.6f}, {2.2f, 0.18f, 0.18f});
  for (float x : {-0.45f, 0.45f}) AddPart(model, "Seat", a.Cube, cabin, {x, 1.5f, -0.1f}, {0.6f, 0.7f, 0.5f});
  // Two hoops make the cage. The posts run from 1.3, the top of the tub, up to 2.7, where the
  // crossbar joins them; the long bars below then bridge the hoops, reaching from z -1.045 to
  // 0.805.
  for (float z : {0.75f, -1.0f}) {
    for (float x : {-0.95f, 0.95f}) AddPart(model, "Bar", a.Cube, a.Gun, {x, 2.0f, z}, {0.1f, 1.4f, 0.1f});
    AddPart(model, "Bar", a.Cube, a.Gun, {0, 2.7f, z}, {2.0f, 0.1f, 0.1f});
  }
  for (float x : {-0.95f, 0.95f}) {
    AddPart(model, "Bar", a.Cube, a.Gun, {x, 2.7f, -0.12f}, {0.1f, 0.1f, 1.85f});
    AddPart(model, "Bar", a.Cube, a.Gun, {x, 1.75f, 1.35f}, {0.1f, 0.1f, 1.3f}, Quaternion::Euler(-38, 0, 0));
  }
  for (float x : {-0.6f, -0.2f, 0.2f, 0.6f})
    AddPart(model, "Lamp", a.Ball, a.Tracer, {x, 2.82f, 0.8f}, Vector3::One() * 0.12f);
  for (float x : {-1.2f, 1.2f}) {
    // The fender's underside is at 1.34 and the tyre's top at 1.30, so a larger wheel needs a
    // higher fender.
    for (float z : {-1.45f, 1.45f}) AddPart(model, "Fender", a.Cube, cabin, {x, 1.38f, z}, {0.55f, 0.08f, 1.4f});
  }
  AddPart(model, "Rack", a.Cube, a.Tyre, {0, 1.35f, -1.7f}, {1.8f, 0.08f, 0.8f});
  for (float x : {-0.55f, 0.0f, 0.55f})
    AddPart(model, "FuelCan", a.Cube, a.Olive, {x, 1.65f, -1.7f}, {0.4f, 0.55f, 0.6f});
  // Made with AddPart and not AddWheel, so the spare is not on the wheel list and stays still
  // while the others turn.
  AddPart(model, "SpareWheel", a.Wheel, a.Tyre, {0, 1.2f, -2.2f}, {0.55f, 0.3f, 0.55f}, Quaternion::Euler(90, 0, 0));
  for (float x : {-1.2f, 1.2f}) {
    for (float z : {-1.45f, 1.45f}) AddWheel(model, {x, 0.65f, z}, 0.65f, 0.5f, &wheels);
  }
}

// A snow carrier: a tall cabin on two tracks, each round two end rollers and three road wheels,
// with a plough in front, lamps and a roof box.
void MakeSnowCarrier(SceneObject& model, const std::shared_ptr<engine::Material>& body,
                     const std::shared_ptr<engine::Material>& cabin, std::vector<engine::Ref<SceneObject>>& wheels) {
  const Assets& a = Assets::Get();
  AddPart(model, "Hull", a.Cube, body, {0, 1.3f, -0.2f}, {2.0f, 1.0f, 3.8f});
  AddPart(model, "Cabin", a.Cube, body, {0, 2.25f, 0.2f}, {1.9f, 0.9f, 2.4f});
  // One slab makes the windows of both sides: at 1.95 wide it stands 0.025 out of the 1.9 cabin on
  // each side, while its 2.3 length stays hidden inside the cabin's 2.4. That is why the
  // windscreen is a part of its own.
  AddPart(model, "Windows", a.Cube, a.Glass, {0, 2.3f, 0.2f}, {1.95f, 0.45f, 2.3f});
  AddPart(model, "Windscreen", a.Cube, a.Glass, {0, 2.3f, 1.41f}, {1.6f, 0.5f, 0.05f});
  AddPart(model, "RoofBox", a.Cube, cabin, {0, 2.85f, -0.2f}, {1.4f, 0.3f, 1.4f});
  AddPart(model, "Beacon", a.Ball, a.Amber, {0, 3.05f, 0.7f}, Vector3::One() * 0.16f);
  // The track is two flat strips closed by the end rollers. The strips run from z -1.9 to 1.7, the
  // centres of those rollers, and their outer faces at y 0 and 1.0 match the rollers' bottom and
  // top. Moving a roller or changing its radius means moving the strips too.
  for (float x : {-1.28f, 1.28f}) {
    AddPart(model, "TrackTop", a.Cube, a.Tyre, {x, 0.95f, -0.1f}, {0.6f, 0.1f, 3.6f});
    AddPart(model, "TrackFoot", a.Cube, a.Tyre, {x, 0.05f, -0.1f}, {0.6f, 0.1f, 3.6f});
    AddPart(model, "TrackGuard", a.Cube, cabin, {x, 1.05f, -0.1f}, {0.66f, 0.08f, 4.3f});
    for (float z : {-1.9f, 1.7f}) AddWheel(model, {x, 0.5f, z}, 0.5f, 0.6f, &wheels);
    // The road wheels are smaller and stand inside the loop: radius 0.32 at height 0.38 puts their
    // lowest point at 0.06, a little into the lower strip, whose top is at 0.1.
    for (float z : {-0.9f, 0.0f, 0.9f}) AddWheel(model, {x, 0.38f, z}, 0.32f, 0.5f, &wheels, a.Hub);
  }
  AddPart(model, "Plough", a.Cube, cabin, {0, 0.6f, 2.85f}, {3.2f, 0.9f, 0.18f}, Quaternion::Euler(-20, 0, 0));
  for (float x : {-0.8f, 0.8f}) AddPart(model, "PloughArm", a.Cube, a.Gun, {x, 0.75f, 2.3f}, {0.15f, 0.15f, 1.0f});
  for (float x : {-0.55f, 0.55f}) AddPart(model, "Lamp", a.Ball, a.Tracer, {x, 2.8f, 1.3f}, Vector3::One() * 0.16f);
}

}  // namespace

// Finds the model's outline on the ground from the corners of its meshes and lays a soft patch
// under it. Call it once and last: parts added later are not counted, and a second call would
// count the first patch as a part. A model without meshes still gets a small patch, 0.7 long and
// 0.315 wide, at its origin.
SceneObject& AddContactShadow(SceneObject& model) {
  constexpr float kLift = 0.04f;   // over the ground, clear of its depth
  constexpr float kSpread = 1.4f;  // of the parts' outline, so the soft edge reaches past the body
  std::vector<engine::MeshRenderer*> parts;
  model.GetComponentsInChildren(parts, true);
  float minX = 0.0f, maxX = 0.0f, minZ = 0.0f, maxZ = 0.0f;
  // The first corner sets the outline instead of widening the zeros above. Otherwise a model lying
  // wholly to one side of its origin would get a patch stretched back to it.
  bool any = false;
  for (const engine::MeshRenderer* part : parts) {
    if (!part->Mesh) continue;
    const engine::Mesh::Bounds& b = part->Mesh->GetBounds();
    // The three low bits of corner choose the maximum or minimum of x, y and z, so corner 5 takes
    // Max.x, Min.y, Max.z. All eight are needed because a turned part can reach furthest with any
    // of them.
    for (int corner = 0; corner < 8; ++corner) {
      const Vector3 local{(corner & 1) ? b.Max.x : b.Min.x, (corner & 2) ? b.Max.y : b.Min.y,
                          (corner & 4) ? b.Max.z : b.Min.z};
      // Going through world space and back into the model's takes in every turn and scale in
      // between, such as a wheel's hub, while the place and heading of the model itself cancel
      // out.
      const Vector3 p = model.transform().InverseTransformPoint(part->sceneObject().transform().TransformPoint(local));
      minX = any ? std::min(minX, p.x) : p.x;
      maxX = any ? std::max(maxX, p.x) : p.x;
      minZ = any ? std::min(minZ, p.z) : p.z;
      maxZ = any ? std::max(maxZ, p.z) : p.z;
      any = true;
    }
  }
  const Assets& a = Assets::Get();
  constexpr float kRoundest = 0.45f;  // the narrowest the patch gets across, of its length (a bike's)
  // Length is settled first because the least width depends on it. An outline 0.7 wide and 2.0
  // long gives a length of 2.8 and a width of 1.26, since 0.45 of the length beats 0.98; one 3 by
  // 4 keeps its own 4.2 by 5.6.
  const float length = std::max(maxZ - minZ, 0.5f) * kSpread;
  const Vector3 size{std::max((maxX - minX) * kSpread, length * kRoundest), 1.0f, length};
  // The patch is centred on the outline and not on the model's origin, so a plough in front draws
  // it forward.
  return AddPart(model, "ContactShadow", a.Ground, a.ContactShadow, {(minX + maxX) * 0.5f, kLift, (minZ + maxZ) * 0.5f},
                 size);
}

// Builds one car body under parent in the chosen kit. Each kit appends its wheels to the list,
// which is copied into the spinner afterwards, and the shadow comes last so that it covers the
// whole kit. The model has no collider of its own here; CarTemplate puts one on the lane above it.
SceneObject& MakeCarModel(SceneObject& parent, const std::string& name, const std::shared_ptr<engine::Material>& body,
                          const std::shared_ptr<engine::Material>& cabin, CarKit kit) {
  SceneObject& model = parent.scene().CreateObject(name, &parent.transform());
  std::vector<engine::Ref<SceneObject>> wheels;
  // There is no default branch, so a new kit needs a case here; without one the model would have
  // no body and no wheels.
  switch (kit) {
    case CarKit::Armoured: MakeFarmTruck(model, body, cabin, wheels); break;
    case CarKit::Desert: MakeDesertRover(model, body, cabin, wheels); break;
    case CarKit::Snow: MakeSnowCarrier(model, body, cabin, wheels); break;
  }
  model.AddComponent<game::WheelSpinner>([&](game::WheelSpinner& w) { w.WheelTrans = wheels; });
  AddContactShadow(model);
  return model;
}

engine::Camera& AddMainCamera(SceneObject& parent, Vector3 position, Vector3 euler) {
  SceneObject& camera = parent.scene().CreateObject("Main Camera", &parent.transform());
  camera.Tag = "MainCamera";
  camera.transform().SetLocalPosition(position);
  camera.transform().SetLocalEulerAngles(euler);
  // The ears ride with the eyes: the gun, the hits and the blasts are heard from where they are seen.
  camera.AddComponent<engine::AudioListener>();
  // The component is returned, not its object; GunshipTemplate steps back to the object to hang
  // the weapon on it. The background colour fills the view wherever nothing is drawn, including
  // past the far clip at 600.
  return camera.AddComponent<engine::Camera>([](engine::Camera& c) {
    c.BackgroundColor = Color(0.62f, 0.74f, 0.86f, 1.0f);
    c.FieldOfView = 60.0f;
    c.FarClip = 600.0f;
  });
}

// Two bodies, torso and head, held together by one joint. Both are direct children of the root and
// not nested, so each is moved by physics in its own right and the joint alone keeps them
// together.
engine::Template RagdollTemplate() {
  return {"Ragdoll", [](SceneObject& root) {
            const Assets& a = Assets::Get();
            engine::Scene& scene = root.scene();
            SceneObject& pelvis = scene.CreateObject("Pelvis", &root.transform());
            pelvis.Tag = "Pelvis";
            pelvis.transform().SetLocalPosition({0, 1.1f, 0});
            AddPart(pelvis, "Torso", a.Capsule, a.Rider, {0, 0.25f, 0}, {0.5f, 0.45f, 0.35f});
            pelvis.AddComponent<engine::CapsuleCollider>([](engine::CapsuleCollider& c) {
              c.Radius = 0.22f;
              c.Height = 0.9f;
              c.Center = {0, 0.25f, 0};
            });
            auto& pelvisBody = pelvis.AddComponent<engine::Rigidbody>([](engine::Rigidbody& r) { r.Mass = 3.0f; });
            SceneObject& head = scene.CreateObject("Head", &root.transform());
            head.transform().SetLocalPosition({0, 1.85f, 0});
            AddPart(head, "Skull", a.Ball, a.Rider, Vector3::Zero(), Vector3::One() * 0.18f);
            head.AddComponent<engine::SphereCollider>([](engine::SphereCollider& s) { s.Radius = 0.18f; });
            head.AddComponent<engine::Rigidbody>([](engine::Rigidbody& r) { r.Mass = 1.0f; });
            head.AddComponent<engine::Joint>([&](engine::Joint& j) {
              j.Kind = engine::JointKind::ConeTwist;
              j.ConnectedBody = pelvisBody;
              // The anchor is in the head's space: 0.2 below its centre at 1.85 is a height of
              // 1.65, which lies inside the upper torso, so the head swings about the neck and not
              // about its own middle.
              j.Anchor = {0, -0.2f, 0};
              j.Axis = Vector3::Up();
            });
          }};
}

// Adds only the looks: the parts, the turning wheels and the shadow. The hitbox and the rigid body
// come from EnemyTemplate, on the lane above the model, so restyling the bike here does not change
// what can be hit.
void MakeBikeAndRider(SceneObject& model, const std::shared_ptr<engine::Material>& paint) {
  const Assets& a = Assets::Get();
  AddPart(model, "Frame", a.Cube, paint, {0, 0.55f, 0}, {0.16f, 0.16f, 1.1f});
  AddPart(model, "Engine", a.Cube, a.Gun, {0, 0.48f, 0.05f}, {0.34f, 0.36f, 0.5f});
  AddPart(model, "Tank", a.Cube, paint, {0, 0.88f, 0.25f}, {0.42f, 0.28f, 0.55f});
  AddPart(model, "Seat", a.Cube, a.Tyre, {0, 0.86f, -0.3f}, {0.32f, 0.12f, 0.6f});
  AddPart(model, "Fender", a.Cube, paint, {0, 0.76f, -0.66f}, {0.22f, 0.06f, 0.5f});
  AddPart(model, "Fork", a.Cube, a.Gun, {0, 0.74f, 0.54f}, {0.08f, 0.8f, 0.08f}, Quaternion::Euler(-14, 0, 0));
  AddPart(model, "Bars", a.Cube, a.Gun, {0, 1.12f, 0.44f}, {0.7f, 0.06f, 0.06f});
  AddPart(model, "Headlamp", a.Ball, a.Tracer, {0, 0.95f, 0.64f}, Vector3::One() * 0.1f);
  AddPart(model, "Exhaust", a.Cube, a.Hub, {0.22f, 0.38f, -0.35f}, {0.1f, 0.1f, 0.75f});
  AddPart(model, "Rider", a.Capsule, a.Rider, {0, 1.38f, -0.08f}, {0.5f, 0.42f, 0.36f}, Quaternion::Euler(28, 0, 0));
  // x carries the side, so scaling it moves a limb outwards equally on both sides: 0.19 becomes
  // about 0.22 for the shin and 0.23 for the arm.
  for (float x : {-0.19f, 0.19f}) {
    AddPart(model, "Thigh", a.Cube, a.Rider, {x, 1.0f, -0.08f}, {0.16f, 0.16f, 0.55f});
    AddPart(model, "Shin", a.Cube, a.Rider, {x * 1.15f, 0.7f, 0.14f}, {0.14f, 0.55f, 0.14f});
    AddPart(model, "Arm", a.Cube, a.Rider, {x * 1.2f, 1.38f, 0.22f}, {0.11f, 0.11f, 0.55f},
            Quaternion::Euler(35, 0, 0));
  }
  AddPart(model, "Helmet", a.Ball, paint, {0, 1.86f, 0.12f}, Vector3::One() * 0.22f);
  AddPart(model, "Visor", a.Cube, a.Glass, {0, 1.86f, 0.31f}, {0.3f, 0.1f, 0.08f});
  std::vector<engine::Ref<SceneObject>> wheels;
  // Wheel centres and radius match those in MakeBikeWreck, 0.35 high and 0.62 fore and aft, so the
  // wreck's wheels stand where the bike's did. Keep the two in step.
  AddWheel(model, {0, 0.35f, 0.62f}, 0.35f, 0.16f, &wheels);
  AddWheel(model, {0, 0.35f, -0.62f}, 0.35f, 0.2f, &wheels);
  model.AddComponent<game::WheelSpinner>([&](game::WheelSpinner& w) {
    w.WheelTrans = wheels;
    w.TurnSpeed = 900.0f;
  });
  AddContactShadow(model);
}

// The root carries the path follower, the steering and the Enemy itself; the lane below it is what
// the steering shifts, and the model below that is what the Tilter leans. Keeping the three apart
// lets each motion be set without overwriting another.
engine::Template EnemyTemplate() {
  return {"Enemy", [](SceneObject& root) {
            const Assets& a = Assets::Get();
            engine::Scene& scene = root.scene();
            root.Tag = "Enemy";
            // Unlike the car and the gunship, the biker gets no path in this template and starts
            // at speed 0.
            auto& follower =
                root.AddComponent<game::PathFollower>([](game::PathFollower& f) { f.MovementSpeed = 0.0f; });
            // The body and its hitbox ride on the lane child, so shots and blasts find the biker
            // where it is drawn; the lane is a direct child of the enemy, where queries look.
            SceneObject& lane = scene.CreateObject("Lane", &root.transform());
            lane.Layer = engine::Layers::Enemy;
            auto& rb = lane.AddComponent<engine::Rigidbody>([](engine::Rigidbody& r) { r.IsKinematic = true; });
            SceneObject& model = scene.CreateObject("Model", &lane.transform());
            MakeBikeAndRider(model, a.EnemyBike);
            // A short, thin dust streak behind the rear wheel while the biker leans into a turn.
            SceneObject& rear = scene.CreateObject("Streak", &lane.transform());
            rear.transform().SetLocalPosition({0, 0.15f, -0.7f});
            auto& trail = rear.AddComponent<engine::TrailRenderer>([](engine::TrailRenderer& t) {
              t.Emitting = false;
              t.Time = 0.3f;
              t.MinVertexDistance = 0.3f;
              t.StartWidth = 0.22f;
              t.EndWidth = 0.02f;
              t.StartColor = Color(0.85f, 0.82f, 0.75f, 0.55f);
              // The end colour differs from the start only in its alpha, so the streak fades out
              // without changing tint.
              t.EndColor = Color(0.85f, 0.82f, 0.75f, 0.0f);
            });
            lane.AddComponent<game::Tilter>([&](game::Tilter& t) {
              t.BikerTransform = model;
              t.UseTrail = true;
              t.Trail = trail;
              t.EaseCurve = engine::Curve::EaseInOut(0, 0, 1, 1);
            });
            auto& collider = lane.AddComponent<engine::BoxCollider>([](engine::BoxCollider& b) {
              // The box is wider than the bike, 1.6 against handlebars of 0.7, so a shot passing
              // close beside the rider still hits. With its centre 1.0 up it stands on the ground.
              b.Size = {1.6f, 2.0f, 2.2f};
              b.Center = {0, 1.0f, 0};
            });
            // The collider is on the lane but the Enemy is on the root, so the adapter beside the
            // collider points a hit to the root.
            lane.AddComponent<game::DamageableAdapter>([&](game::DamageableAdapter& d) { d._damageable = root; });
            // Big enough to read from the gunship: well over a third of a row's blast on screen.
            const auto& tuning = Data().Stage.Enemies;
            auto& explosion = AddExplosion(root, "Explosion", Color(1.0f, 0.55f, 0.1f, 1.0f), tuning.BlastParticles,
                                           tuning.BlastScale, Color(0.15f, 0.14f, 0.13f, 1.0f));
            explosion.transform().SetLocalPosition({0, 1.0f, 0});
            auto& audio = root.AddComponent<game::LocalAudio>([&](game::LocalAudio& l) {
              l.SourcesNum = 2;
              l._volume = 1.0f;  // heard from the gunship's height, over the music
              l.PitchRange = {0.9f, 1.1f};
              l.Clips = {{"explosion", {Sounds::Get().Explosion}}};
            });
            auto& ragdoll =
                root.AddComponent<game::Ragdoll>([](game::Ragdoll& r) { r._ragdollTemplate = RagdollTemplate(); });
            root.AddComponent<game::Steering>([&](game::Steering& s) {
              s.LocalTrans = lane;
              s.EaseCurve = engine::Curve::EaseInOut(0, 0, 1, 1);
            });
            // Comes after everything it refers to and before DeathBlast and HitFlash, which look
            // it up on the root as they are set up and would find nothing if they were added
            // earlier.
            root.AddComponent<game::Enemy>([&](game::Enemy& e) {
              e.PathFol = follower;
              e.Rb = rb;
              e.BikeModelParent = model;
              e.LocalTrans = lane;
              e.BikeCollider = collider;
              e.ExplosionPs = explosion;
              e.LocalAudio = audio;
              e._ragdoll = ragdoll;
            });
            game::ExplosionMaker& wreck = MakeBikeWreck(root);
            root.AddComponent<DeathBlast>([&](DeathBlast& d) {
              d.Biker = root.GetComponent<game::Enemy>();
              d.Wreck = wreck;
              d.JoltDistance = Data().Stage.Enemies.JoltDistance;
              d.JoltSeconds = Data().Stage.Enemies.JoltSeconds;
              d.JoltStrength = Data().Stage.Enemies.JoltDegrees;
            });
            root.AddComponent<HitFlash>([&](HitFlash& h) {
              h.Biker = root.GetComponent<game::Enemy>();
              h.Model = model;
            });
          }};
}

engine::Template CarTemplate(engine::RoadPath& road) {
  // Captured by value below, because the builder can run after this function has returned and a
  // reference to this local would then dangle.
  engine::Ref<engine::RoadPath> path(road);
  return {
      "Car", [path](SceneObject& root) {
        const Assets& a = Assets::Get();
        engine::Scene& scene = root.scene();
        // The car's scene speed is the gunship's: the bunker is placed by it before the car drives.
        root.AddComponent<game::PathFollower>([&](game::PathFollower& f) {
          f.Path = path;
          f.MovementSpeed = Data().Stage.Gunship.Speed;
        });
        SceneObject& lane = scene.CreateObject("Lane", &root.transform());
        // Every location's model rides on the body, which hops when the car is hit.
        SceneObject& body = scene.CreateObject("Body", &lane.transform());
        SceneObject& model = MakeCarModel(body, "Model", a.CarBody, a.CarCabin);
        body.AddComponent<engine::AnimationPlayer>([](engine::AnimationPlayer& p) {
          using P = engine::AnimationClip::Property;
          // Without this the car would hop as soon as it is enabled.
          p.PlayOnEnable = false;
          engine::AnimationClip jump("Jump", Data().Stage.Car.JumpSeconds);
          const float t = Data().Stage.Car.JumpSeconds;
          // Both curves begin and end at zero, so a hop leaves the body where it started and can
          // be repeated without drift. With JumpSeconds at 1.0, for example, the body peaks at
          // 0.35, while its pitch goes to -7 degrees at 0.25, swings over to 3 at 0.7 and is level
          // at 1.0.
          jump.SetCurve("", P::PositionY,
                        engine::Curve{{0.0f, 0.0f}, {t * 0.35f, Data().Stage.Car.JumpHeight}, {t, 0.0f}});
          jump.SetCurve("", P::RotationX, engine::Curve{{0.0f, 0.0f}, {t * 0.25f, -7.0f}, {t * 0.7f, 3.0f}, {t, 0.0f}});
          p.AddClip(std::move(jump));
        });
        auto& animator =
            body.AddComponent<engine::Animator>([](engine::Animator& an) { an.AddTrigger("Jump", "Jump"); });
        // The car's collider sits on its lane child, a direct child of the car where rams and
        // the bunker look for it, so it weaves with the model.
        lane.AddComponent<engine::BoxCollider>([](engine::BoxCollider& b) {
          // One box serves all three kits, so a change of body in MakeCarModel leaves the area
          // that can be hit as it was.
          b.Size = {2.4f, 2.0f, 4.8f};
          b.Center = {0, 1.0f, 0};
        });
        auto& deathPs = AddEffect(root, "Sparks", Color(1.0f, 0.8f, 0.3f, 1.0f), 25, 6.0f, 0.4f, 0.6f);
        deathPs.transform().SetLocalPosition({0, 1.5f, 0});
        root.AddComponent<game::Steering>([&](game::Steering& s) {
          s.LocalTrans = lane;
          s.EaseCurve = engine::Curve::EaseInOut(0, 0, 1, 1);
        });
        root.AddComponent<game::Car>([&](game::Car& c) {
          c.ModelParent = model;
          c.SpawnDistance = Data().Stage.Car.SpawnDistance;
          c.MaxHp = Data().Stage.Car.MaxHp;
          c.DeathPs = deathPs;
          c.Animator = animator;
        });
      }};
}

// The gun is built round its own z axis, with the barrels pointing to +z. Anything placed at x and
// y 0 further along z, such as the muzzle flash and the crosshair in GunshipTemplate, is therefore
// in line with the barrels.
void MakeGunModel(SceneObject& weapon) {
  const Assets& a = Assets::Get();
  const Quaternion along = Quaternion::Euler(90, 0, 0);  // a cylinder's axis (y) turned onto +z
  AddPart(weapon, "Body", a.Cube, a.Gun, {0, -0.04f, -0.14f}, {0.3f, 0.24f, 0.56f});
  AddPart(weapon, "Cover", a.Cube, a.Hub, {0, 0.1f, -0.18f}, {0.2f, 0.05f, 0.4f});
  AddPart(weapon, "Collar", a.Wheel, a.Gun, {0, 0, 0.18f}, {0.13f, 0.12f, 0.13f}, along);
  AddPart(weapon, "AmmoBox", a.Cube, a.Olive, {-0.3f, -0.08f, -0.16f}, {0.22f, 0.22f, 0.34f});
  AddPart(weapon, "Feed", a.Cube, a.Gun, {-0.16f, 0.0f, -0.06f}, {0.12f, 0.06f, 0.16f});
  for (int i = 0; i < 3; ++i) {
    // Starting at 90 degrees puts one barrel on top and the others at 210 and 330. Their outer
    // edge is 0.065 + 0.032 = 0.097 from the axis, inside the clamps at 0.11 and the muzzle at
    // 0.115; widen those if the barrels spread.
    const float angle = (90.0f + 120.0f * static_cast<float>(i)) * engine::Mathf::Deg2Rad;
    AddPart(weapon, "Barrel", a.Wheel, a.Gun, {0.065f * std::cos(angle), 0.065f * std::sin(angle), 0.72f},
            {0.032f, 0.95f, 0.032f}, along);
  }
  for (float z : {0.55f, 1.08f}) AddPart(weapon, "Clamp", a.Wheel, a.Hub, {0, 0, z}, {0.11f, 0.04f, 0.11f}, along);
  AddPart(weapon, "Muzzle", a.Wheel, a.Hub, {0, 0, 1.2f}, {0.115f, 0.07f, 0.115f}, along);
}

// The chain is root, copter, camera, weapon, crosshair, each the child of the one before. The view
// and the gun therefore sway together with the copter, and turning the weapon carries the
// crosshair with it.
engine::Template GunshipTemplate(engine::RoadPath& road) {
  engine::Ref<engine::RoadPath> path(road);
  return {
      "Gunship", [path](SceneObject& root) {
        const Assets& a = Assets::Get();
        engine::Scene& scene = root.scene();
        auto& follower = root.AddComponent<game::PathFollower>([&](game::PathFollower& f) {
          f.Path = path;
          f.IsPlayer = true;
          f.MovementSpeed = Data().Stage.Gunship.Speed;
        });
        SceneObject& copter = scene.CreateObject("Copter", &root.transform());
        SceneObject& camera =
            AddMainCamera(copter, Data().Stage.Gunship.CameraPosition, Data().Stage.Gunship.CameraEuler).sceneObject();
        SceneObject& weapon = scene.CreateObject("Weapon", &camera.transform());
        weapon.transform().SetLocalPosition({0.0f, -1.1f, 2.2f});
        MakeGunModel(weapon);
        SceneObject& crosshair = scene.CreateObject("Crosshair", &weapon.transform());
        crosshair.transform().SetLocalPosition({0, 0, Data().Stage.Gunship.CrosshairDistance});
        AddPart(crosshair, "Dot", a.Ball, a.Crosshair, Vector3::Zero(), Vector3::One() * 0.2f);
        // The rings are larger balls just behind the dot, as the camera sees it.
        AddPart(crosshair, "Rim", a.Ball, a.CrosshairRim, {0, 0, 0.3f}, Vector3::One() * 0.33f);
        // The balls nest by depth: the fronts of dot, rim and halo are at -0.2, -0.03 and 0.18
        // along z, so each covers the middle of the next and leaves only a ring of it showing.
        // Changing a radius or an offset can make one swallow another.
        AddPart(crosshair, "Halo", a.Ball, a.CrosshairHalo, {0, 0, 0.6f}, Vector3::One() * 0.42f);
        // Both bursts last less than the time between shots, so every shot plays them anew.
        auto& flash = AddEffect(weapon, "MuzzleFlash", Color(1.0f, 0.8f, 0.4f, 0.5f), 10, 3.0f, 0.45f, 0.07f);
        // Just ahead of the muzzle, which ends at about 1.24.
        flash.transform().SetLocalPosition({0, 0, 1.4f});
        flash.Duration = Data().Stage.Gunship.ShotBurstDuration;
        flash.BlendMode = engine::ParticleEffect::Blend::Additive;
        // Made under the root and not the weapon, so turning the gun does not swing a burst that
        // is already playing.
        auto& impact = AddEffect(root, "Impact", Color(1.0f, 0.6f, 0.25f, 0.45f), 14, 4.0f, 0.45f, 0.3f);
        impact.Duration = Data().Stage.Gunship.ShotBurstDuration;
        impact.BlendMode = engine::ParticleEffect::Blend::Additive;
        std::vector<engine::Ref<game::Trace>> tracers;
        std::vector<engine::Ref<game::Projectile>> projectiles;
        for (int i = 0; i < Data().Stage.Gunship.Tracers; ++i) {
          // The rounds hang from the root as well, so aiming the gun elsewhere does not bend the
          // flight of those already in the air.
          SceneObject& t = scene.CreateObject("Tracer" + std::to_string(i), &root.transform());
          t.AddComponent<engine::ParticleEffect>([](engine::ParticleEffect& p) {
            p.PlayOnEnable = false;
            p.Looping = false;
            p.Duration = Data().Stage.Gunship.TracerSeconds;
            // At 120 a second and at most 0.09 seconds of life, about 11 particles are alive at
            // once, well within the cap of 64.
            p.RateOverTime = 120.0f;
            p.StartColor = Color(1.0f, 0.92f, 0.55f, 1.0f);
            p.StartSpeed = {0.0f, 0.0f};
            p.StartSize = {0.16f, 0.22f};
            p.StartLifetime = {0.06f, 0.09f};
            p.EmitShape = engine::ParticleEffect::Shape::Point;
            // With no speed of their own, particles in world space stay where they were emitted,
            // so the moving round leaves them strung out behind it.
            p.SimulationSpace = engine::ParticleEffect::Space::World;
            p.MaxParticles = 64;
            p.RandomSeed = 0x7ace;  // its own stream: tracers never move the game's dice
            p.ColorOverLifetime = engine::Gradient(Color(1.0f, 0.95f, 0.6f, 1.0f), Color(1.0f, 0.6f, 0.2f, 0.0f));
          });
          t.AddComponent<engine::TrailRenderer>([](engine::TrailRenderer& tr) {
            tr.Time = Data().Stage.Gunship.TracerTrailSeconds;
            tr.MinVertexDistance = 0.5f;
            tr.StartWidth = 0.14f;
            tr.EndWidth = 0.03f;
            tr.StartColor = Color(1.0f, 0.95f, 0.65f, 1.0f);
            tr.EndColor = Color(1.0f, 0.6f, 0.2f, 0.0f);
          });
          tracers.emplace_back(
              t.AddComponent<game::Trace>([](game::Trace& tr) { tr._speed = Data().Stage.Gunship.TracerSpeed; }));
          // The round itself, a hot slug shown for the flight, and the sparks it throws on arrival.
          SceneObject& slug = AddPart(t, "Slug", a.Ball, a.Tracer, Vector3::Zero(), {0.12f, 0.12f, 0.5f});
          auto& sparks = AddEffect(t, "HitSparks", Color(1.0f, 0.85f, 0.45f, 1.0f), 8, 5.0f, 0.25f, 0.2f);
          sparks.RandomSeed = 0x5a4c;  // its own stream: sparks never move the game's dice
          // Each turn of the loop adds one entry to both lists, so the same index in tracers and
          // projectiles means the same object. Keep the two pushes together.
          projectiles.emplace_back(t.AddComponent<game::Projectile>([&](game::Projectile& p) {
            p.Model = slug;
            p.HitPs = sparks;
          }));
        }
        auto& audio = root.AddComponent<game::LocalAudio>([&](game::LocalAudio& l) {
          l.SourcesNum = 3;
          // The player's own gun, under the camera: heard close and barely placed, at half
          // volume so that it keeps under a blast, firing eight rounds a second.
          l._volume = 0.5f;
          l.SpatialBlend = 0.05f;
          l.PitchRange = {0.95f, 1.05f};
          l.Clips = {{"shot", {Sounds::Get().Shot}}, {"enemyHit", {Sounds::Get().EnemyHit}}};
        });
        copter.AddComponent<game::Copter>([&](game::Copter& c) {
          // The curve runs from 0 to 1 with a soft start and a soft stop.
          c._deflectionAngleCurve = engine::Curve::EaseInOut(0, 0, 1, 1);
          c._rotateHorizontalAngle = {1.0f, 3.0f};
          c._rotateVerticalAngle = {-1.5f, 1.5f};
          c._rotatePeriod = {2.0f, 4.0f};
          // The gunship stops about twenty units short of the bunker: the camera comes down in
          // front of it, high above its roof, looking at the doors.
          c._finishCameraPath.MoveSteps = {{0, 14, -8}, {0, 10, -2}};
          c._finishCameraPath.FinalRotation = {18, 0, 0};
        });
        root.AddComponent<game::GunshipController>([&](game::GunshipController& g) {
          g._pathFollower = follower;
          g._weapon = weapon;
          g._crosshair = crosshair;
          g._nozzleFireParticle = flash;
          g._explosionParticle = impact;
          g._localAudio = audio;
          g._easeCurve = engine::Curve::EaseInOut(0, 0, 1, 1);
          // A straight line from 0 to 1 returns its input unchanged, in contrast to the eased
          // curve above.
          g._expCurve = engine::Curve::Linear(0, 0, 1, 1);
          g._turnAngleX = {-28.0f, 28.0f};
          g._turnAngleY = {-12.0f, 22.0f};
          g._turningSpeed = 5.0f;
        });
        // Must follow the GunshipController, which it looks up on the root. Both components hold
        // the same flash, impact and crosshair objects, so a change made to one of these through
        // either is seen by the other.
        root.AddComponent<ShotTracers>([&](ShotTracers& t) {
          t.Gun = root.GetComponent<game::GunshipController>();
          t.MuzzleFlash = flash;
          t.Impact = impact;
          t.Crosshair = crosshair;
          t.Tracers = tracers;
          t.Projectiles = projectiles;
        });
      }};
}

}  // namespace content
