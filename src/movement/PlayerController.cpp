/*
 * Reacts to broadcast game states and to trigger contacts. GameStart places the biker, resets it
 * and then fills its health; obstacle hits go through ReceiveDamage to Explode, which broadcasts a
 * game-over state that comes back to OnGameStateChange and does the actual stopping. Continue
 * undoes the first game over, while GameOver also runs the death step. Camera shakes share one
 * routine handle and one rest rotation, so a new shake replaces the running one.
 */
#include "movement/PlayerController.h"

#include "hud/HpBar.h"
#include "core/GameEvents.h"
#include "core/RoutineCollection.h"
#include "enemies/Enemy.h"
#include "platform/math/Mathf.h"
#include "platform/runtime/SceneObject.h"
#include "platform/base/Time.h"
#include "platform/runtime/World.h"
#include "platform/services/Haptics.h"
#include "platform/services/Random.h"
#include "track/Obstacle.h"

namespace game {

namespace {
// Gives null for a collider on a root object, which both trigger handlers allow for.
engine::SceneObject* ParentOf(engine::Collider& other) {
  engine::Transform* parent = other.transform().Parent();
  return parent ? &parent->sceneObject() : nullptr;
}
}  // namespace

void PlayerController::OnCreate() {
  BaseBiker::OnCreate();
  _onGameStateChangeSubscription =
      GameEvents::Instance().OnGameStateChange.Listen(engine::Handler::Of<&PlayerController::OnGameStateChange>(this));
  _onControlActionSubscription =
      GameEvents::Instance().OnControlAction.Listen(engine::Handler::Of<&PlayerController::OnControlAction>(this));
  // The rest rotation is read once, before any shake; each shake starts from it and returns to it,
  // so turns do not add up.
  if (engine::SceneObject* camera = CameraTrans.Get()) _startCamRot = camera->transform().LocalRotation();
  if (PanelAnimator* bullets = BulletBarAnim.Get()) bullets->SetState(false);
}

void PlayerController::OnFirstFrame() { SetRandomStartPoint(); }

bool PlayerController::IsShaking() const {
  engine::World* world = engine::World::TryCurrent();
  // The handle stays set after a shake has finished, so only the world's routine list can tell
  // whether it still runs.
  return world && _shakeCor && world->Routines().IsRunning(_shakeCor);
}

void PlayerController::OnGameStateChange(GameStateAction state) {
  switch (state) {
    case GameStateAction::GameStart:
      // The order matters: SetToStart switches the bullet and health panels off and SetToRace
      // switches them on again, so swapping the two would leave them off.
      SetRandomStartPoint();
      SetToStart();
      SetToRace();
      break;
    case GameStateAction::FirstGameOver: SetGameOver(); break;
    // The car's death broadcasts this state too, so it can arrive while the player still has
    // health and an unused retry.
    case GameStateAction::GameOver:
      StopShooting();
      SetGameOver();
      SetDeath();
      // The camera keeps the turn the game-over shake's first step gave it.
      if (_shakeCor) StopRoutine(_shakeCor);
      if (PanelAnimator* bullets = BulletBarAnim.Get()) bullets->FadeOut();
      break;
    case GameStateAction::Continue: Continue(); break;
    case GameStateAction::Win:
      if (engine::ParticleEffect* win = WinPs.Get()) win->Play();
      break;
    default: break;
  }
}

void PlayerController::OnControlAction(PlayerControlAction action) {
  if (action == PlayerControlAction::StartedMoving) StopShooting();
}

void PlayerController::SetRandomStartPoint() {
  PathFollower* follower = PathFol.Get();
  if (!follower) return;
  const engine::RoadPath* path = follower->Path.Get();
  // Move then adds one frame's travel and publishes the player distance. A draw of 120 at speed 5
  // and a 0.02 second frame gives 120.1, and the effect 50 ahead starts from 170.1 plus its own
  // travel.
  follower->DistanceTravelled = engine::Random::Range(0.0f, path ? path->Length() : 0.0f);
  follower->Move();
  if (PathFollower* speedPs = SpeedPsFollower.Get()) {
    speedPs->DistanceTravelled = SpeedPsAhead + follower->DistanceTravelled;
    speedPs->Move();
  }
}

void PlayerController::SetToStart() {
  StopPersistentParticles();
  StartRoutine(RoutineCollection::DelayFrame([this] { StartPersistentParticles(); }));
  ShowModel(true);
  SetRbState(true);
  if (WithUi) {
    if (PanelAnimator* coins = CoinCountAnim.Get()) coins->SetState(false);
    if (PanelAnimator* bullets = BulletBarAnim.Get()) bullets->SetState(false);
    if (PanelAnimator* hp = HpBarAnimator.Get()) hp->SetState(false);
  }
  ResetTargets();
  if (engine::ParticleEffect* range = RangePs.Get()) range->ColorOverLifetime = NoEnemiesColor;
  if (PathFollower* follower = PathFol.Get()) {
    follower->SetEnabled(true);
    follower->ResetSpeed();
  }
  // One retry for each run: Continue does not give it back.
  _hasRetry = true;
}

void PlayerController::SetToRace() {
  SetCurHp(MaxHp);
  if (game::HpBar* bar = HpBar.Get()) bar->Init(MaxHp, MaxHp);
  if (!WithUi) return;
  if (PanelAnimator* bullets = BulletBarAnim.Get()) {
    bullets->SetState(true);
    bullets->FadeIn();
  }
  if (PanelAnimator* hp = HpBarAnimator.Get()) {
    hp->SetState(true);
    hp->MoveIn();
  }
}

void PlayerController::SetGameOver() {
  // With detection left on, another obstacle during the continue offer would call Explode at zero
  // health with the retry spent, and so raise GameOver.
  SetRbState(false);
  ShakeCamera(1.0f);
  if (!WithUi) return;
  if (PanelAnimator* hp = HpBarAnimator.Get()) hp->MoveOut();
}

void PlayerController::Continue() {
  SetRbState(true);
  if (PathFollower* follower = PathFol.Get()) follower->SetEnabled(true);
  SetCurHp(MaxHp);
  if (game::HpBar* bar = HpBar.Get()) bar->ChangeHpTo(MaxHp);
  if (!WithUi) return;
  if (PanelAnimator* hp = HpBarAnimator.Get()) hp->MoveIn();
}

// With MaxHp 100 and 50 damage per collision, the second obstacle raises FirstGameOver; after
// Continue refills the health, two more raise GameOver. The flag is cleared before the broadcast,
// so handlers already see HasRetry as false.
void PlayerController::Explode() {
  if (_hasRetry) {
    _hasRetry = false;
    GameEvents::GameStateChange(GameStateAction::FirstGameOver);
    return;
  }
  GameEvents::GameStateChange(GameStateAction::GameOver);
}

void PlayerController::OnTrigEnter(engine::Collider& other) {
  if (other.sceneObject().Tag == "Obstacle") {
    // The obstacle may go (or be reused) while the hit plays out: look it up by its handle after.
    engine::SceneObject* parent = ParentOf(other);
    engine::Ref<Obstacle> obstacle(parent ? parent->GetComponentInParent<Obstacle>() : nullptr);
    OnObstacleCollision();
    if (Obstacle* o = obstacle.Get()) o->ResetWithAnimation();
  }
  if (other.sceneObject().Tag == "EnemyCollision") ShakeCamera(0.5f);
}

void PlayerController::OnObstacleCollision() {
  if (game::LocalAudio* audio = LocalAudio.Get()) audio->PlayClip("explosion");
  ReceiveDamage(DamagePerCollision);
  ShakeCamera(0.75f);
  engine::Haptics::Impact(engine::HapticStrength::Heavy);
}

void PlayerController::OnTrigExit(engine::Collider& other) {
  if (other.sceneObject().Tag != "Enemy") return;
  engine::SceneObject* parent = ParentOf(other);
  Enemy* e = parent ? parent->GetComponent<Enemy>() : nullptr;
  if (!e) return;
  // The link is cut on both sides, as each biker keeps its own list. RemoveTarget ignores a biker
  // that is not listed, and the range colour changes back only once the last target is gone.
  e->RemoveTarget(this);
  RemoveTarget(e);
  if (CurTargets.empty()) {
    if (engine::ParticleEffect* range = RangePs.Get()) range->ColorOverLifetime = NoEnemiesColor;
  }
}

void PlayerController::ShakeCamera(float dur) {
  if (_shakeCor) StopRoutine(_shakeCor);
  _shakeCor = StartRoutine(DoShake(dur, ShakeStrength));
}

engine::Routine PlayerController::DoShake(float dur, float strength) {
  // Real time, so a shake plays out while the game is paused for the continue offer.
  const engine::Vector3 start = _startCamRot.EulerAngles();
  float t = 0.0f;
  while (t < dur) {
    t += engine::Time::UnscaledDeltaTime();
    const float a = EaseCurve.Evaluate(t / dur);
    const engine::Vector3 e = engine::Random::InsideUnitSphere() * strength + start;
    if (engine::SceneObject* camera = CameraTrans.Get()) {
      // The curve's value blends from the shaken turn to the rest rotation. With the default
      // linear curve and strength 0.25, a shake half way through turns the camera by up to about
      // 0.125 degrees.
      camera->transform().SetLocalRotation(engine::Quaternion::Lerp(engine::Quaternion::Euler(e), _startCamRot, a));
    }
    co_await engine::NextFrame{};
  }
  // The last blend may stop short of rest, depending on the curve, so the exact rotation is set
  // here. A dur of 0 skips the loop, and its division, and comes straight to this.
  if (engine::SceneObject* camera = CameraTrans.Get()) camera->transform().SetLocalRotation(_startCamRot);
}

}  // namespace game
