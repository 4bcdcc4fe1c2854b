/*
 * Hands the box's three references to the visitor as required, since Obstacle works the box
 * through them.
 */
#include "track/ObstacleBox.h"

#include "platform/runtime/Fields.h"

namespace game {

void ObstacleBox::Fields(engine::FieldVisitor& v) {
  v.Reference("ExplosionPs", ExplosionPs, engine::kRequired);
  v.Reference("BoxParent", BoxParent, engine::kRequired);
  v.Reference("BoxCollider", BoxCollider, engine::kRequired);
}

}  // namespace game
