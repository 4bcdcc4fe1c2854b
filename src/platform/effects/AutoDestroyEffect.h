#pragma once
// Destroys a spawned effect once it is over: each tick it asks the particle effect on its own
// object whether it still plays, and when it does not, destroys the object. An object without a
// particle effect has nothing to wait for and goes at the first tick.
#include "platform/runtime/Component.h"

namespace engine {

class AutoDestroyEffect : public Behaviour {
 public:
  void Tick() override;
};

}  // namespace engine
