// The convoy's models: each location's car has its own shape, the wheels of the cars and the bikes
// turn, the ride's rider has the bikers' bike, and the gunship's gun leads to its muzzle flash.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "content/Assets.h"
#include "content/RideScene.h"
#include "content/StageScene.h"
#include "content/Templates.h"
#include "gunship/GunshipController.h"
#include "movement/PlayerController.h"
#include "platform/effects/ParticleEffect.h"
#include "movement/WheelSpinner.h"
#include "platform/render/MeshRenderer.h"
#include "support/TestWorld.h"

namespace {

using engine::SceneObject;
using engine::Vector3;

// The model's outline: the box round every corner of every part's mesh, in the model's space.
struct Outline {
  Vector3 min{1e9f, 1e9f, 1e9f};
  Vector3 max{-1e9f, -1e9f, -1e9f};
  size_t vertices = 0;
};

Outline OutlineOf(SceneObject& model) {
  Outline o;
  std::vector<engine::MeshRenderer*> renderers;
  model.GetComponentsInChildren(renderers, true);
  for (engine::MeshRenderer* r : renderers) {
    for (const Vector3& p : r->Mesh->Positions) {
      const Vector3 w = model.transform().InverseTransformPoint(r->sceneObject().transform().TransformPoint(p));
      o.min = {std::min(o.min.x, w.x), std::min(o.min.y, w.y), std::min(o.min.z, w.z)};
      o.max = {std::max(o.max.x, w.x), std::max(o.max.y, w.y), std::max(o.max.z, w.z)};
    }
    o.vertices += r->Mesh->Positions.size();
  }
  return o;
}

// The wheel hubs under `model`: every object named "Wheel".
std::vector<SceneObject*> HubsOf(SceneObject& model) {
  std::vector<SceneObject*> hubs;
  std::vector<engine::Transform*> open{&model.transform()};
  while (!open.empty()) {
    engine::Transform* t = open.back();
    open.pop_back();
    if (t->sceneObject().Name == "Wheel") hubs.push_back(&t->sceneObject());
    for (engine::Transform* c : t->Children()) open.push_back(c);
  }
  return hubs;
}

TEST(ModelsTest, EachKitIsItsOwnShapeInTheSameColours) {
  testing_support::TestWorld world;
  const content::Assets& a = content::Assets::Get();
  std::vector<Outline> outlines;
  world.Spawn("Cars", [&](SceneObject& root) {
    for (content::CarKit kit : {content::CarKit::Armoured, content::CarKit::Desert, content::CarKit::Snow}) {
      outlines.push_back(OutlineOf(content::MakeCarModel(root, "Model", a.CarBody, a.CarCabin, kit)));
    }
  });
  for (size_t i = 0; i < outlines.size(); ++i) {
    for (size_t j = i + 1; j < outlines.size(); ++j) {
      const Vector3 di = outlines[i].max - outlines[i].min;
      const Vector3 dj = outlines[j].max - outlines[j].min;
      const float apart = std::max({std::abs(di.x - dj.x), std::abs(di.y - dj.y), std::abs(di.z - dj.z)});
      EXPECT_GT(apart, 0.2f) << "kits " << i << " and " << j << " have the same outline";
      EXPECT_NE(outlines[i].vertices, outlines[j].vertices) << "kits " << i << " and " << j;
    }
  }
}

TEST(ModelsTest, EveryWheelOfTheCarsAndTheBikersTurns) {
  testing_support::TestWorld world;
  const content::Assets& a = content::Assets::Get();
  std::vector<SceneObject*> models;
  world.Spawn("Cars", [&](SceneObject& root) {
    for (content::CarKit kit : {content::CarKit::Armoured, content::CarKit::Desert, content::CarKit::Snow}) {
      models.push_back(&content::MakeCarModel(root, "Car", a.CarBody, a.CarCabin, kit));
    }
  });
  SceneObject& biker = world.Spawn("Biker", [](SceneObject& root) { content::EnemyTemplate().Build(root); });
  engine::Transform* bike = biker.transform().Find("Lane/Model");
  ASSERT_NE(bike, nullptr);
  models.push_back(&bike->sceneObject());

  std::vector<std::pair<SceneObject*, engine::Quaternion>> before;
  for (SceneObject* m : models) {
    const std::vector<SceneObject*> hubs = HubsOf(*m);
    EXPECT_GE(hubs.size(), 2u) << m->Name;
    for (SceneObject* h : hubs) before.emplace_back(h, h->transform().LocalRotation());
  }
  world.Step(7);
  for (const auto& [hub, rotation] : before) {
    const engine::Quaternion now = hub->transform().LocalRotation();
    const float dot = std::abs(now.x * rotation.x + now.y * rotation.y + now.z * rotation.z + now.w * rotation.w);
    EXPECT_LT(dot, 0.999f) << "a wheel of " << hub->transform().Parent()->sceneObject().Name << " stands still";
    // About its axle: the axle (x) keeps its direction.
    const Vector3 axle = now * Vector3::Right();
    EXPECT_NEAR(axle.x, 1.0f, 1e-3f);
  }
}

// The ride's rider sits on the bikers' bike in its own paint: the same parts in the same places,
// and wheels that turn.
TEST(ModelsTest, TheRidesBikeIsTheBikersBikeInTheRidersPaint) {
  testing_support::TestWorld world;
  content::Ride ride;
  world.world.LoadScene("Ride", [&](engine::Scene& s) { ride = content::BuildRide(s); });
  ASSERT_NE(ride.Rider, nullptr);
  SceneObject* bike = ride.Rider->BikeModelParent.Get();
  ASSERT_NE(bike, nullptr);
  SceneObject& biker = world.Spawn("Biker", [](SceneObject& root) { content::EnemyTemplate().Build(root); });
  engine::Transform* enemyBike = biker.transform().Find("Lane/Model");
  ASSERT_NE(enemyBike, nullptr);

  const Outline ridden = OutlineOf(*bike), enemy = OutlineOf(enemyBike->sceneObject());
  EXPECT_EQ(ridden.vertices, enemy.vertices);
  EXPECT_LT((ridden.min - enemy.min).Magnitude(), 1e-3f);
  EXPECT_LT((ridden.max - enemy.max).Magnitude(), 1e-3f);
  auto material = [](SceneObject& model, const char* part) -> const engine::Material* {
    engine::Transform* t = model.transform().Find(part);
    auto* r = t ? t->sceneObject().GetComponent<engine::MeshRenderer>() : nullptr;
    return r ? r->Material.get() : nullptr;
  };
  ASSERT_NE(material(*bike, "Frame"), nullptr);
  EXPECT_NE(material(*bike, "Frame")->Color, material(enemyBike->sceneObject(), "Frame")->Color)
      << "the rider's own paint, not a biker's";

  std::vector<std::pair<SceneObject*, engine::Quaternion>> before;
  for (SceneObject* h : HubsOf(*bike)) before.emplace_back(h, h->transform().LocalRotation());
  EXPECT_GE(before.size(), 2u);
  world.Step(7);
  for (const auto& [hub, rotation] : before) {
    const engine::Quaternion now = hub->transform().LocalRotation();
    EXPECT_LT(std::abs(now.x * rotation.x + now.y * rotation.y + now.z * rotation.z + now.w * rotation.w), 0.999f);
  }
}

// The gunship's gun: three barrels round its axis running out ahead of the housing, and the
// muzzle flash just ahead of the muzzle, not inside the barrels nor floating off in front.
TEST(ModelsTest, TheGunsBarrelsLeadToTheMuzzleFlash) {
  testing_support::TestWorld world;
  content::Stage stage;
  world.world.LoadScene("Stage", [&](engine::Scene& s) { stage = content::BuildStage(s); });
  world.Step();
  auto* gun = world.scene().FindFirst<game::GunshipController>();
  ASSERT_NE(gun, nullptr);
  engine::ParticleEffect* flash = gun->_nozzleFireParticle.Get();
  ASSERT_NE(flash, nullptr);
  // The gun's own parts are the weapon's children drawn themselves (the crosshair's are further down).
  engine::Transform& weapon = *flash->transform().Parent();
  int barrels = 0;
  float front = -1e9f, barrelsEnd = -1e9f;
  for (engine::Transform* part : weapon.Children()) {
    auto* r = part->sceneObject().GetComponent<engine::MeshRenderer>();
    if (!r) continue;
    const bool barrel = part->sceneObject().Name == "Barrel";
    barrels += barrel ? 1 : 0;
    for (const Vector3& p : r->Mesh->Positions) {
      const float z = weapon.InverseTransformPoint(part->TransformPoint(p)).z;
      front = std::max(front, z);
      if (barrel) barrelsEnd = std::max(barrelsEnd, z);
    }
  }
  EXPECT_EQ(barrels, 3);
  EXPECT_GT(barrelsEnd, 1.0f) << "the barrels reach well out ahead of the housing";
  const float flashZ = flash->transform().LocalPosition().z;
  EXPECT_GT(flashZ, front) << "the flash is outside the gun";
  EXPECT_LT(flashZ, front + 0.35f) << "and at its muzzle";
}

}  // namespace
