#include "track/ObstacleBox.h"

#include "platform/runtime/SceneCheck.h"

namespace game {

void ObstacleBox::CheckReferences(engine::SceneCheck& check) const {
  check.Require(ExplosionPs, "ExplosionPs");
  check.Require(BoxParent, "BoxParent");
  check.Require(BoxCollider, "BoxCollider");
}

}  // namespace game
