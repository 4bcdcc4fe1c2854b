#pragma once
// The convoy car the player protects. It waits until its game start, then drives itself along
// the road two frames after GameStart, weaves through the free lanes, shows its health, and ends
// the run with GameOver (and its own death event) when its health reaches zero.
#include "core/GameStateAction.h"
#include "movement/PathFollower.h"
#include "movement/Steering.h"
#include "platform/animation/AnimationPlayer.h"
#include "platform/animation/Animator.h"
#include "platform/effects/ParticleEffect.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/HandlerList.h"

namespace game {

class HpBar;

class Car : public engine::Behaviour {
 public:
  // The car, set when it is created (searched for again if that one is gone).
  static Car* Instance();

  engine::Ref<PathFollower> Follower;
  engine::Ref<game::Steering> Steering;  // may be absent
  // Raised when the car dies, after the GameOver broadcast. Lives with the car.
  engine::HandlerList<> OnDie;
  engine::Ref<engine::SceneObject> ModelParent;
  float SpawnDistance = 0.0f;
  engine::Ref<engine::ParticleEffect> DeathPs;
  engine::Ref<engine::Animator> Animator;
  engine::Ref<HpBar> HealthBar;
  engine::Ref<engine::AnimationPlayer> _helpBubble;
  int32_t MaxHp = 100;

  void Fields(engine::FieldVisitor& v) override;
  void OnCreate() override;

  // No clamping: health can go below 0. The first hit that leaves it at 0 or below dies; the
  // wreck takes later hits without dying again.
  void TakeDamage(int dmg);
  void OnGameStateChange(GameStateAction state);
  void OnGameStart();
  void Die();

  int32_t CurHp() const { return _curHp; }

 private:
  int32_t _curHp = 0;
  bool _dead = false;  // since the run began
  engine::Subscription _onGameStateChangeSubscription;
};

}  // namespace game
