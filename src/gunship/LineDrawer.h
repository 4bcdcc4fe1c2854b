#pragma once
// Draws or clears one straight line through the line renderer on its own object.
#include "platform/effects/LineRenderer.h"
#include "platform/math/Vector3.h"
#include "platform/runtime/Component.h"

namespace game {

class LineDrawer : public engine::Behaviour {
 public:
  // Points go in the renderer's space, end first: the renderer's width and colour start at
  // the end position.
  void DrawStraightLine(engine::Vector3 startPos, engine::Vector3 endPos);
  void Clear();

  void CheckReferences(engine::SceneCheck& check) const override;
  void OnCreate() override;

 private:
  engine::Ref<engine::LineRenderer> _lr;
};

}  // namespace game
