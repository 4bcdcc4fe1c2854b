#pragma once
// Names one running tween so that it can be killed or asked about. A handle outlives its tween
// safely: once the tween has ended, or its object is gone, the handle does nothing.
#include <cstdint>

#include "platform/animation/TweenRunner.h"
#include "platform/runtime/Object.h"

namespace engine {

class TweenHandle {
 public:
  TweenHandle() = default;
  TweenHandle(TweenRunner& runner, uint32_t id);

  // Stops the tween where it is; with `complete`, puts its end value in place first.
  void Kill(bool complete = false) const;
  // Created and not yet ended or killed (also true while waiting for its first update).
  bool IsActive() const;
  explicit operator bool() const { return IsActive(); }

 private:
  Ref<TweenRunner> runner_;
  uint32_t id_ = 0;
};

}  // namespace engine
