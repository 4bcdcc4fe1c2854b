/*
 * Reaches the tween through its runner reference and id, checking the reference on each call, so a
 * null one makes Kill do nothing and IsActive false.
 */
#include "platform/animation/TweenHandle.h"

#include "platform/animation/TweenRunner.h"

namespace engine {

TweenHandle::TweenHandle(TweenRunner& runner, uint32_t id) : runner_(runner), id_(id) {}

void TweenHandle::Kill(bool complete) const {
  if (TweenRunner* runner = runner_.Get()) runner->Kill(id_, complete);
}

bool TweenHandle::IsActive() const {
  const TweenRunner* runner = runner_.Get();
  return runner && runner->IsActive(id_);
}

}  // namespace engine
