/*
 * Moves a follower sideways by a share of this object's own local x.
 */
#include "content/SideFollow.h"

#include "platform/runtime/SceneObject.h"

namespace content {

void SideFollow::OnCreate() {
  if (engine::SceneObject* follower = Follower.Get()) _startX = follower->transform().LocalPosition().x;
}

void SideFollow::Tick() {
  engine::SceneObject* follower = Follower.Get();
  if (!follower) return;
  engine::Vector3 p = follower->transform().LocalPosition();
  // Counted from the start x, so shifts don't pile up: 1 + 4 * 0.5 stays 3.
  p.x = _startX + transform().LocalPosition().x * Share;
  follower->transform().SetLocalPosition(p);
}

}  // namespace content
