#include "content/StageScene.h"

#include "content/Assets.h"
#include "content/DebugPanel.h"
#include "content/Loot.h"
#include "content/Road.h"
#include "content/Roadside.h"
#include "content/Scenery.h"
#include "content/Sky.h"
#include "content/Templates.h"
#include "core/GameEvents.h"
#include "enemies/EnemiesController.h"
#include "gunship/GunshipController.h"
#include "movement/Car.h"
#include "platform/physics/Layers.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "track/ObstacleSpawner.h"

namespace content {

using engine::Color;
using engine::SceneObject;

namespace {

// Until the game manager exists, the start button of the slice raises the run's first two states
// itself and hides its panel.
class StartPanel : public engine::Behaviour {
 public:
  engine::Ref<engine::Button> Start;
  void OnCreate() override {
    if (engine::Button* b = Start.Get()) b->OnClick.Add(engine::Handler::Of<&StartPanel::OnStart>(this));
  }
  void OnDestroy() override {
    if (engine::Button* b = Start.Get()) b->OnClick.Remove(engine::Handler::Of<&StartPanel::OnStart>(this));
  }
  void OnStart() {
    sceneObject().SetActive(false);
    game::GameEvents::GameStateChange(game::GameStateAction::GamePreStart);
    game::GameEvents::GameStateChange(game::GameStateAction::GameStart);
  }
};

engine::RectTransform& AddRect(SceneObject& o, engine::Vector2 anchorMin, engine::Vector2 anchorMax,
                               engine::Vector2 position, engine::Vector2 size) {
  return o.AddComponent<engine::RectTransform>([&](engine::RectTransform& r) {
    r.AnchorMin = anchorMin;
    r.AnchorMax = anchorMax;
    r.AnchoredPosition = position;
    r.SizeDelta = size;
  });
}

engine::Button& MakeStartPanel(engine::Scene& scene, SceneObject& canvas) {
  SceneObject& panel = scene.CreateObject("StartPanel", &canvas.transform());
  AddRect(panel, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  panel.AddComponent<engine::Image>([](engine::Image& i) { i.Color = Color(0.05f, 0.08f, 0.12f, 0.35f); });
  SceneObject& title = scene.CreateObject("Title", &panel.transform());
  AddRect(title, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 220}, {480, 80});
  title.AddComponent<engine::TextLabel>([](engine::TextLabel& t) {
    t.Text = "CONVOY";
    t.FontSize = 64;
  });
  SceneObject& hint = scene.CreateObject("Hint", &panel.transform());
  AddRect(hint, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 150}, {500, 60});
  hint.AddComponent<engine::TextLabel>([](engine::TextLabel& t) {
    t.Text = "Drag to aim, hold to fire";
    t.FontSize = 26;
  });
  SceneObject& button = scene.CreateObject("StartButton", &panel.transform());
  AddRect(button, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -60}, {300, 96});
  button.AddComponent<engine::Image>([](engine::Image& i) { i.Color = Color(0.95f, 0.62f, 0.12f, 1.0f); });
  auto& start = button.AddComponent<engine::Button>();
  SceneObject& label = scene.CreateObject("Label", &button.transform());
  AddRect(label, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  label.AddComponent<engine::TextLabel>([](engine::TextLabel& t) {
    t.Text = "START";
    t.FontSize = 40;
    t.Color = Color(0.1f, 0.08f, 0.05f, 1.0f);
  });
  panel.AddComponent<StartPanel>([&](StartPanel& p) { p.Start = start; });
  return start;
}

}  // namespace

Stage BuildStage(engine::Scene& scene) {
  engine::Layers::Define(kGroundLayer, "Ground");
  engine::Layers::Define(kLootLayer, "Loot");
  Stage stage;
  scene.Build([&] {
    engine::RenderSettings::FogEnabled = true;
    engine::RenderSettings::FogColor = Color(0.62f, 0.74f, 0.86f, 1.0f);
    engine::RenderSettings::FogStart = 60.0f;
    engine::RenderSettings::FogEnd = 320.0f;
    engine::RenderSettings::AmbientColor = Color(0.42f, 0.45f, 0.5f, 1.0f);
    SceneObject& sun = scene.CreateObject("Sun");
    sun.transform().SetRotation(engine::Quaternion::Euler(55.0f, -35.0f, 0.0f));
    auto& sunLight = sun.AddComponent<engine::Light>([](engine::Light& l) {
      l.Color = Color(1.0f, 0.96f, 0.88f, 1.0f);
      l.Intensity = 1.0f;
    });

    engine::RoadPath& road = MakeRoad(scene);
    stage.Road = &road;

    scene.CreateObject("ObstacleSpawner").AddComponent<game::ObstacleSpawner>();
    stage.Gun = scene.Instantiate(GunshipTemplate(road)).GetComponent<game::GunshipController>();
    stage.Car = scene.Instantiate(CarTemplate(road)).GetComponent<game::Car>();
    MakeScenery(scene, *stage.Gun->_pathFollower);
    MakeLoot(scene, road);
    MakeRoadside(scene, road);
    MakeSky(scene, *stage.Gun->sceneObject().GetComponentInChildren<engine::Camera>(true), sunLight);
    stage.Enemies = &scene.CreateObject("EnemiesController").AddComponent<game::EnemiesController>([&](game::EnemiesController& ec) {
      ec.EnemyTemplate = EnemyTemplate();
      ec._path = road;
      ec._count = 5;
      ec.StartSpeed = 17.0f;
      ec._startSpawnDistance = {-4.0f, 16.0f};
      ec.RearSpeedSlowDelta = {0.5f, 2.0f};
    });

    SceneObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    stage.StartButton = &MakeStartPanel(scene, canvas);
    MakeCounterLabels(scene, canvas);
    MakeGunFxPanel(scene, *stage.Gun);
  });
  stage.Enemies->CreateEnemies();
  return stage;
}

void StageBuilder(engine::Scene& scene) { BuildStage(scene); }

}  // namespace content
