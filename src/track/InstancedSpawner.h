#pragma once
// Roadside scenery without scene objects: many copies of one mesh placed at random on both sides
// of the whole road, their matrices computed once and grouped in equal segments of the path.
// Each tick draws only the segment that holds the point ForwardOffset ahead of the followed
// mover and the two after it, one instanced draw per segment.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "movement/PathFollower.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector2.h"
#include "platform/path/RoadPath.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/runtime/Component.h"

namespace game {

class InstancedSpawner : public engine::Behaviour {
 public:
  std::shared_ptr<const engine::Mesh> OrigMesh;
  std::shared_ptr<engine::Material> OrigMaterial;
  engine::Ref<PathFollower> PlayerPath;
  int32_t Segments = 100;
  int32_t MinObjectsPerSegment = 75;
  int32_t MaxObjectsPerSegment = 256;  // excluded
  float ForwardOffset = 15.0f;
  engine::Vector2 ScaleRange{1.0f, 1.0f};             // (minimum, maximum)
  engine::Vector2 SpawnAreaFromCenter{10.0f, 20.0f};  // (minimum, maximum)
  bool CastShadows = false;

  void Fields(engine::FieldVisitor& v) override;
  void OnFirstFrame() override;
  void Tick() override;

  void GenerateMatrices();
  // The three segments drawn for path distance x (already folded into [0, length)): the one
  // that holds x, then the next two, wrapping after the last.
  std::array<int32_t, 3> SegmentsFor(float x) const;

  const std::vector<std::vector<engine::Matrix4x4>>& InstanceMatrices() const { return _instanceMatrices; }
  const std::vector<float>& SegmentStarts() const { return _segmentStarts; }

 private:
  void Draw(int32_t segment) const;

  engine::Ref<engine::RoadPath> _path;
  std::vector<std::vector<engine::Matrix4x4>> _instanceMatrices;
  std::vector<int32_t> _segmentCounts;  // the copies drawn for each segment
  std::vector<float> _segmentStarts;
  float _length = 0.0f;
};

}  // namespace game
