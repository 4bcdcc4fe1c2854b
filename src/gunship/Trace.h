#pragma once
// A tracer: plays its particle effect and flies it from a shot's start towards its end at a fixed
// speed, then holds it at the end until the next shot.
#include "platform/effects/ParticleEffect.h"
#include "platform/math/Vector3.h"
#include "platform/runtime/Component.h"

namespace game {

class Trace : public engine::Behaviour {
 public:
  float _speed = 40.0f;  // world units per second of game time (scene data)

  void Play(engine::Vector3 startPosition, engine::Vector3 endPosition);

  void CheckReferences(engine::SceneCheck& check) const override;
  void OnCreate() override;

 private:
  engine::Routine GetTraceMove(engine::Vector3 start, engine::Vector3 end);

  engine::Ref<engine::ParticleEffect> _particleSystem;
  engine::RoutineHandle _moveRoutine;
};

}  // namespace game
