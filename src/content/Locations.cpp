/*
 * Turns the location themes in the game data into scene objects. MakeLocations builds one preset
 * per theme (enemy template, road material, car model, scenery with its Environment) and adds them
 * to a single game::Location in list order. That order is what ties a preset to the index from
 * LocationToPlay and the road from LocationRoad, so the three have to keep reading the same list.
 * The ground and the win zone are looked up by name, so they must already be in the scene when
 * MakeLocations runs.
 */
#include "content/Locations.h"

#include "content/Scenery.h"

#include <memory>
#include <string>
#include <vector>

#include "content/Assets.h"
#include "content/GameData.h"
#include "content/ModelParts.h"
#include "content/Road.h"
#include "content/Templates.h"
#include "core/Environment.h"
#include "core/GameManager.h"
#include "core/Location.h"
#include "enemies/EnemiesController.h"
#include "movement/Car.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"
#include "platform/services/Random.h"
#include "platform/services/StoredSettings.h"

namespace content {

using engine::Color;
using engine::Quaternion;
using engine::SceneObject;
using engine::Transform;
using engine::Vector3;

namespace {

using SharedMaterial = std::shared_ptr<engine::Material>;

SharedMaterial Material(const std::string& name, Color color) {
  return std::make_shared<engine::Material>(color, nullptr, name);
}

using Theme = LocationTheme;

// Multiplies the base by the tint channel by channel into a new texture, because the base is
// shared by the looks and has to stay as it is. A red of 0.5 under a tint red of 0.8 comes out as
// about 0.4, and a white tint keeps the colour. Alpha is set to 1 whatever the base or tint holds.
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
  // Made once out here and captured by value, so the bikers built from this template share one
  // material and it outlives this call.
  const SharedMaterial bike = Material(theme.Name + "Bike", theme.Bike);
  return {"Enemy" + theme.Name, [bike](SceneObject& root) {
            EnemyTemplate().Build(root);
            std::vector<engine::MeshRenderer*> renderers;
            root.GetComponentsInChildren(renderers, true);
            for (engine::MeshRenderer* r : renderers) {
              // The test is for the same material object, not an equal colour. A part that uses a
              // different material keeps it, even if it looks the same.
              if (r->Material == Assets::Get().EnemyBike) r->Material = bike;
            }
          }};
}

// The armoured kit breaks out of the switch to the fields pattern, which also serves a value
// outside the enum. With no default label, a compiler can still warn when a new kit is added
// without a case.
GroundPattern PatternOf(CarKit kit) {
  switch (kit) {
    case CarKit::Desert: return GroundPattern::Sand;
    case CarKit::Snow: return GroundPattern::Snow;
    case CarKit::Armoured: break;
  }
  return GroundPattern::Fields;
}

// Every location's relief follows the road the scene was built with: the one shown before a due
// switch at the start press lies along the next location's road too.
void MakeLocationScenery(SceneObject& root, game::PathFollower& player, const Theme& theme) {
  MakeGround(root, player.Path.Get(), PatternOf(theme.Kit), theme.Ground);
  MakeScenery(root, player, SceneryLook{theme.Trunk, theme.Crown, theme.Rock, theme.Cacti});
}

}  // namespace

size_t LocationToPlay() {
  // Signed, so that the comparisons below work for a stored index that is negative.
  const auto count = static_cast<int32_t>(Data().Locations.Locations.size());
  // Leaves before the modulo below, which would divide by zero. LocationRoad answers index 0 of an
  // empty list with an empty road.
  if (count == 0) return 0;
  // The stored index as the switcher reads it (one out of the list wraps round), moved on when
  // the last stage of a location was won and the next start press moves to the next.
  int32_t index = engine::StoredSettings::GetInt("LocationIndex", 0);
  // With three locations a stored 3 or 7 becomes 0 and a stored -1 becomes 2. If the switch is
  // due, 2 then moves on to (2 + 1) % 3 = 0. The correction has to come first, so that the step
  // starts from an index inside the list.
  if (index >= count) index = 0;
  if (index < 0) index = count - 1;
  if (game::GameManager::IsNextLocation()) index = (index + 1) % count;
  return static_cast<size_t>(index);
}

const std::vector<RoadPiece>& LocationRoad(size_t index) {
  const std::vector<LocationTheme>& locations = Data().Locations.Locations;
  // Static because the function returns a reference, which must stay valid after the call.
  static const std::vector<RoadPiece> none;
  return locations.empty() ? none : locations[index % locations.size()].Road;
}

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
  // Without a car both this and the lane stay null, and the loop below then leaves PlayerModel
  // unset.
  SceneObject* templateModel = car ? car->ModelParent.Get() : nullptr;
  // The template's model (the first location's) rides on the car's lane; the others join it.
  Transform* laneTransform = templateModel ? templateModel->transform().Parent() : nullptr;
  // The new models go under the parent of the template model. If there is no template model, or it
  // has no parent, they go under the car itself.
  SceneObject* lane = laneTransform ? &laneTransform->sceneObject() : car ? &car->sceneObject() : nullptr;
  const std::shared_ptr<const engine::Texture> asphalt = AsphaltTexture();

  SceneObject& root = scene.CreateObject("Locations");
  auto& location = root.AddComponent<game::Location>([&](game::Location& l) {
    if (enemies) l._enemiesController = *enemies;
    l._road = roadBuilder;
    l._winZone = scene.Find("WinZone");
  });
  int index = 0;
  for (const Theme& theme : Data().Locations.Locations) {
    game::LocationPreset preset;
    preset.EnemyTemplate = ThemedEnemy(theme);
    preset.RoadMaterial = std::make_shared<engine::Material>(Color::White, asphalt, theme.Name + "Road");
    // The first theme reuses the model already on the car, and the later ones get Model1, Model2
    // and so on. If the car has no template model, the first theme gets a built one too, named
    // Model0.
    if (index == 0 && templateModel) {
      preset.PlayerModel = *templateModel;
    } else if (lane) {
      preset.PlayerModel =
          MakeCarModel(*lane, "Model" + std::to_string(index), Material(theme.Name + "CarBody", theme.CarBody),
                       Material(theme.Name + "CarCabin", theme.CarCabin), theme.Kit);
    }
    SceneObject& scenery = scene.CreateObject(theme.Name, &root.transform());
    MakeLocationScenery(scenery, player, theme);
    // The preset and the Environment hold the same material object, so a change made through one
    // is seen through the other.
    const SharedMaterial roadMaterial = preset.RoadMaterial;
    preset.Environment = scenery.AddComponent<game::Environment>([&](game::Environment& e) {
      e._roadMaterial = roadMaterial;
      for (const LocationLook& look : theme.Looks)
        e._presets.push_back({look.Fog, TintedAsphalt(*asphalt, look.AsphaltTint)});
    });
    // The preset is copied into the list, so its fields have to be filled in before this line.
    location._locations.push_back(preset);
    ++index;
  }
  return location;
}

}  // namespace content
