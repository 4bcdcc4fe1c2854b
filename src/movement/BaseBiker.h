#pragma once
// The common base of the enemy and the player biker: health taken in whole points through a
// health bar, persistent riding effects, the death step with its speed drift, the targets list,
// and the contacts of its collider (which sits on a child object) passed up through a ColliderHost
// for a biker that listens to them.
#include <vector>

#include "core/LocalAudio.h"
#include "movement/ICollisionReceiver.h"
#include "movement/PathFollower.h"
#include "platform/effects/ParticleEffect.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/Component.h"

namespace game {

class HpBar;

class BaseBiker : public engine::Behaviour, public ICollisionReceiver {
 public:
  float MaxHp = 0.0f;
  engine::Ref<PathFollower> PathFol;
  engine::Ref<engine::SceneObject> BikeModelParent;
  // The child whose transform carries the biker's sideways offset from the centre line.
  engine::Ref<engine::SceneObject> LocalTrans;
  engine::Ref<engine::Collider> BikeCollider;
  bool WithUi = false;
  engine::Ref<game::HpBar> HpBar;
  engine::Ref<engine::ParticleEffect> ExplosionPs;
  std::vector<engine::Ref<engine::ParticleEffect>> PersistentPs;
  engine::Ref<game::LocalAudio> LocalAudio;
  engine::Ref<engine::Rigidbody> Rb;
  engine::RoutineHandle ShotCycleCor;
  engine::RoutineHandle ShotDelayCor;
  std::vector<BaseBiker*> CurTargets;

  float CurHp() const { return _curHp; }

  // Subclasses extend the creation step and run this one first.
  void Fields(engine::FieldVisitor& v) override;
  void OnCreate() override;
  virtual void Explode() {}
  virtual void Explode(bool /*invokeEvent*/, bool /*damageCar*/) {}
  void OnCollision(const engine::Contact& /*collision*/) override {}
  void OnTrigEnter(engine::Collider& /*other*/) override {}
  void OnTrigExit(engine::Collider& /*other*/) override {}
  // Whether the biker does anything with its collider's contacts and triggers; one that does gets a
  // ColliderHost on the collider's object. Physics tests a pair of bikes riding side by side only
  // while someone hears it, so a biker whose calls above do nothing says no here.
  virtual bool ListensToCollider() const { return true; }

  // Whole-point damage: health rounds to the nearest whole number (halves to even) before the
  // hit, stays within [0, MaxHp], and a biker left below 1 explodes.
  void ReceiveDamage(int dmg);
  // Shows or hides the bike and rider (the model under BikeModelParent).
  void ShowModel(bool shown);
  // Wakes `watcher` (Behaviour::Wake) whenever the biker's health changes or its model is shown or
  // hidden: what shows those (a hit flash, a death blast) sleeps in between.
  void WakeOnChange(engine::Behaviour& watcher);
  void StartPersistentParticles();
  void StopPersistentParticles();
  void SetDeath();
  void SetRbState(bool active);
  void AddTarget(BaseBiker* target);
  void RemoveTarget(BaseBiker* target);
  void ResetTargets();
  void StopShooting();

  engine::Routine DoAnimateDeath(float speedBoost, float dur);

 protected:
  void SetCurHp(float hp);

 private:
  float _curHp = 0.0f;
  engine::WakeList _watchers;
};

}  // namespace game
