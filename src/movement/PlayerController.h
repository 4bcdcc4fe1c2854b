#pragma once
// The biker the player rides: it rides the road from a random start, loses health on every
// obstacle it runs into, shakes the camera on impacts and drives its HUD panels. When its health
// runs out it ends the run, the first time with the offer to continue (FirstGameOver), the second
// time for good (GameOver).
#include "core/GameStateAction.h"
#include "core/PlayerControlAction.h"
#include "hud/PanelAnimator.h"
#include "movement/BaseBiker.h"
#include "platform/math/Curve.h"
#include "platform/math/Gradient.h"
#include "platform/math/Quaternion.h"
#include "platform/runtime/HandlerList.h"

namespace game {

class PlayerController : public BaseBiker {
 public:
  // A second follower that carries a speed effect ahead of the rider.
  engine::Ref<PathFollower> SpeedPsFollower;
  float SpeedPsAhead = 50.0f;
  engine::Ref<engine::ParticleEffect> WinPs;
  engine::Ref<PanelAnimator> HpBarAnimator;
  engine::Ref<PanelAnimator> BulletBarAnim;
  engine::Ref<PanelAnimator> CoinCountAnim;
  int32_t DamagePerCollision = 50;
  // The camera that is shaken, by its local rotation.
  engine::Ref<engine::SceneObject> CameraTrans;
  // Fade-out of a shake, read at 0 to 1.
  engine::Curve EaseCurve = engine::Curve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
  float ShakeStrength = 0.25f;  // degrees
  // Its colour over lifetime shows that no enemy is targeted.
  engine::Ref<engine::ParticleEffect> RangePs;
  engine::Gradient NoEnemiesColor;

  void OnCreate() override;
  void OnFirstFrame() override;

  void ShakeCamera(float dur);
  void Explode() override;
  using BaseBiker::Explode;
  void OnTrigEnter(engine::Collider& other) override;
  void OnTrigExit(engine::Collider& other) override;

  void OnGameStateChange(GameStateAction state);
  void OnControlAction(PlayerControlAction action);

  engine::Routine DoShake(float dur, float strength);

  bool HasRetry() const { return _hasRetry; }
  // A shake is running (on real time, so also while the game is paused).
  bool IsShaking() const;

 private:
  void SetRandomStartPoint();
  void SetToStart();
  void SetToRace();
  void SetGameOver();
  void Continue();
  void OnObstacleCollision();

  engine::RoutineHandle _shakeCor;
  bool _hasRetry = false;
  engine::Quaternion _startCamRot = engine::Quaternion::Identity();
  engine::Subscription _onGameStateChangeSubscription;
  engine::Subscription _onControlActionSubscription;
};

}  // namespace game
