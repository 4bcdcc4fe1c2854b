/*
 * Finds the renderer once in OnCreate and turns each request into two points or none; without a
 * renderer both calls do nothing.
 */
#include "gunship/LineDrawer.h"

#include "platform/runtime/SceneCheck.h"

namespace game {

void LineDrawer::OnCreate() { _lr = GetComponent<engine::LineRenderer>(); }

void LineDrawer::DrawStraightLine(engine::Vector3 startPos, engine::Vector3 endPos) {
  if (!_lr) return;
  // The count comes first, so that both indices exist when they are written.
  _lr->SetPositionCount(2);
  _lr->SetPosition(0, endPos);
  _lr->SetPosition(1, startPos);
}

void LineDrawer::Clear() {
  if (_lr) _lr->SetPositionCount(0);
}

void LineDrawer::CheckReferences(engine::SceneCheck& check) const {
  check.Require(GetComponent<engine::LineRenderer>() != nullptr, "LineRenderer", "is not on its object");
}

}  // namespace game
