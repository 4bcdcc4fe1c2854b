#pragma once
// Small track pieces for tests: a row obstacle with lanes at given offsets and one box per lane
// gap edge, and a bare pickup template.
#include <string>
#include <vector>

#include "platform/physics/Collider.h"
#include "platform/runtime/Scene.h"
#include "platform/runtime/SceneObject.h"
#include "platform/runtime/Template.h"
#include "track/Obstacle.h"
#include "track/ObstacleBox.h"
#include "track/PickUp.h"

namespace testing_support {

// A row named `name` with a lane marker at each of `lanes` and one solid box in the middle.
inline engine::Template RowTemplate(const std::string& name, std::vector<float> lanes, float explosionRadius = 4.0f) {
  return {name, [lanes, explosionRadius](engine::SceneObject& root) {
            engine::Scene& scene = root.scene();
            engine::SceneObject& model = scene.CreateObject("Model", &root.transform());
            engine::SceneObject& box = scene.CreateObject("Box", &model.transform());
            engine::SceneObject& visual = scene.CreateObject("Visual", &box.transform());
            auto& collider = box.AddComponent<engine::BoxCollider>();
            box.AddComponent<game::ObstacleBox>([&](game::ObstacleBox& b) {
              b.BoxParent = visual;
              b.BoxCollider = collider;
            });
            std::vector<engine::Ref<engine::SceneObject>> markers;
            for (float x : lanes) {
              engine::SceneObject& m = scene.CreateObject("Lane", &root.transform());
              m.transform().SetLocalPosition({x, 0.0f, 0.0f});
              markers.emplace_back(m);
            }
            root.AddComponent<game::Obstacle>([&](game::Obstacle& o) {
              o.TargetPathsEnters = markers;
              o._model = model;
              o._restoreObjects = {model};
              o._explosionRadius = explosionRadius;
            });
          }};
}

// A pickup with a model, named after its kind so tests can tell the kinds apart.
inline engine::Template PickUpTemplate(const std::string& name) {
  return {name, [](engine::SceneObject& root) {
            engine::SceneObject& model = root.scene().CreateObject("Model", &root.transform());
            root.AddComponent<game::PickUp>([&](game::PickUp& p) { p.Model = model; });
          }};
}

}  // namespace testing_support
