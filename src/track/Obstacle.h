#pragma once
// A roadblock laid across the road by the obstacle spawner. Its lane markers leave gaps that
// vehicles steer into. One hit blows it up and takes the enemy bikers near it along (announced
// class-wide on OnExploded); a player biker running into it makes it shrink away. Pooled and reused.
#include <vector>

#include "core/LocalAudio.h"
#include "core/IDamageable.h"
#include "platform/animation/Animator.h"
#include "platform/effects/ParticleEffect.h"
#include "platform/math/Vector2.h"
#include "platform/physics/Collider.h"
#include "platform/runtime/Component.h"
#include "track/ObstacleBox.h"
#include "track/ObstacleEvent.h"

namespace game {

class PickUp;

class Obstacle : public engine::Behaviour, public IDamageable {
 public:
  // Process-wide: it outlives scene reloads, so subscribers remove themselves when destroyed.
  static inline ObstacleEvent OnExploded;
  // The most enemy colliders one explosion takes.
  static constexpr int kMaxCaught = 32;

  engine::Ref<game::PickUp> PickUp;  // carried in the template; dropped for good once removed
  std::vector<engine::Ref<engine::SceneObject>> TargetPathsEnters;  // local x of each is a lane
  float _explosionRadius = 4.0f;
  engine::Ref<engine::SceneObject> _model;
  engine::Ref<engine::ParticleEffect> _explosionPosition;
  std::vector<engine::Ref<engine::SceneObject>> _restoreObjects;

  void Fields(engine::FieldVisitor& v) override;
  void CheckReferences(engine::SceneCheck& check) const override;
  void OnCreate() override;

  // Shows a pooled obstacle, whole again if it was blown up earlier.
  void Appear();
  // One (lane x, curDistance) per lane marker, in marker order.
  std::vector<engine::Vector2> GetPaths(float curDistance) const;
  // The same into `out`, replacing what it held (with its room, so a kept row allocates nothing).
  void GetPaths(float curDistance, std::vector<engine::Vector2>& out) const;
  // Any hit, whatever its amount, blows the obstacle up.
  void TakeDamage(float damage) override;
  void Explode(bool invokeEvent);
  void Restore();
  void ResetWithAnimation();
  void ResetInstantly();
  void StartPersistentParticle();
  void StopPersistentParticles();

  engine::Routine DoScaleDown();

  const std::vector<engine::Ref<ObstacleBox>>& Boxes() const { return _boxes; }

 private:
  void SetBoxCollidersEnabled(bool enabled);

  std::vector<engine::Ref<ObstacleBox>> _boxes;
  engine::RoutineHandle _scaleCor;
  engine::Ref<engine::Collider> _collider;
  engine::Ref<engine::Animator> _animator;
  engine::Ref<game::LocalAudio> _localAudio;
  bool _exploded = false;  // since the last Restore
};

}  // namespace game
