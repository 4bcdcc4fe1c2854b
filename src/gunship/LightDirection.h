#pragma once
// Keeps its object (a light) turned with the convoy car, at a fixed angular offset.
#include "platform/math/Vector3.h"
#include "platform/runtime/Component.h"

namespace game {

class LightDirection : public engine::Behaviour {
 public:
  engine::Vector3 _eulerOffset;  // degrees

  void OnFirstFrame() override;
  void Tick() override;

 private:
  engine::Ref<engine::SceneObject> _target;  // the car's object
};

}  // namespace game
