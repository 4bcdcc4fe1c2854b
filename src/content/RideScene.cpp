/*
 * Assembles the ride, the stage in which the bike is steered along the road without the gunship.
 * BuildRide creates the parts in order of need: light and road, the HUD panels, the rider that
 * refers to them, then the obstacles and locations that follow the rider, and last the shared flow
 * panels, reworded for a ride. RideProgress comes at the end because it ties rider, speed lines,
 * obstacles and labels together. The helpers hand back references to what they made, some through
 * reference parameters, and the scene owns the objects.
 */
#include "content/RideScene.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "content/Assets.h"
#include "content/Sounds.h"
#include "content/Bursts.h"
#include "content/ControlsHint.h"
#include "content/GameData.h"
#include "content/Locations.h"
#include "content/ModelParts.h"
#include "content/RideProgress.h"
#include "content/SideFollow.h"
#include "content/Sky.h"
#include "content/Road.h"
#include "content/StageScene.h"
#include "content/Templates.h"
#include "content/TrackContent.h"
#include "core/LocalAudio.h"
#include "hud/BulletDisplay.h"
#include "hud/CoinCounter.h"
#include "hud/HpBar.h"
#include "hud/PanelAnimator.h"
#include "hud/PopUpLabel.h"
#include "movement/PathFollower.h"
#include "movement/PlayerController.h"
#include "movement/PlayerMovement.h"
#include "platform/path/RoadMeshBuilder.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextLabel.h"
#include "track/ObstacleSpawner.h"

