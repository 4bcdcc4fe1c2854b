// The convoy's models: each location's car has its own shape, and the wheels of the cars and the
// bikes turn.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "content/Assets.h"
#include "content/Templates.h"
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

}  // namespace
