#pragma once
// A row obstacle on the road. For now it owns the class-wide explosion event; the obstacle's own
// behaviour (appearing, exploding at the first hit, shrinking away) joins it with the track.
#include "platform/runtime/Component.h"
#include "track/ObstacleEvent.h"

namespace game {

class Obstacle : public engine::Behaviour {
 public:
  // Process-wide: it outlives scene reloads, so subscribers remove themselves when destroyed.
  static inline ObstacleEvent OnExploded;
};

}  // namespace game
