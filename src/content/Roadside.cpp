/*
 * Dresses the loop with turrets beside the road, crushers on it and arches over it, all under one
 * root. MakeRoadside walks the road by distance once for each kind, alternating sides. Each prop
 * is placed on the path first, then gets its model parts, and last the game component that is
 * handed those parts. Meshes and materials come from one shared Look, while speeds, delays and
 * spacings come from Data().
 */
#include "content/Roadside.h"

#include "content/Assets.h"
#include "content/Bursts.h"
#include "content/GameData.h"
#include "content/ModelParts.h"
#include "content/Road.h"
#include "enemies/ArchDestroyObject.h"
#include "enemies/EnemyObstacle.h"
#include "enemies/Turret.h"
#include "enemies/TurretBullet.h"
#include "gunship/Rotate.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimationPlayer.h"
#include "platform/animation/Animator.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/Rigidbody.h"

namespace content {

using engine::Color;
using engine::Quaternion;
using engine::SceneObject;
using engine::Vector3;

namespace {

// Built once, on the first Get(), and kept until exit. The props share these materials, so
// changing a colour on one prop's material changes it on every prop that uses it.
struct Look {
  std::shared_ptr<const engine::Mesh> Cube = Assets::Get().Cube;
  std::shared_ptr<const engine::Mesh> Ball = Assets::Get().Ball;
  std::shared_ptr<const engine::Mesh> Disc = Assets::Get().Wheel;
  std::shared_ptr<engine::Material> Steel =
      std::make_shared<engine::Material>(Color(0.36f, 0.4f, 0.44f, 1.0f), nullptr, "Steel");
  std::shared_ptr<engine::Material> Olive =
      std::make_shared<engine::Material>(Color(0.33f, 0.42f, 0.22f, 1.0f), nullptr, "Olive");
  std::shared_ptr<engine::Material> Tracer = [] {
    auto m = std::make_shared<engine::Material>(Color(1.0f, 0.85f, 0.3f, 1.0f), nullptr, "Tracer");
    m->Unlit = true;
    return m;
  }();
  std::shared_ptr<engine::Material> Hazard =
      std::make_shared<engine::Material>(Color(0.85f, 0.62f, 0.1f, 1.0f), nullptr, "Hazard");
  std::shared_ptr<engine::Material> Stone =
      std::make_shared<engine::Material>(Color(0.62f, 0.58f, 0.52f, 1.0f), nullptr, "Stone");
  std::shared_ptr<engine::Material> Keystone =
      std::make_shared<engine::Material>(Color(0.78f, 0.3f, 0.22f, 1.0f), nullptr, "Keystone");
  static const Look& Get() {
    static const Look look;
    return look;
  }
};

// Placement beside the road: at distance d, `side` x (kRoadHalfWidth + gap) from the centre.
void PlaceBeside(SceneObject& o, const engine::RoadPath& road, float d, float sideways) {
  // These are world values, so they hold whatever the parent's own placement. The sign of
  // `sideways` picks the side, and 0 is the middle of the road, as the arches use it.
  o.transform().SetPosition(road.PointAtDistance(d) + road.NormalAtDistance(d) * sideways);
  o.transform().SetRotation(Quaternion::LookRotation(road.DirectionAtDistance(d), Vector3::Up()));
}

// The builder captures nothing from this call, so it can run long after the turret is made; it
// looks up Look and Data() itself each time.
engine::Template BulletTemplate() {
  return {"TurretBullet", [](SceneObject& root) {
            const Look& look = Look::Get();
            root.Layer = engine::Layers::IgnoreRaycast;
            AddPart(root, "Slug", look.Ball, look.Tracer, Vector3::Zero(), Vector3{0.3f, 0.3f, 1.4f});
            auto& body = root.AddComponent<engine::Rigidbody>([](engine::Rigidbody& r) {
              // Without gravity the slug keeps to its line of fire instead of dropping on the way.
              r.UseGravity = false;
              r.Mass = 0.05f;
            });
            root.AddComponent<engine::SphereCollider>([](engine::SphereCollider& s) { s.Radius = 0.2f; });
            root.AddComponent<game::TurretBullet>([&](game::TurretBullet& b) {
              b.rb = body;
              b.speed = Data().Roadside.Turret.BulletSpeed;
              b.hitOffset = 0.1f;
              b.flash = BurstTemplate("TurretFlash", Color(1.0f, 0.9f, 0.5f, 1.0f), 14, 5.0f, 0.9f, 0.15f);
              b.hit = BurstTemplate("TurretHit", Color(1.0f, 0.6f, 0.2f, 1.0f), 16, 5.0f, 0.45f, 0.35f);
            });
          }};
}

void MakeTurret(engine::Scene& scene, SceneObject& parent, const engine::RoadPath& road, float d, float side) {
  const Look& look = Look::Get();
  SceneObject& turret = scene.CreateObject("Turret", &parent.transform());
  PlaceBeside(turret, road, d, side * (kRoadHalfWidth + 3.5f));
  turret.Layer = engine::Layers::IgnoreRaycast;
  AddPart(turret, "Base", look.Disc, look.Steel, {0, 0.6f, 0}, {1.3f, 1.2f, 1.3f});
  AddPart(turret, "Skirt", look.Disc, look.Hazard, {0, 0.12f, 0}, {1.75f, 0.24f, 1.75f});
  // The head is an object of its own so that it can turn while the base stands still. The muzzle
  // hangs under it and turns along, which keeps the shot point at the end of the barrel.
  SceneObject& head = scene.CreateObject("Head", &turret.transform());
  head.transform().SetLocalPosition({0, 1.8f, 0});
  AddPart(head, "Housing", look.Cube, look.Olive, Vector3::Zero(), {1.4f, 0.9f, 1.6f});
  AddPart(head, "Barrel", look.Disc, look.Steel, {0, 0.1f, 1.4f}, {0.16f, 1.2f, 0.16f}, Quaternion::Euler(90, 0, 0));
  // A thick mantlet and a muzzle brake, a sight on the side and a hazard band, readable from the air.
  AddPart(head, "Mantlet", look.Disc, look.Steel, {0, 0.1f, 0.95f}, {0.34f, 0.3f, 0.34f}, Quaternion::Euler(90, 0, 0));
  AddPart(head, "Brake", look.Cube, look.Steel, {0, 0.1f, 2.55f}, {0.42f, 0.26f, 0.3f});
  AddPart(head, "Sight", look.Cube, look.Steel, {0.62f, 0.55f, 0.3f}, {0.26f, 0.26f, 0.55f});
  AddPart(head, "Band", look.Cube, look.Hazard, {0, -0.3f, 0.81f}, {1.42f, 0.2f, 0.04f});
  SceneObject& muzzle = scene.CreateObject("Muzzle", &head.transform());
  // The front face of the brake: its centre at 2.55 plus half its depth of 0.3.
  muzzle.transform().SetLocalPosition({0, 0.1f, 2.7f});
  SceneObject& radar = AddPart(head, "Radar", look.Cube, look.Steel, {0, 0.75f, -0.3f}, {1.1f, 0.5f, 0.08f});
  radar.AddComponent<game::Rotate>([](game::Rotate& r) { r._rotateVector = {0.0f, 3.0f, 0.0f}; });
  // The zone reaches over the whole road beside the turret.
  turret.AddComponent<engine::BoxCollider>([&](engine::BoxCollider& b) {
    b.IsTrigger = true;
    b.Size = Data().Roadside.Turret.Zone;
    // Undoes the turret's own offset: with side 1 it stands at 10.5 and the box is centred at
    // -10.5, over the middle of the road. Half the height in y puts the zone's bottom at the
    // turret's foot.
    b.Center = {-side * (kRoadHalfWidth + 3.5f), Data().Roadside.Turret.Zone.y * 0.5f, 0.0f};
  });
  turret.AddComponent<game::Turret>([&](game::Turret& t) {
    t._model = head;
    t._shotPoint = muzzle;
    t._projectile = BulletTemplate();
    t._shotDelay = Data().Roadside.Turret.ShotDelay;
    t._rotateSpeed = Data().Roadside.Turret.RotateSpeed;
  });
}

void MakeCrusher(engine::Scene& scene, SceneObject& parent, const engine::RoadPath& road, float d, float side) {
  const Look& look = Look::Get();
  SceneObject& crusher = scene.CreateObject("Crusher", &parent.transform());
  // Lane is measured from the middle of the road, not from its edge as the turret's gap is.
  PlaceBeside(crusher, road, d, side * Data().Roadside.Crusher.Lane);
  AddPart(crusher, "Block", look.Cube, look.Hazard, {0, 1.0f, 0}, {2.4f, 2.0f, 2.4f});
  AddPart(crusher, "Spikes", look.Cube, look.Steel, {0, 2.2f, 0}, {2.0f, 0.4f, 2.0f}, Quaternion::Euler(0, 45, 0));
  crusher.AddComponent<engine::BoxCollider>([](engine::BoxCollider& b) {
    // Covers block and spikes together: the block ends at a height of 2.0, the spikes at 2.4, and
    // the box spans 0 to 2.4.
    b.Size = {2.4f, 2.4f, 2.4f};
    b.Center = {0, 1.2f, 0};
  });
  // A sibling of the crusher, not its child, so the burst does not go away with the crusher.
  SceneObject& dust = scene.CreateObject("CrushEffect", &parent.transform());
  auto& effect = dust.AddComponent<engine::ParticleEffect>(
      [](engine::ParticleEffect& p) { SetUpBurst(p, Color(0.9f, 0.5f, 0.2f, 1.0f), 30, 7.0f, 0.6f, 0.5f, false); });
  crusher.AddComponent<game::EnemyObstacle>([&](game::EnemyObstacle& e) { e._crushEffect = effect; });
}

// The frame turns over its foot towards the roadside and, once down, sinks into the rubble: a
// rigid arch turned about one foot would leave its far pillar standing up in the air.
engine::AnimationClip FallClip(const std::string& name, float toZ, float footX) {
  using P = engine::AnimationClip::Property;
  engine::AnimationClip clip(name, 2.0f);
  // Overshoots and settles back: for 85 degrees it swings to 88.4 at 0.9 s and rests at 85 from
  // 1.1 s.
  clip.SetCurve("", P::RotationZ, engine::Curve{{0.0f, 0.0f}, {0.9f, toZ * 1.04f}, {1.1f, toZ}});
  // Held at the foot for the whole clip, since PositionX is in the base's space and the frame's
  // origin is not at 0 there.
  clip.SetCurve("", P::PositionX, engine::Curve::Linear(0.0f, footX, 2.0f, footX));
  clip.SetCurve("", P::PositionY, engine::Curve{{0.0f, 0.0f}, {0.9f, 0.0f}, {2.0f, -Data().Roadside.Arch.Sink}});
  return clip;
}

void MakeArch(engine::Scene& scene, SceneObject& parent, const engine::RoadPath& road, float d, game::ArchSide side) {
  const Look& look = Look::Get();
  const float half = kRoadHalfWidth + 1.2f;
  SceneObject& base = scene.CreateObject("Arch", &parent.transform());
  PlaceBeside(base, road, d, 0.0f);
  // The arch turns about its foot on the side it falls to.
  const float foot = side == game::ArchSide::Right ? half : -half;
  SceneObject& arch = scene.CreateObject("Frame", &base.transform());
  // The frame's origin is the pivot, so its parts are shifted by -foot. Falling right, foot is 8.2
  // and the pillars sit at -16.4 and 0 in the frame, which is -8.2 and 8.2 from the middle of the
  // road.
  arch.transform().SetLocalPosition({foot, 0, 0});
  for (float x : {-half, half}) AddPart(arch, "Pillar", look.Cube, look.Stone, {x - foot, 3.5f, 0}, {1.4f, 7.0f, 1.4f});
  AddPart(arch, "Beam", look.Cube, look.Stone, {-foot, 7.5f, 0}, {2.0f * half + 1.4f, 1.2f, 1.4f});
  arch.AddComponent<engine::AnimationPlayer>([&](engine::AnimationPlayer& a) {
    // The arch must stand until one of the animator's triggers starts a clip.
    a.PlayOnEnable = false;
    // Both clips turn about this arch's one foot, so only the fall towards that foot clears the
    // road; the other would lay the frame across it.
    a.AddClip(FallClip("FallLeft", 85.0f, foot));
    a.AddClip(FallClip("FallRight", -85.0f, foot));
  });
  auto& animator = arch.AddComponent<engine::Animator>([](engine::Animator& a) {
    a.AddTrigger("LeftFall", "FallLeft");
    a.AddTrigger("RightFall", "FallRight");
  });
  // Hangs from the base, not the frame, so the burst stays over the road while the frame turns and
  // sinks.
  SceneObject& dust = scene.CreateObject("Rubble", &base.transform());
  dust.transform().SetLocalPosition({-foot * 0.0f, 6.0f, 0});
  auto& rubble = dust.AddComponent<engine::ParticleEffect>(
      [](engine::ParticleEffect& p) { SetUpBurst(p, Color(0.75f, 0.68f, 0.6f, 1.0f), 50, 8.0f, 0.9f, 0.9f, false); });
  // The keystone in the middle of the beam is what the gun brings it down by.
  SceneObject& keystone = AddPart(arch, "Keystone", look.Cube, look.Keystone, {-foot, 7.5f, -0.2f}, {1.6f, 1.5f, 1.6f});
  keystone.AddComponent<engine::BoxCollider>();
  keystone.AddComponent<game::ArchDestroyObject>([&](game::ArchDestroyObject& a) {
    a._archAnimator = animator;
    a._destroyParticles = rubble;
    // Must be the side that `foot` was chosen from.
    a._side = side;
  });
}

}  // namespace

SceneObject& MakeRoadside(engine::Scene& scene, const engine::RoadPath& road, const Difficulty& difficulty) {
  SceneObject& root = scene.CreateObject("Roadside");
  const float length = road.Length();
  const RoadsideData& roadside = Data().Roadside;
  // The difficulty says how many stand on the whole loop; without a count the file's spacing holds.
  auto spacing = [length](float count, float fallback) { return count >= 1.0f ? length / count : fallback; };
  // A count of 8 on a loop of 2400 gives one every 300. A count below 1, zero included, means the
  // file's spacing and not an empty road.
  const float turretSpacing = spacing(difficulty.Turrets, roadside.Turret.Spacing);
  const float crusherSpacing = spacing(difficulty.Crushers, roadside.Crusher.Spacing);
  float side = 1.0f;
  // The full count fits only if First is less than one spacing: at 300 apart on 2400, starting at
  // 100 gives 8 turrets, starting at 400 gives 7. The spacing must be above zero for the loop to
  // end.
  for (float d = roadside.Turret.First; d < length; d += turretSpacing, side = -side)
    MakeTurret(scene, root, road, d, side);
  // Starts opposite to the turrets, so the first crusher and the first turret are on different
  // sides.
  side = -1.0f;
  for (float d = roadside.Crusher.First; d < length; d += crusherSpacing, side = -side)
    MakeCrusher(scene, root, road, d, side);
  bool right = true;
  // Arches take no count from the difficulty; their number follows from the file's spacing and the
  // road's length.
  for (float d = roadside.Arch.First; d < length; d += roadside.Arch.Spacing, right = !right) {
    MakeArch(scene, root, road, d, right ? game::ArchSide::Right : game::ArchSide::Left);
  }
  return root;
}

}  // namespace content
