#include "gunship/Trace.h"

#include "platform/runtime/SceneCheck.h"
#include "platform/base/Time.h"

namespace game {

void Trace::OnCreate() { _particleSystem = GetComponent<engine::ParticleEffect>(); }

void Trace::Play(engine::Vector3 startPosition, engine::Vector3 endPosition) {
  if (_particleSystem) _particleSystem->Play();
  if (_moveRoutine) StopRoutine(_moveRoutine);
  _moveRoutine = StartRoutine(GetTraceMove(startPosition, endPosition));
}

// Never ends by itself: at the end it keeps the tracer there until the next Play stops it.
engine::Routine Trace::GetTraceMove(engine::Vector3 start, engine::Vector3 end) {
  transform().SetPosition(start);
  for (;;) {
    transform().SetPosition(
        engine::Vector3::MoveTowards(transform().Position(), end, _speed * engine::Time::DeltaTime()));
    co_await engine::NextFrame{};
  }
}

void Trace::CheckReferences(engine::SceneCheck& check) const {
  check.Require(GetComponent<engine::ParticleEffect>() != nullptr, "ParticleEffect", "is not on its object");
}

}  // namespace game
