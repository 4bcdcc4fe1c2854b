/*
 * Looks up the car once, on the first frame, and follows its rotation each tick; without a car the
 * light keeps its own.
 */
#include "gunship/LightDirection.h"

#include "movement/Car.h"

namespace game {

void LightDirection::OnFirstFrame() {
  if (Car* car = Car::Instance()) _target = car->sceneObject();
}

void LightDirection::Tick() {
  const engine::SceneObject* target = _target.Get();
  if (!target) return;
  // The offset is on the right, so it turns about the car's own axes.
  transform().SetRotation(target->transform().Rotation() * engine::Quaternion::Euler(_eulerOffset));
}

}  // namespace game
