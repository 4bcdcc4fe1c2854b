/*
 * Builds what lies along the road in a stage: obstacle rows, coin and chest pickups, the bunker
 * that ends it, and the spawners that lay the first two. Row and pickup templates are recipes:
 * each holds a function that assembles child objects under a root, then adds the game components
 * that refer to them, so the parts must come first. Colliders sit on children and pass hits to the
 * root through a DamageableAdapter. MakeTrack puts it together, making the bunker before the
 * obstacle spawner because the spawner keeps a reference to it. Sizes, prices and timings come
 * mostly from Data(), while difficulty replaces the row interval and decides the mix of rows and
 * chests.
 */
#include "content/TrackContent.h"

#include <memory>
#include <string>

#include "content/Assets.h"
#include "content/Sounds.h"
#include "content/Bursts.h"
#include "content/GameData.h"
#include "content/ModelParts.h"
#include "content/ShootablePickUp.h"
#include "core/LocalAudio.h"
#include "enemies/EnemiesController.h"
#include "gunship/Copter.h"
#include "gunship/GunshipController.h"
#include "movement/DamageableAdapter.h"
#include "movement/PathFollower.h"
#include "movement/WinZone.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimationPlayer.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Layers.h"
#include "track/Chest.h"
#include "track/CoinPickUp.h"
#include "track/Obstacle.h"
#include "track/ObstacleBox.h"
#include "track/ObstacleSpawner.h"
#include "track/PickUpsSpawner.h"

namespace content {

using engine::Color;
using engine::Quaternion;
using engine::SceneObject;
using engine::Vector3;

namespace {

// The track's own look, made once and shared, so identical parts draw as one batch.
struct TrackLook {
  std::shared_ptr<engine::Material> Concrete = Make("Concrete", Color(0.78f, 0.78f, 0.74f, 1.0f));
  std::shared_ptr<engine::Material> Warning = Make("WarningRed", Color(0.86f, 0.16f, 0.12f, 1.0f));
  std::shared_ptr<engine::Material> Crate = Make("Crate", Color(0.66f, 0.46f, 0.24f, 1.0f));
  std::shared_ptr<engine::Material> CrateBand = Make("CrateBand", Color(0.40f, 0.26f, 0.13f, 1.0f));
  std::shared_ptr<engine::Material> Cone = Make("Cone", Color(1.0f, 0.48f, 0.08f, 1.0f));
  std::shared_ptr<engine::Material> ConeBand = Make("ConeBand", Color(0.95f, 0.95f, 0.92f, 1.0f));
  std::shared_ptr<engine::Material> Gold = Make("Gold", Color(1.0f, 0.80f, 0.18f, 1.0f));
  std::shared_ptr<engine::Material> ChestWood = Make("ChestWood", Color(0.52f, 0.30f, 0.14f, 1.0f));
  std::shared_ptr<engine::Material> Bunker = Make("Bunker", Color(0.46f, 0.47f, 0.42f, 1.0f));
  std::shared_ptr<engine::Material> BunkerDark = Make("BunkerDark", Color(0.10f, 0.10f, 0.11f, 1.0f));
  std::shared_ptr<engine::Material> Hazard = Make("Hazard", Color(0.98f, 0.80f, 0.10f, 1.0f));
  std::shared_ptr<engine::Material> Door = Make("BunkerDoor", Color(0.30f, 0.33f, 0.30f, 1.0f));

  // The one instance is built at the first call and lives until the program ends. Since rows,
  // pickups and bunker share these materials, changing one at run time recolours everything that
  // uses it.
  static const TrackLook& Get() {
    static const TrackLook look;
    return look;
  }

