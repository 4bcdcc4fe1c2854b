#include "gunship/Rotate.h"

namespace game {

void Rotate::Tick() {
  if (!(_rotateVector == _stepFor)) {
    _stepFor = _rotateVector;
    _step = engine::Quaternion::Euler(_rotateVector);
  }
  // As Transform::Rotate turns, without the sines and cosines of the same step every tick.
  engine::Transform& t = transform();
  t.SetLocalRotation(t.LocalRotation() * _step);
}

}  // namespace game
