#pragma once
// The one operation through which shots, bullets and hazards hurt anything. Callers look it up
// among the components of the scene object a ray or a contact reports.
namespace game {

class IDamageable {
 public:
  virtual ~IDamageable() = default;
  virtual void TakeDamage(float damage) = 0;
};

}  // namespace game