 private:
  static std::shared_ptr<engine::Material> Make(const std::string& name, Color color) {
    return std::make_shared<engine::Material>(color, nullptr, name);
  }
};

const Color kFire(1.0f, 0.55f, 0.12f, 1.0f);
const Color kSmoke(0.35f, 0.33f, 0.32f, 0.9f);
const Color kDebris(0.3f, 0.26f, 0.22f, 1.0f);

// A solid part of a row: a box collider the gun's ray finds, passing hits on to the obstacle.
struct RowBlock {
  // The sideways centre of the box in the row's own space. The size beside it is the full extent,
  // not half, and its height is measured up from the road.
  float x;
  Vector3 size;
};

// One box of a row, its look drawn by `look` under the box's visible part.
template <class Look>
game::ObstacleBox& AddBox(SceneObject& model, SceneObject& root, const std::string& name, const RowBlock& block,
                          const Look& look) {
  // `model` is the parent in the scene, while `root` is the object that receives the damage. They
  // differ because the Obstacle component sits on the row's root, one level above the model.
  engine::Scene& scene = model.scene();
  SceneObject& box = scene.CreateObject(name, &model.transform());
  box.transform().SetLocalPosition({block.x, 0.0f, 0.0f});
  SceneObject& visual = scene.CreateObject("Visual", &box.transform());
  look(visual, block.size);
  // The collider is a sibling of the visual, not part of it, so ObstacleBox is given the two
  // separately and can treat the look and the solid part each on its own.
  SceneObject& solid = scene.CreateObject("Collider", &box.transform());
  solid.Tag = "Obstacle";
  auto& collider = solid.AddComponent<engine::BoxCollider>([&](engine::BoxCollider& c) {
    c.Size = block.size;
    // A box collider is centred on its object, so it is lifted by half its height to stand on the
    // road: a box 1.2 high gets its centre at 0.6 and spans 0 to 1.2.
    c.Center = {0.0f, block.size.y * 0.5f, 0.0f};
  });
  // Each box points at the same row root, so a hit on any one of them counts as a hit on the whole
  // row.
  solid.AddComponent<game::DamageableAdapter>([&](game::DamageableAdapter& d) { d._damageable = root; });
  auto& burst = AddEffect(box, "Burst", kSmoke, 10, 3.0f, 0.8f, 0.9f);
  burst.transform().SetLocalPosition({0.0f, block.size.y * 0.5f, 0.0f});
  return box.AddComponent<game::ObstacleBox>([&](game::ObstacleBox& b) {
    b.ExplosionPs = burst;
    b.BoxParent = visual;
    b.BoxCollider = collider;
  });
}

// A row across the road: boxes leaving gaps at `lanes`, one lane marker per gap, a big burst
// of fire and smoke for its explosion, and the explosion sound.
template <class Look>
engine::Template RowTemplate(const std::string& name, const std::vector<RowBlock>& boxes,
                             const std::vector<float>& lanes, Look look, bool coinInMiddleGap = false) {
  // Everything is captured by value because the template outlives this call and its arguments. The
  // row's name, boxes and lanes are therefore fixed when the template is made, while values read
  // from Data() inside are taken when an instance is built.
  return {name, [name, boxes, lanes, look, coinInMiddleGap](SceneObject& root) {
            engine::Scene& scene = root.scene();
            SceneObject& model = scene.CreateObject("Model", &root.transform());
            for (size_t i = 0; i < boxes.size(); ++i) AddBox(model, root, "Box" + std::to_string(i), boxes[i], look);
            std::vector<engine::Ref<SceneObject>> markers;
            // The markers hang on the root, not on the model that is handed to the obstacle below,
            // and keep the order of `lanes`.
            for (size_t i = 0; i < lanes.size(); ++i) {
              SceneObject& marker = scene.CreateObject("Lane" + std::to_string(i), &root.transform());
              marker.transform().SetLocalPosition({lanes[i], 0.0f, 0.0f});
              markers.emplace_back(marker);
            }
            SceneObject& blast = scene.CreateObject("Explosion", &root.transform());
            blast.transform().SetLocalPosition({0.0f, 1.0f, 0.0f});
            auto& fire = AddExplosion(blast, "Fire", kFire, 90, 1.1f, kDebris);
            auto& audio = root.AddComponent<game::LocalAudio>([&](game::LocalAudio& l) {
              l.SourcesNum = 1;
              l.PitchRange = {0.85f, 1.0f};
              l.Clips = {{"explosion", {Sounds::Get().Explosion}}};
            });
            (void)audio;
            // Stays null for a row without a coin, and the obstacle is then given a null PickUp.
            game::PickUp* carried = nullptr;
            if (coinInMiddleGap) {
              SceneObject& coin = scene.Instantiate(CoinTemplate(), &root.transform());
              // The coin's own root is put at the middle of the row, x = 0, with no turn of its
              // own, so it moves along with the row as its child.
              coin.transform().SetLocalPosition(Vector3::Zero());
              coin.transform().SetLocalRotation(Quaternion::Identity());
              // Replaces, for this coin only, the CoinLanes value that CoinTemplate has just set.
              // The coins laid by the pickup spawner keep theirs.
              if (auto* shootable = coin.GetComponent<ShootablePickUp>()) shootable->MaxLocalX = 0.0f;
              carried = coin.GetComponent<game::CoinPickUp>();
            }
            // Added after the boxes, markers, blast and coin, because its setup refers to all of
            // them.
            root.AddComponent<game::Obstacle>([&](game::Obstacle& o) {
              o.PickUp = carried;
              o.TargetPathsEnters = markers;
              o._explosionRadius = Data().Rows.RowExplosionRadius;
              o._model = model;
              o._explosionPosition = fire;
              o._restoreObjects = {model};
            });
          }};
}

}  // namespace

namespace {

// The two parts share out the height without a gap: the base fills 0 to 0.7 of it and the stripe
// 0.7 to 1. For a barrier 1.0 high the stripe's centre is at 0.85 and its height 0.3. Change one
// share and the other must follow, or the look no longer matches the collider.
void BarrierLook(SceneObject& visual, Vector3 size) {
  const TrackLook& look = TrackLook::Get();
  const Assets& a = Assets::Get();
  AddPart(visual, "Base", a.Cube, look.Concrete, {0, size.y * 0.35f, 0}, {size.x, size.y * 0.7f, size.z});
  AddPart(visual, "Stripe", a.Cube, look.Warning, {0, size.y * 0.85f, 0}, {size.x, size.y * 0.3f, size.z * 0.8f});
}

void CrateLook(SceneObject& visual, Vector3 size) {
  const TrackLook& look = TrackLook::Get();
  const Assets& a = Assets::Get();
  AddPart(visual, "Crate", a.Cube, look.Crate, {0, size.y * 0.5f, 0}, size);
  // The band is 4% larger than the crate across and along, so its faces stand clear of the crate's
  // and do not flicker against them. On a crate 2.0 wide it is 2.08, or 0.04 out on each side.
  AddPart(visual, "Band", a.Cube, look.CrateBand, {0, size.y * 0.5f, 0},
          {size.x * 1.04f, size.y * 0.18f, size.z * 1.04f});
}

// A cone keeps its own shape whatever its box's size: the box is only what the gun hits.
void ConeLook(SceneObject& visual, Vector3) {
  // The size from the data still shapes the collider in AddBox, so changing it alters what can be
  // hit but not what is seen. These parts have fixed measures and reach about 1.0 high.
  const TrackLook& look = TrackLook::Get();
  const Assets& a = Assets::Get();
  AddPart(visual, "Foot", a.Cube, look.Cone, {0, 0.05f, 0}, {0.75f, 0.1f, 0.75f});
  AddPart(visual, "Body", a.Wheel, look.Cone, {0, 0.45f, 0}, {0.28f, 0.75f, 0.28f});
  AddPart(visual, "Band", a.Wheel, look.ConeBand, {0, 0.55f, 0}, {0.25f, 0.14f, 0.25f});
  AddPart(visual, "Tip", a.Wheel, look.Cone, {0, 0.92f, 0}, {0.14f, 0.2f, 0.14f});
}

}  // namespace

// Turns a row of the data into a template by choosing the function that draws its boxes. The three
// looks have the same signature, so they all go through the same builder above and differ only in
// appearance.
engine::Template RowTemplate(const RowKind& row) {
  std::vector<RowBlock> boxes;
  for (const RowBox& box : row.Boxes) boxes.push_back({box.X, box.Size});
  switch (row.Look) {
    case RowLook::Barrier: return RowTemplate(row.Name, boxes, row.Lanes, BarrierLook, row.CoinInMiddleGap);
    case RowLook::Crates: return RowTemplate(row.Name, boxes, row.Lanes, CrateLook, row.CoinInMiddleGap);
    case RowLook::Cones: return RowTemplate(row.Name, boxes, row.Lanes, ConeLook, row.CoinInMiddleGap);
  }
  // Reached only when the look is none of the listed values; such a row is drawn as a barrier.
  return RowTemplate(row.Name, boxes, row.Lanes, BarrierLook, row.CoinInMiddleGap);
}

std::vector<engine::Template> RowTemplates() {
  std::vector<engine::Template> templates;
  // The position in this list matters: MakeTrack gives its weights by index, so the order of the
  // rows in the data decides which kinds an easier level leaves out.
  for (const RowKind& row : Data().Rows.Rows) templates.push_back(RowTemplate(row));
  return templates;
}

engine::Template CoinTemplate() {
  return {"Coin", [](SceneObject& root) {
            const TrackLook& look = TrackLook::Get();
            const Assets& a = Assets::Get();
            engine::Scene& scene = root.scene();
            SceneObject& main = scene.CreateObject("Coins", &root.transform());
            // The visible stack, its collider and its effects all hang on this raised child, while
            // the root stays at road level and carries the components.
            main.transform().SetLocalPosition({0.0f, 0.75f, 0.0f});
            SceneObject& model = scene.CreateObject("Model", &main.transform());
            // Each coin sits 0.22 higher and is 0.08 narrower than the one below: heights 0.12,
            // 0.34 and 0.56, widths 0.7, 0.62 and 0.54.
            for (int i = 0; i < 3; ++i) {
              const float k = static_cast<float>(i);
              AddPart(model, "Coin" + std::to_string(i), a.Wheel, look.Gold, {0.0f, 0.12f + 0.22f * k, 0.0f},
                      {0.7f - 0.08f * k, 0.18f, 0.7f - 0.08f * k});
            }
            SceneObject& hit = scene.CreateObject("Collider", &main.transform());
            // Far larger than the coins, which makes them easy to hit: with a radius of 1.2 the
            // sphere is 2.4 across, against 0.7 for the widest coin. As a trigger it blocks
            // nothing that drives through it.
            hit.AddComponent<engine::SphereCollider>([](engine::SphereCollider& s) {
              s.Radius = 1.2f;
              s.Center = {0.0f, 0.4f, 0.0f};
              s.IsTrigger = true;
            });
            hit.AddComponent<game::DamageableAdapter>([&](game::DamageableAdapter& d) { d._damageable = root; });
            auto& glow = AddGlow(main, "Glow", Color(1.0f, 0.9f, 0.35f, 0.8f), 14.0f, 0.35f);
            glow.transform().SetLocalEulerAngles({-90.0f, 0.0f, 0.0f});
            auto& collect = AddEffect(main, "Collect", Color(1.0f, 0.9f, 0.3f, 1.0f), 30, 6.0f, 0.4f, 0.6f);
            auto& coin = root.AddComponent<game::CoinPickUp>([&](game::CoinPickUp& c) {
              c.Model = model;
              c.GlowPs = glow;
              c.CollectPs = collect;
              c.MainTrans = main;
            });
            // Comes after the CoinPickUp because it refers to it. MaxLocalX set here is the
            // default that a row carrying a coin overrides.
            root.AddComponent<ShootablePickUp>([&](ShootablePickUp& s) {
              s.PickUp = coin;
              s.Coins = Data().PickUps.CoinValue;
              s.MaxLocalX = Data().PickUps.CoinLanes;
            });
          }};
}

engine::Template ChestTemplate() {
  return {"Chest", [](SceneObject& root) {
            const TrackLook& look = TrackLook::Get();
            const Assets& a = Assets::Get();
            engine::Scene& scene = root.scene();
            SceneObject& model = scene.CreateObject("Model", &root.transform());
            // Only the model is moved aside; the root keeps its place on the spawner's line. The
            // collider and effects are children of the model, so they move with it.
            model.transform().SetLocalPosition({5.2f, 0.0f, 0.0f});
            AddPart(model, "Base", a.Cube, look.ChestWood, {0, 0.45f, 0}, {1.6f, 0.9f, 1.1f});
            AddPart(model, "Trim", a.Cube, look.Gold, {0, 0.45f, 0}, {1.66f, 0.14f, 1.16f});
            SceneObject& lid = scene.CreateObject("Lid", &model.transform());
            // The lid's origin is its hinge, at the top rear edge of the base: 0.9 is the base's
            // height and 0.55 half its depth of 1.1. The top is then set back by -0.55 to lie over
            // the base, so turning this object swings the lid about that edge.
            lid.transform().SetLocalPosition({0.0f, 0.9f, 0.55f});
            AddPart(lid, "Top", a.Cube, look.ChestWood, {0, 0.2f, -0.55f}, {1.6f, 0.4f, 1.1f});
            AddPart(lid, "Lock", a.Cube, look.Gold, {0, 0.1f, -1.12f}, {0.3f, 0.3f, 0.08f});
            SceneObject& hit = scene.CreateObject("Collider", &model.transform());
            hit.AddComponent<engine::BoxCollider>([](engine::BoxCollider& b) {
              // Wider than the chest, 2.0 against 1.6, and tall enough to take in the closed lid:
              // centred at 0.7, it spans -0.2 to 1.6, while the lid's top is at 1.3.
              b.Size = {2.0f, 1.8f, 1.6f};
              b.Center = {0.0f, 0.7f, 0.0f};
              b.IsTrigger = true;
            });
            hit.AddComponent<game::DamageableAdapter>([&](game::DamageableAdapter& d) { d._damageable = root; });
            auto& glow = AddGlow(model, "Glow", Color(1.0f, 0.85f, 0.3f, 0.7f), 10.0f, 0.5f);
            glow.transform().SetLocalEulerAngles({-90.0f, 0.0f, 0.0f});
            auto& collect = AddEffect(model, "Collect", Color(1.0f, 0.85f, 0.25f, 1.0f), 50, 7.0f, 0.5f, 0.8f);
            collect.transform().SetLocalPosition({0.0f, 1.2f, 0.0f});
            engine::AnimationClip open("ChestOpen", 0.5f);
            // The curve finds the lid by its path of object names from the root, so renaming
            // "Model" or "Lid" without changing this string leaves the lid still. It turns 110
            // degrees in the clip's half second.
            open.SetCurve("Model/Lid", engine::AnimationClip::Property::RotationX,
                          engine::Curve::EaseInOut(0.0f, 0.0f, 0.5f, -110.0f));
            root.AddComponent<engine::AnimationPlayer>([&](engine::AnimationPlayer& p) {
              // The chest must appear shut, so the clip waits until it is played.
              p.PlayOnEnable = false;
              p.DefaultClip = "ChestOpen";
              p.AddClip(open);
            });
            auto& pickUp = root.AddComponent<game::PickUp>([&](game::PickUp& p) {
              p.Model = model;
              p.GlowPs = glow;
              p.CollectPs = collect;
            });
            // A chest keeps its worth here, in the Chest component, whereas a coin's is set on its
            // ShootablePickUp.
            auto& chest =
                root.AddComponent<game::Chest>([](game::Chest& c) { c._coinsCount = Data().PickUps.ChestValue; });
            root.AddComponent<ShootablePickUp>([&](ShootablePickUp& s) {
              s.PickUp = pickUp;
              s.Chest = chest;
              s.Lid = lid;
            });
          }};
}

namespace {

// The doors, the entry trigger and the offset given to the WinZone are all worked out from these
// two values, so moving the doors here moves all three. The doors' near face is at -5.1 - 0.15 =
// -5.25.
constexpr float kDoorsZ = -5.1f;
constexpr float kDoorThickness = 0.3f;

// The bunker spans the road: walls and a roof, two entrances with doors that slide up when it
// opens and down behind the car, and the trigger zone just inside.
game::WinZone& MakeBunker(engine::Scene& scene, engine::RoadPath& road, game::EnemiesController& enemies,
                          game::GunshipController& gun, game::Copter* copter) {
  const TrackLook& look = TrackLook::Get();
  const Assets& a = Assets::Get();
  SceneObject& root = scene.CreateObject("WinZone");
  // The entry trigger is added to this same object, and the layer keeps ordinary raycasts from
  // stopping at that large invisible box.
  root.Layer = engine::Layers::IgnoreRaycast;
  // Out of everyone's way until a run places it: the waiting car stands at the origin.
  root.transform().SetPosition({0.0f, -500.0f, 0.0f});
  auto& follower = root.AddComponent<game::PathFollower>([&](game::PathFollower& f) {
    f.Path = road;
    // With no speed of its own the follower holds the bunker at a place on the road instead of
    // carrying it along.
    f.MovementSpeed = 0.0f;
  });
  // Switched off so that it does not move the root from its parking place below the world before a
  // run needs it.
  follower.SetEnabled(false);
  SceneObject& model = scene.CreateObject("Model", &root.transform());
  const float depth = 14.0f;
  const float height = 5.5f;
  // Walls and pillar share one centre, 14 / 2 - 5 = 2, and so run from -5 to 9. Across the road
  // they leave openings from 1.5 to 5.8 on either side, 4.3 wide. These are fixed, while the
  // entrances come from the data, so entrances moved there need the walls moved to match.
  AddPart(model, "WallL", a.Cube, look.Bunker, {-7.6f, height * 0.5f, depth * 0.5f - 5.0f}, {3.6f, height, depth});
  AddPart(model, "Pillar", a.Cube, look.Bunker, {0.0f, height * 0.5f, depth * 0.5f - 5.0f}, {3.0f, height, depth});
  AddPart(model, "WallR", a.Cube, look.Bunker, {7.6f, height * 0.5f, depth * 0.5f - 5.0f}, {3.6f, height, depth});
  AddPart(model, "Roof", a.Cube, look.Bunker, {0.0f, height + 0.6f, depth * 0.5f - 5.0f}, {19.0f, 1.2f, depth + 1.0f});
  AddPart(model, "Back", a.Cube, look.BunkerDark, {0.0f, height * 0.5f, depth - 5.2f}, {12.0f, height, 0.4f});
  for (float x : {-6.0f, -2.0f, 2.0f, 6.0f}) {
    // The roof is one longer than the walls and its front is at -5.5; the plates, centred at -5.6
    // and 0.1 thick, hang just in front of it.
    AddPart(model, "Hazard", a.Cube, look.Hazard, {x, height + 0.6f, -5.6f}, {1.6f, 1.25f, 0.1f});
  }
  std::vector<engine::Ref<SceneObject>> entrances;
  engine::AnimationClip open("BunkerOpen", 1.0f);
  engine::AnimationClip close("BunkerClose", 1.2f);
  for (float x : Data().Stage.Bunker.Entrances) {
    // The letter goes into the names of the door, the floor and the marker and into the animation
    // path, so the names stay distinct with one entrance on each side of the centre.
    const std::string side = x < 0.0f ? "L" : "R";
    AddPart(model, "Inside" + side, a.Cube, look.BunkerDark, {x, 0.02f, depth * 0.5f - 5.0f}, {4.2f, 0.04f, depth});
    SceneObject& door =
        AddPart(model, "Door" + side, a.Cube, look.Door, {x, height * 0.5f, kDoorsZ}, {4.0f, height, kDoorThickness});
    (void)door;
    const std::string path = "Model/Door" + side;
    // The door rises from its standing height of 2.75 to 5.5 * 1.45 = 7.975, which lifts its lower
    // edge to 5.225, almost the full height of the opening.
    open.SetCurve(path, engine::AnimationClip::Property::PositionY,
                  engine::Curve::EaseInOut(0.0f, height * 0.5f, 1.0f, height * 1.45f));
    // Runs between the same two heights in reverse, so closing begins where opening ended. The
    // door hangs for 0.2 seconds first and lands at 1.2, the length of the clip.
    close.SetCurve(path, engine::AnimationClip::Property::PositionY,
                   engine::Curve::EaseInOut(0.2f, height * 1.45f, 1.2f, height * 0.5f));
    SceneObject& entrance = scene.CreateObject("Entrance" + side, &root.transform());
    // The marker lies on the root's own line at z = 0, past the doorway, and not at the door
    // itself.
    entrance.transform().SetLocalPosition({x, 0.0f, 0.0f});
    entrances.emplace_back(entrance);
  }
  auto& player = root.AddComponent<engine::AnimationPlayer>([&](engine::AnimationPlayer& p) {
    // No default clip is set and nothing plays by itself: the doors stay shut until a clip is
    // played by name through the player that the WinZone receives.
    p.PlayOnEnable = false;
    p.AddClip(open);
    p.AddClip(close);
  });
  // The car is in when its front reaches the trigger: by then its tail (4.8 long) is through the
  // doorway, so from the entry on no biker reaches it without meeting the doors first.
  root.AddComponent<engine::BoxCollider>([&](engine::BoxCollider& b) {
    b.IsTrigger = true;
    b.Size = {15.0f, 4.0f, 3.0f};
    // Places the trigger's near face one car length behind the doors' near face: -5.25 + 4.8 =
    // -0.45. The last 1.5 is half the trigger's depth of 3, which brings the centre to 1.05. If
    // the depth changes, that half must change too.
    b.Center = {0.0f, 2.0f, kDoorsZ - kDoorThickness * 0.5f + 4.8f + 1.5f};
  });
  // Added last, since it refers to the follower, the animation player and the entrances made
  // above.
  return root.AddComponent<game::WinZone>([&](game::WinZone& z) {
    z.PathFollower = follower;
    z._bunkerAnimation = player;
    z._enemiesController = enemies;
    z._gunshipController = gun;
    z._copter = copter;
    const StageData::BunkerData& bunker = Data().Stage.Bunker;
    z._levelTime = bunker.LevelTime;
    z._finishEnemiesSpawningTime = bunker.FinishSpawningTime;
    z._enemiesFinishSpeed = bunker.FinishEnemySpeed;
    z._targetPathsEnters = entrances;
    z._doorsOffset = kDoorsZ - kDoorThickness * 0.5f;
  });
}

}  // namespace

game::ObstacleSpawner& MakeObstacleSpawner(engine::Scene& scene, game::PathFollower& player, game::WinZone* finish) {
  return scene.CreateObject("ObstacleSpawner").AddComponent<game::ObstacleSpawner>([&](game::ObstacleSpawner& s) {
    const RowsData& rows = Data().Rows;
    s.NumOfPooledObjects = rows.RowsPooledPerKind;
    s.PlayerPathFollower = player;
    s.ObstacleTemplates = RowTemplates();
    // The interval from the data serves a caller that uses this spawner alone; MakeTrack replaces
    // it with the difficulty's range.
    s.TimeBetweenObstacleSpawns = rows.RowInterval;
    s.ProbabilityCurve = engine::Curve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    s.AheadOfPlayer = rows.RowsAhead;
    s._winZone = finish;
  });
}

// The order counts: the bunker exists before the spawner that refers to it, and the weights are
// sized only once the spawner has its templates. The returned pointers refer to components of
// objects in `scene` and do not own them.
Track MakeTrack(engine::Scene& scene, engine::RoadPath& road, game::PathFollower& player,
                game::EnemiesController& enemies, game::GunshipController& gun, game::Copter* copter,
                const Difficulty& difficulty) {
  Track track;
  track.Bunker = &MakeBunker(scene, road, enemies, gun, copter);
  track.Obstacles = &MakeObstacleSpawner(scene, player, track.Bunker);
  track.Obstacles->TimeBetweenObstacleSpawns = {difficulty.RowIntervalMin, difficulty.RowIntervalMax};
  // The first row kinds as many as the level lays, alike, until a location sets its own mix.
  track.Obstacles->KindWeights.assign(track.Obstacles->ObstacleTemplates.size(), 0.0f);
  // With three kinds and a count of 2 the weights are 1, 1, 0. A count above the number of kinds
  // gives each of them 1.
  for (size_t i = 0; i < track.Obstacles->KindWeights.size(); ++i)
    track.Obstacles->KindWeights[i] = i < static_cast<size_t>(difficulty.RowKindsCount()) ? 1.0f : 0.0f;
  // Pickups come in turn from their pool: a run of coins, then a run of five chests, so one pickup
  // in every so many is a chest.
  std::vector<engine::Template> pickUps;
  // Must be at least 1, since one is taken from this unsigned number below. At exactly 1 the pool
  // holds chests alone.
  const size_t every = static_cast<size_t>(difficulty.ChestEveryCount());
  constexpr size_t kChestsInPool = 5;
  // The pool holds 5 * `every` entries, 5 of them chests. With `every` at 4 that is 15 coins
  // followed by 5 chests, so 5 in 20, or one in four.
  pickUps.assign(kChestsInPool * (every - 1), CoinTemplate());
  pickUps.insert(pickUps.end(), kChestsInPool, ChestTemplate());
  track.PickUps =
      &scene.CreateObject("PickUpsSpawner").AddComponent<game::PickUpsSpawner>([&](game::PickUpsSpawner& s) {
        s._playerPathFollower = player;
        s._pickUpsTemplates = pickUps;
        s._pickUpCount = 1;
        const PickUpsData& data = Data().PickUps;
        s._spawnDelay = data.Interval;
        s._lifeTime = data.Lifetime;
        s._offset = data.Ahead;
      });
  return track;
}

}  // namespace content
