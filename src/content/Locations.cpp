#include "content/Locations.h"

#include "content/Scenery.h"

#include <memory>
#include <string>
#include <vector>

#include "content/Assets.h"
#include "content/ModelParts.h"
#include "content/Road.h"
#include "content/Templates.h"
#include "core/Environment.h"
#include "core/Location.h"
#include "enemies/EnemiesController.h"
#include "movement/Car.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"
#include "platform/services/Random.h"

namespace content {

using engine::Color;
using engine::Quaternion;
using engine::SceneObject;
using engine::Transform;
using engine::Vector3;

namespace {

using MaterialPtr = std::shared_ptr<engine::Material>;

MaterialPtr Material(const std::string& name, Color color) {
  return std::make_shared<engine::Material>(color, nullptr, name);
}

struct Look {
  Color fog;
  Color asphaltTint;
};

// Everything that makes one location differ from the others.
struct Theme {
  std::string name;
  Color carBody, carCabin;
  CarKit carKit;
  Color bike;
  Color ground;
  Color trunk, crown, rock;
  bool cacti;  // tall single-part plants instead of trees
  Look looks[3];
};

const Theme kThemes[] = {
    {"Fields",
     Color(0.22f, 0.36f, 0.24f, 1),
     Color(0.16f, 0.26f, 0.18f, 1),
     CarKit::Armoured,
     Color(0.72f, 0.14f, 0.10f, 1),
     Color(0.55f, 0.62f, 0.32f, 1),
     Color(0.40f, 0.28f, 0.18f, 1),
     Color(0.25f, 0.45f, 0.20f, 1),
     Color(0.52f, 0.50f, 0.47f, 1),
     false,
     {{Color(0.62f, 0.74f, 0.86f, 1), Color(1.0f, 1.0f, 1.0f, 1)},      // clear morning
      {Color(0.86f, 0.68f, 0.52f, 1), Color(1.05f, 0.95f, 0.88f, 1)},   // harvest dusk
      {Color(0.58f, 0.62f, 0.66f, 1), Color(0.9f, 0.92f, 0.95f, 1)}}},  // rain grey
    {"Desert",
     Color(0.66f, 0.54f, 0.34f, 1),
     Color(0.50f, 0.40f, 0.26f, 1),
     CarKit::Desert,
     Color(0.45f, 0.20f, 0.62f, 1),
     Color(0.82f, 0.70f, 0.48f, 1),
     Color(0.24f, 0.46f, 0.24f, 1),
     Color(0.30f, 0.52f, 0.26f, 1),
     Color(0.72f, 0.52f, 0.36f, 1),
     true,
     {{Color(0.90f, 0.80f, 0.60f, 1), Color(1.15f, 1.05f, 0.88f, 1)},  // noon haze
      {Color(0.92f, 0.60f, 0.42f, 1), Color(1.2f, 0.95f, 0.8f, 1)},    // red sunset
      {Color(0.78f, 0.72f, 0.60f, 1), Color(1.05f, 1.0f, 0.9f, 1)}}},  // dust storm
    {"Snow",
     Color(0.82f, 0.84f, 0.88f, 1),
     Color(0.40f, 0.44f, 0.52f, 1),
     CarKit::Snow,
     Color(0.12f, 0.30f, 0.70f, 1),
     Color(0.90f, 0.92f, 0.96f, 1),
     Color(0.32f, 0.24f, 0.20f, 1),
     Color(0.92f, 0.95f, 0.98f, 1),
     Color(0.56f, 0.60f, 0.68f, 1),
     false,
     {{Color(0.82f, 0.88f, 0.94f, 1), Color(0.92f, 0.96f, 1.08f, 1)},   // bright frost
      {Color(0.50f, 0.58f, 0.72f, 1), Color(0.8f, 0.86f, 1.0f, 1)},     // blue evening
      {Color(0.92f, 0.93f, 0.95f, 1), Color(1.05f, 1.05f, 1.1f, 1)}}},  // whiteout
};

std::shared_ptr<const engine::Texture> TintedAsphalt(const engine::Texture& base, Color tint) {
  engine::Texture t(base.Width(), base.Height());
  for (int y = 0; y < base.Height(); ++y) {
    for (int x = 0; x < base.Width(); ++x) {
      const Color c = base.GetPixel(x, y);
      t.SetPixel(x, y, Color(c.r * tint.r, c.g * tint.g, c.b * tint.b, 1.0f));
    }
  }
  return std::make_shared<const engine::Texture>(std::move(t));
}

// The stage's enemy biker with the theme's bike colour.
engine::Template ThemedEnemy(const Theme& theme) {
  const MaterialPtr bike = Material(theme.name + "Bike", theme.bike);
  return {"Enemy" + theme.name, [bike](SceneObject& root) {
            EnemyTemplate().Build(root);
            std::vector<engine::MeshRenderer*> renderers;
            root.GetComponentsInChildren(renderers, true);
            for (engine::MeshRenderer* r : renderers) {
              if (r->Material == Assets::Get().EnemyBike) r->Material = bike;
            }
          }};
}

void MakeLocationScenery(SceneObject& root, game::PathFollower& player, const Theme& theme) {
  const Assets& a = Assets::Get();
  engine::Scene& scene = root.scene();
  const MaterialPtr ground = Material(theme.name + "Ground", theme.ground);
  const MaterialPtr trunk = Material(theme.name + "Trunk", theme.trunk);
  const MaterialPtr crown = Material(theme.name + "Crown", theme.crown);
  const MaterialPtr rock = Material(theme.name + "Rock", theme.rock);
  SceneObject& plane = scene.CreateObject("Ground", &root.transform());
  plane.transform().SetPosition({0, -0.05f, 0});
  plane.transform().SetLocalScale({3000, 1, 3000});
  AddModel(plane, a.Ground, ground);

  MakeScenery(root, player, SceneryLook{theme.trunk, theme.crown, theme.rock, theme.cacti});
}

}  // namespace

game::Location& MakeLocations(engine::Scene& scene, engine::RoadMeshBuilder& roadBuilder, game::PathFollower& player,
                              game::Car& car, game::EnemiesController& enemies) {
  return MakeLocations(scene, roadBuilder, player, &car, &enemies);
}

game::Location& MakeLocations(engine::Scene& scene, engine::RoadMeshBuilder& roadBuilder, game::PathFollower& player,
                              game::Car* car, game::EnemiesController* enemies) {
  // Each location draws its own ground; the shared one keeps only its collider.
  if (SceneObject* ground = scene.Find("Ground")) {
    if (auto* r = ground->GetComponent<engine::MeshRenderer>()) r->SetEnabled(false);
  }
  SceneObject* templateModel = car ? car->ModelParent.Get() : nullptr;
  // The template's model (the first location's) rides on the car's lane; the others join it.
  Transform* laneTransform = templateModel ? templateModel->transform().Parent() : nullptr;
  SceneObject* lane = laneTransform ? &laneTransform->sceneObject() : car ? &car->sceneObject() : nullptr;
  const std::shared_ptr<const engine::Texture> asphalt = AsphaltTexture();

  SceneObject& root = scene.CreateObject("Locations");
  auto& location = root.AddComponent<game::Location>([&](game::Location& l) {
    if (enemies) l._enemiesController = *enemies;
    l._road = roadBuilder;
    l._winZone = scene.Find("WinZone");
  });
  int index = 0;
  for (const Theme& theme : kThemes) {
    game::LocationPreset preset;
    preset.EnemyTemplate = ThemedEnemy(theme);
    preset.RoadMaterial = std::make_shared<engine::Material>(Color::White, asphalt, theme.name + "Road");
    if (index == 0 && templateModel) {
      preset.PlayerModel = *templateModel;
    } else if (lane) {
      preset.PlayerModel =
          MakeCarModel(*lane, "Model" + std::to_string(index), Material(theme.name + "CarBody", theme.carBody),
                       Material(theme.name + "CarCabin", theme.carCabin), theme.carKit);
    }
    SceneObject& scenery = scene.CreateObject(theme.name, &root.transform());
    MakeLocationScenery(scenery, player, theme);
    const MaterialPtr roadMaterial = preset.RoadMaterial;
    preset.Environment = scenery.AddComponent<game::Environment>([&](game::Environment& e) {
      e._roadMaterial = roadMaterial;
      for (const Look& look : theme.looks) e._presets.push_back({look.fog, TintedAsphalt(*asphalt, look.asphaltTint)});
    });
    location._locations.push_back(preset);
    ++index;
  }
  return location;
}

}  // namespace content
