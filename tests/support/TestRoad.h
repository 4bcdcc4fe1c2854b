#pragma once
// A closed test road of an exact length: control points on a circle, scaled so that the sampled
// curve measures `length`.
#include <cmath>
#include <vector>

#include "platform/math/Mathf.h"
#include "platform/path/RoadPath.h"
#include "platform/runtime/Scene.h"

namespace testing_support {

inline engine::RoadPath& MakeLoopRoad(engine::Scene& scene, float length, int points = 24) {
  engine::RoadPath* road = nullptr;
  scene.Build([&] {
    engine::SceneObject& o = scene.CreateObject("Road");
    o.Tag = "Path";
    road = &o.AddComponent<engine::RoadPath>();
  });
  std::vector<engine::Vector3> ring;
  const float radius = length / (2.0f * engine::Mathf::Pi);
  for (int i = 0; i < points; ++i) {
    const float a = 2.0f * engine::Mathf::Pi * static_cast<float>(i) / static_cast<float>(points);
    ring.push_back({radius * std::sin(a), 0.0f, radius * std::cos(a)});
  }
  road->SetControlPoints(ring, 0.1f);
  const float scale = length / road->Length();
  for (auto& p : ring) p = p * scale;
  road->SetControlPoints(ring, 0.1f);
  return *road;
}

}  // namespace testing_support
