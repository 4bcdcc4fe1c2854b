#pragma once
// A pickup whose visible part can be shifted sideways at random, so coins do not all sit on the
// centre line.
#include "track/PickUp.h"

namespace game {

class CoinPickUp : public PickUp {
 public:
  engine::Ref<engine::SceneObject> MainTrans;

  // MainTrans to (x, 0.75, 0), x drawn in [-maxX, +maxX].
  void SetRandomLocalX(float maxX);
  void Fields(engine::FieldVisitor& v) override;
};

}  // namespace game
