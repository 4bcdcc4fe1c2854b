#include "gunship/LineDrawer.h"

#include "platform/services/Log.h"

namespace game {

void LineDrawer::OnCreate() {
  _lr = GetComponent<engine::LineRenderer>();
  if (!_lr) engine::Log::Warning("LineDrawer on \"" + sceneObject().Name + "\" has no LineRenderer; it draws nothing");
}

void LineDrawer::DrawStraightLine(engine::Vector3 startPos, engine::Vector3 endPos) {
  if (!_lr) return;
  _lr->SetPositionCount(2);
  _lr->SetPosition(0, endPos);
  _lr->SetPosition(1, startPos);
}

void LineDrawer::Clear() {
  if (_lr) _lr->SetPositionCount(0);
}

}  // namespace game