namespace content {

using engine::Color;
using engine::Quaternion;
using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;

namespace {

const Color kRiderBike(0.95f, 0.62f, 0.12f, 1.0f);
const Color kHealth(0.4f, 0.85f, 0.35f, 1.0f);
const Color kHealthLow(0.95f, 0.3f, 0.2f, 1.0f);
const Color kRound(1.0f, 0.8f, 0.3f, 1.0f);
// The ring around the rider while no biker is in its range: a pale, calm white.
const engine::Gradient kNoEnemiesColor(Color(0.9f, 0.95f, 1.0f, 0.5f), Color(0.9f, 0.95f, 1.0f, 0.0f));

engine::RectTransform& AddRideRect(SceneObject& o, Vector2 anchorMin, Vector2 anchorMax, Vector2 position,
                                   Vector2 size) {
  // Position and size are set inside the initialiser, so each rectangle is complete in one call.
  // Equal anchors give a fixed size; anchors apart stretch with the parent, and `size` is then
  // added to the stretched size.
  return o.AddComponent<engine::RectTransform>([&](engine::RectTransform& r) {
    r.AnchorMin = anchorMin;
    r.AnchorMax = anchorMax;
    r.AnchoredPosition = position;
    r.SizeDelta = size;
  });
}

// Words of the shared panels that speak of the gun and the car.
void SetText(SceneObject& canvas, const char* path, const std::string& text) {
  // A path that isn't found, or has no label, is passed over silently, so a renamed panel object
  // shows up only as the old wording.
  if (engine::Transform* t = canvas.transform().Find(path)) {
    if (auto* label = t->sceneObject().GetComponent<engine::TextLabel>()) label->Text = text;
  }
}

// The health bar across the top of the screen, on a canvas of its own that its panel switches;
// it slides up out of sight when the rider goes down.
game::PanelAnimator& MakeHealthHud(engine::Scene& scene, game::HpBar*& bar) {
  SceneObject& root = scene.CreateObject("HealthHud");
  auto& canvas = root.AddComponent<engine::Canvas>([](engine::Canvas& c) { c.SortOrder = -1; });
  SceneObject& panel = scene.CreateObject("Panel", &root.transform());
  // The same place as OutPos below: 120 above the top edge with a height of 44, so the bar starts
  // out of sight and the animator brings it in.
  auto& panelRect = AddRideRect(panel, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, 120.0f}, {360.0f, 44.0f});
  panel.AddComponent<engine::Image>([](engine::Image& i) { i.Color = Color(0.04f, 0.06f, 0.09f, 0.7f); });
  SceneObject& fill = scene.CreateObject("Fill", &panel.transform());
  // Stretched to the panel's height less 8, which leaves a margin of 4 above and below. The width
  // starts at 0.
  auto& fillRect = AddRideRect(fill, {0, 0}, {0, 1}, {4, 0}, {0, -8});
  // Pivot on the left edge, so whatever width the fill is given extends to the right from the
  // margin.
  fillRect.Pivot = {0, 0.5f};
  auto& fillImage = fill.AddComponent<engine::Image>([](engine::Image& i) { i.Color = kHealth; });
  auto& slider = panel.AddComponent<engine::Slider>([&](engine::Slider& s) {
    s.FillRect = fillRect;
    s.FillImage = fillImage;
  });
  SceneObject& number = scene.CreateObject("Number", &panel.transform());
  AddRideRect(number, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  auto& numberLabel = number.AddComponent<engine::TextLabel>([](engine::TextLabel& t) {
    t.FontSize = 26;
    t.Color = Color(0.96f, 0.95f, 0.9f, 1.0f);
  });
  SceneObject& pop = scene.CreateObject("PopUp", &panel.transform());
  // Anchored to the right edge and centred 50 beyond it, so the pop-up stands beside the bar and
  // doesn't cover the number.
  AddRideRect(pop, {1, 0.5f}, {1, 0.5f}, {50, 0}, {80, 40});
  auto& popLabel = pop.AddComponent<engine::TextLabel>([](engine::TextLabel& t) { t.FontSize = 28; });
  auto& popUp = pop.AddComponent<game::PopUpLabel>([&](game::PopUpLabel& p) {
    p.PopLabel = popLabel;
    p.PopLabelHeight = 24.0f;
  });
  // MakeRider needs both the bar and its animator: the bar leaves through `bar`, the animator as
  // the result.
  bar = &panel.AddComponent<game::HpBar>([&](game::HpBar& b) {
    b.Canvas = canvas;
    b.ChangeColor = true;
    b.FillImage = fillImage;
    // Runs from the low colour to the full one, so the order of the two arguments matters.
    b.FillColor = engine::Gradient(kHealthLow, kHealth);
    b.Slider = slider;
    b.NumberLabel = numberLabel;
    b.ChangeDur = 0.4f;
    b.EaseCurve = engine::Curve::EaseInOut(0, 0, 1, 1);
    b.DamagePopUp = popUp;
  });
  return root.AddComponent<game::PanelAnimator>([&](game::PanelAnimator& a) {
    a.ParentCanvas = canvas;
    a.PanelTrans = panelRect;
    a.MoveOnStart = true;
    // At 50 below the top edge the bar covers 28 to 72, clear of the distance panel, which begins
    // at 85.
    a.InPos = {0.0f, -50.0f};
    a.OutPos = {0.0f, 120.0f};
    a.Duration = 0.4f;
    a.EaseCurve = engine::Curve::EaseInOut(0, 0, 1, 1);
  });
}

// A panel on a canvas of its own, hidden until the rider shows it: the ammo row at the bottom
// left, the coin count at the top right.
struct RidePanel {
  // The animator sits on the canvas object and the contents go into the panel below it, so callers
  // need both.
  game::PanelAnimator* Animator = nullptr;
  SceneObject* Panel = nullptr;
};
RidePanel MakeRidePanel(engine::Scene& scene, const std::string& name, Vector2 anchor, Vector2 at, Vector2 size) {
  SceneObject& root = scene.CreateObject(name);
  auto& canvas = root.AddComponent<engine::Canvas>([](engine::Canvas& c) { c.SortOrder = -1; });
  // The canvas is switched off and not the object, so the components on it and under it stay
  // active while nothing is drawn.
  canvas.SetEnabled(false);
  SceneObject& panel = scene.CreateObject("Panel", &root.transform());
  auto& rect = AddRideRect(panel, anchor, anchor, at, size);
  panel.AddComponent<engine::Image>([](engine::Image& i) { i.Color = Color(0.04f, 0.06f, 0.09f, 0.7f); });
  auto& animator = root.AddComponent<game::PanelAnimator>([&](game::PanelAnimator& a) {
    a.ParentCanvas = canvas;
    a.PanelTrans = rect;
    // Both places are the same, so these panels don't slide: they appear and vanish where they
    // stand.
    a.InPos = a.OutPos = at;
    a.Duration = 0.4f;
    a.EaseCurve = engine::Curve::EaseInOut(0, 0, 1, 1);
  });
  return {&animator, &panel};
}

// The rider's rounds: a full row, as the rider's gun is not fired in the ride.
game::PanelAnimator& MakeAmmoHud(engine::Scene& scene) {
  constexpr int kRounds = 12;
  // 12 rounds of 14 plus 10 make 178. The first mark, 9 wide around 12, begins at 7.5 and the
  // last, around 166, ends at 170.5, which leaves 7.5 at each end. A change of kRounds keeps this
  // fit.
  RidePanel p = MakeRidePanel(scene, "AmmoHud", {0, 0}, {110, 40}, {kRounds * 14.0f + 10.0f, 40});
  std::vector<engine::Ref<engine::Image>> rounds;
  for (int i = 0; i < kRounds; ++i) {
    SceneObject& round = scene.CreateObject("Round" + std::to_string(i), &p.Panel->transform());
    AddRideRect(round, {0, 0.5f}, {0, 0.5f}, {12.0f + 14.0f * static_cast<float>(i), 0}, {9, 28});
    // Gathered from left to right, the order in which BulletDisplay gets them.
    rounds.emplace_back(round.AddComponent<engine::Image>([](engine::Image& im) { im.Color = kRound; }));
  }
  p.Panel->AddComponent<game::BulletDisplay>([&](game::BulletDisplay& d) {
    d.BulletImgs = rounds;
    d.ActiveColor = kRound;
    d.InactiveColor = Color(0.2f, 0.2f, 0.22f, 0.55f);
  });
  return *p.Animator;
}

game::PanelAnimator& MakeCoinHud(engine::Scene& scene) {
  // Measured from the top right corner, hence the negative offsets: the panel ends 11 short of the
  // right edge.
  RidePanel p = MakeRidePanel(scene, "CoinHud", {1, 1}, {-86, -44}, {150, 44});
  SceneObject& count = scene.CreateObject("Count", &p.Panel->transform());
  AddRideRect(count, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  auto& label = count.AddComponent<engine::TextLabel>([](engine::TextLabel& t) {
    t.FontSize = 28;
    t.Color = Color(1.0f, 0.84f, 0.2f, 1.0f);
  });
  p.Panel->AddComponent<game::CoinCounter>([&](game::CoinCounter& c) { c.CountLabel = label; });
  return *p.Animator;
}

// A label centred in `parent` at `position`.
engine::TextLabel& AddLabel(SceneObject& parent, const std::string& name, Vector2 anchor, Vector2 position,
                            Vector2 size, int fontSize, Color color) {
  // Both anchors are the same point, so the label keeps `size` whatever the size of its parent.
  SceneObject& o = parent.scene().CreateObject(name, &parent.transform());
  AddRideRect(o, anchor, anchor, position, size);
  return o.AddComponent<engine::TextLabel>([&](engine::TextLabel& t) {
    t.FontSize = fontSize;
    t.Color = color;
  });
}

// The distance ridden and the best ride, at the top left below the health bar, on a canvas of its own.
struct DistanceHud {
  engine::TextLabel* Distance = nullptr;
  engine::TextLabel* Best = nullptr;
};
DistanceHud MakeDistanceHud(engine::Scene& scene) {
  SceneObject& root = scene.CreateObject("DistanceHud");
  root.AddComponent<engine::Canvas>([](engine::Canvas& c) { c.SortOrder = -1; });
  SceneObject& panel = scene.CreateObject("Panel", &root.transform());
  // Centred 125 below the top with a height of 80, so it covers 85 to 165 and leaves the health
  // bar's strip free.
  AddRideRect(panel, {0, 1}, {0, 1}, {110, -125}, {200, 80});
  panel.AddComponent<engine::Image>([](engine::Image& i) { i.Color = Color(0.04f, 0.06f, 0.09f, 0.7f); });
  const UiData::PanelsData& style = Data().Ui.Panels;
  DistanceHud hud;
  hud.Distance = &AddLabel(panel, "Distance", {0.5f, 0.5f}, {0, 12}, {200, 44}, 34, style.Text);
  hud.Best = &AddLabel(panel, "Best", {0.5f, 0.5f}, {0, -22}, {200, 28}, 20, style.Faint);
  return hud;
}

// The bike and its rider, facing down the road: the bikers' bike in the rider's colour.
SceneObject& MakeBikeModel(SceneObject& lane) {
  const auto body = std::make_shared<engine::Material>(kRiderBike, nullptr, "RiderBike");
  // A child of the lane, so the model shares its sideways movement with the collider and the
  // effects there.
  SceneObject& model = lane.scene().CreateObject("Bike", &lane.transform());
  MakeBikeAndRider(model, body);
  return model;
}

struct RiderPanels {
  // Gathered in one struct so that MakeRider can wire all three into the controller; it
  // dereferences each, so none may be null.
  game::PanelAnimator* Health = nullptr;
  game::PanelAnimator* Ammo = nullptr;
  game::PanelAnimator* Coins = nullptr;
};

game::PlayerController& MakeRider(engine::Scene& scene, engine::RoadPath& road, game::HpBar& bar,
                                  const RiderPanels& panels, game::PlayerMovement*& mover,
                                  game::PathFollower*& speedLinesFollower) {
  // Two levels split the movement: the root travels along the road, and the lane under it moves
  // from side to side. What must stay with the bike goes under the lane; the camera hangs on the
  // root and gets its sideways share from SideFollow.
  SceneObject& root = scene.CreateObject("Rider");
  auto& follower = root.AddComponent<game::PathFollower>([&](game::PathFollower& f) {
    f.Path = road;
    f.IsPlayer = true;
    // Only the starting value: RideProgress overwrites it as the distance grows.
    f.MovementSpeed = Data().Ride.RideSpeed;
  });
  SceneObject& camera = AddMainCamera(root, Data().Ride.CameraPosition, Data().Ride.CameraEuler).sceneObject();

  SceneObject& lane = scene.CreateObject("Lane", &root.transform());
  mover = &lane.AddComponent<game::PlayerMovement>([](game::PlayerMovement& m) {
    m.Speed = Data().Ride.DragSpeed;
    m.MapWidth = Data().Ride.MapWidth;
    m.LagSpeed = Data().Ride.LagSpeed;
  });
  // The start press enables it; before that a finger on the panels moves nothing.
  mover->SetEnabled(false);
  // After the mover on the same object, so the camera takes this frame's place of the rider.
  lane.AddComponent<SideFollow>([&](SideFollow& f) {
    f.Follower = camera;
    f.Share = Data().Ride.CameraFollow;
  });
  SceneObject& model = MakeBikeModel(lane);
  SceneObject& hitBox = scene.CreateObject("BikeCollider", &lane.transform());
  // BuildRide switches off collisions between this layer and the ground's, so the road under the
  // bike never counts as a hit.
  hitBox.Layer = kRiderLayer;
  // Kinematic, so the bike goes where path and lane put it and physics forces don't push it about.
  auto& rb = hitBox.AddComponent<engine::Rigidbody>([](engine::Rigidbody& r) { r.IsKinematic = true; });
  auto& collider = hitBox.AddComponent<engine::BoxCollider>([](engine::BoxCollider& b) {
    b.IsTrigger = true;
    b.Size = {0.7f, 1.6f, 1.7f};
    // Half the height, so the box stands on the lane's origin and reaches from 0 to 1.6.
    b.Center = {0, 0.8f, 0};
  });
  auto& dust = AddGlow(lane, "Dust", Color(0.85f, 0.82f, 0.75f, 0.5f), 24.0f, 0.35f);
  // Just above the road at the back of the bike.
  dust.transform().SetLocalPosition({0, 0.15f, -0.8f});
  dust.transform().SetLocalEulerAngles({-150.0f, 0.0f, 0.0f});

  // Not a child of the rider: it has its own follower on the same road, and RideProgress gives
  // both the same speed. At different speeds the streaks would drift away from the bike.
  SceneObject& speedLines = scene.CreateObject("SpeedLines");
  auto& speedFollower = speedLines.AddComponent<game::PathFollower>([&](game::PathFollower& f) {
    f.Path = road;
    f.MovementSpeed = Data().Ride.RideSpeed;
  });
  speedLinesFollower = &speedFollower;
  auto& lines = AddGlow(speedLines, "Streaks", Color(1.0f, 1.0f, 1.0f, 0.35f), 30.0f, 0.25f);
  lines.transform().SetLocalPosition({0, 2.0f, 0});
  lines.transform().SetLocalEulerAngles({180.0f, 0.0f, 0.0f});

  // The rider's range, a faint ring of specks on the road around the bike.
  auto& range = AddGlow(lane, "Range", Color(1, 1, 1, 1), 30.0f, 0.18f);
  range.transform().SetLocalPosition({0, 0.1f, 0});
  range.EmitShape = engine::ParticleEffect::Shape::Sphere;
  range.Radius = 2.5f;
  // No speed at birth, so the specks hang around the bike where they appear and don't fly
  // outwards.
  range.StartSpeed = {0.0f, 0.0f};
  // The controller gets the same gradient below as its NoEnemiesColor, so the ring starts in the
  // colour for an empty range.
  range.ColorOverLifetime = kNoEnemiesColor;
  // A burst of gold for a won ride.
  auto& winPs = AddEffect(lane, "WinBurst", Color(1.0f, 0.84f, 0.2f, 1.0f), 60, 8.0f, 0.4f, 1.2f);
  winPs.transform().SetLocalPosition({0, 2.0f, 0});

  auto& audio = root.AddComponent<game::LocalAudio>([&](game::LocalAudio& l) {
    l.SourcesNum = 2;
    l.PitchRange = {0.85f, 1.0f};
    l.Clips = {{"explosion", {Sounds::Get().Explosion}}};
  });
  // Made last because it refers to nearly everything above; it sits on the root, next to the
  // follower it uses.
  return root.AddComponent<game::PlayerController>([&](game::PlayerController& p) {
    p.MaxHp = Data().Ride.MaxHp;
    p.PathFol = follower;
    p.BikeModelParent = model;
    p.LocalTrans = lane;
    p.BikeCollider = collider;
    p.WithUi = true;
    p.HpBar = bar;
    // The list holds the dust alone; the speed lines are reached through their follower.
    p.PersistentPs = {dust};
    p.LocalAudio = audio;
    p.Rb = rb;
    p.SpeedPsFollower = speedFollower;
    p.SpeedPsAhead = Data().Ride.SpeedPsAhead;
    p.WinPs = winPs;
    p.HpBarAnimator = *panels.Health;
    p.BulletBarAnim = *panels.Ammo;
    p.CoinCountAnim = *panels.Coins;
    p.RangePs = range;
    p.NoEnemiesColor = kNoEnemiesColor;
    p.DamagePerCollision = Data().Ride.DamagePerCollision;
    p.CameraTrans = camera;
    p.EaseCurve = engine::Curve::EaseInOut(0, 0, 1, 1);
    p.ShakeStrength = Data().Ride.ShakeStrength;
  });
}

}  // namespace

Ride BuildRide(engine::Scene& scene) {
  engine::Layers::Define(kGroundLayer, "Ground");
  engine::Layers::Define(kRiderLayer, "Rider");
  // Set before anything is built, so the rule already holds when the bike's trigger box first
  // meets the road.
  engine::PhysicsWorld::Of(scene).IgnoreLayerCollision(kGroundLayer, kRiderLayer);
  Ride ride;
  // MakeFlow has to be called inside the scene's builder, so all construction happens in this one
  // call.
  scene.Build([&] {
    engine::Light& sun = MakeDaylight(scene);

    engine::RoadPath& road = MakeRoad(scene, LocationRoad(LocationToPlay()));
    ride.Road = &road;
    // Filled in by MakeHealthHud, so that call has to come before MakeRider dereferences it.
    game::HpBar* bar = nullptr;
    game::PanelAnimator& healthPanel = MakeHealthHud(scene, bar);
    const RiderPanels panels{&healthPanel, &MakeAmmoHud(scene), &MakeCoinHud(scene)};
    game::PathFollower* speedLines = nullptr;
    ride.Rider = &MakeRider(scene, road, *bar, panels, ride.Mover, speedLines);
    // Needs the rider's camera as well as the sun, so it can't move up next to the light.
    MakeRideSky(scene, *ride.Rider->sceneObject().GetComponentInChildren<engine::Camera>(true), sun);
    const DistanceHud hud = MakeDistanceHud(scene);
    game::PathFollower& player = *ride.Rider->PathFol;

    ride.Obstacles = &MakeObstacleSpawner(scene, player, nullptr);
    // The rows close up as the ride goes on: enough of each kind for the road ahead at their
    // closest, or the oldest would be taken up before the rider got to it.
    const RideData& data = Data().Ride;
    // The shortest gap between rows: start speed times shortest interval, divided by the density
    // cap. Growing speed drops out, because IntervalScaleAt shortens the time by the same factor.
    // At speed 16, interval 2.5 and density 4 the rows are 10 apart. The floor of 1 keeps the
    // division below from asking for a huge pool.
    const float closest =
        std::max(data.RideSpeed * Data().Rows.RowInterval.x / std::max(data.MaxRowDensity, 1.0f), 1.0f);
    // Covers the stretch ahead and adds two: 95 units at a gap of 10 give 10 + 2 = 12. A larger
    // number already set on the spawner stands.
    ride.Obstacles->NumOfPooledObjects =
        std::max(ride.Obstacles->NumOfPooledObjects,
                 static_cast<int32_t>(std::ceil(ride.Obstacles->AheadOfPlayer / closest)) + 2);
    ride.Location = &MakeLocations(scene, *road.GetComponent<engine::RoadMeshBuilder>(), player, nullptr, nullptr);

    SceneObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    // Builds the panels that the lookups by path below depend on, so it has to run first.
    ride.Flow = MakeFlow(scene, canvas, nullptr, *ride.Location);
    ride.StartButton = ride.Flow.StartButton;
    SetText(canvas, "StartPanel/Title", "CONVOY RIDE");
    // The start panel's line says how to steer with the device used last.
    if (engine::Transform* hint = canvas.transform().Find("StartPanel/Hint")) {
      // The hint component is added only where there is a label for it to write to.
      if (auto* label = hint->sceneObject().GetComponent<engine::TextLabel>()) {
        hint->sceneObject().AddComponent<ControlsHint>([&](ControlsHint& h) {
          h.Label = *label;
          h.Ride = true;
        });
      }
    }
    SetText(canvas, "EndPanel/Title", "CRASHED");
    // The wording for a first loss; RideProgress rewrites it whenever it shows an end.
    SetText(canvas, "EndPanel/Hint", "Continue once, or ride again");
    // A ride has no stages: the distance ridden stands where the stage row would.
    for (const char* row : {"StartPanel/StageRow", "EndPanel/StageRow", "WinPanel/StageRow"}) {
      // Hidden and not removed; a panel without such a row is skipped.
      if (engine::Transform* t = canvas.transform().Find(row)) t->sceneObject().SetActive(false);
    }
    engine::Transform* endPanel = canvas.transform().Find("EndPanel");
    const UiData::PanelsData& style = Data().Ui.Panels;
    // Both stay null when there is no end panel. The references in RideProgress then stay empty,
    // and ShowEnd skips them.
    engine::TextLabel* endDistance = nullptr;
    engine::TextLabel* endBest = nullptr;
    if (endPanel) {
      // The two labels stand one above the other, at 165 and 112 over the panel's centre.
      endDistance = &AddLabel(endPanel->sceneObject(), "Distance", {0.5f, 0.5f}, {0, 165}, {460, 70}, 56, style.Text);
      endBest = &AddLabel(endPanel->sceneObject(), "Best", {0.5f, 0.5f}, {0, 112}, {460, 36}, 26, style.Faint);
    }
    engine::Transform* hint = canvas.transform().Find("EndPanel/Hint");
    // On an object of its own, so it keeps running whichever panels are shown or hidden.
    ride.Progress = &scene.CreateObject("RideProgress").AddComponent<RideProgress>([&](RideProgress& p) {
      p.Rider = player;
      if (speedLines) p.SpeedLines = *speedLines;
      p.Obstacles = *ride.Obstacles;
      p.DistanceLabel = *hud.Distance;
      p.BestLabel = *hud.Best;
      if (endDistance) p.EndDistance = *endDistance;
      if (endBest) p.EndBest = *endBest;
      if (hint) p.EndHint = *hint->sceneObject().GetComponent<engine::TextLabel>();
      p.BestColor = style.Faint;
      p.NewBestColor = style.Coin;
      // Starts from the same RideSpeed the two followers were given, so the first Apply at
      // distance 0 changes no speed.
      p.Curve = RideCurveFromData();
    });
  });
  // The ride has no gunship, car, bikers or bunker for these to name, and the rider crashes
  // without a blast.
  for (const char* field :
       {"GameManager._gunshipController", "Location._enemiesController", "Location._winZone",
        "Location._locations[0].PlayerModel", "Location._locations[1].PlayerModel",
        "Location._locations[2].PlayerModel", "ObstacleSpawner._winZone", "PlayerController.ExplosionPs"}) {
    // The names are plain strings that the compiler doesn't check, so a field renamed in its class
    // has to be renamed in this list by hand.
    scene.LeaveUnset(field);
  }
  return ride;
}

// Drops the handles BuildRide returns, for callers that want a function taking just a scene and
// returning nothing.
void RideBuilder(engine::Scene& scene) { BuildRide(scene); }

}  // namespace content
