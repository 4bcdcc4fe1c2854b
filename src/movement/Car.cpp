#include "movement/Car.h"

#include "hud/HpBar.h"
#include "core/GameEvents.h"
#include "core/RoutineCollection.h"
#include "platform/runtime/Fields.h"
#include "platform/runtime/SceneObject.h"
#include "platform/runtime/World.h"

namespace game {
namespace {
engine::Ref<Car> carInstance;
}

Car* Car::Instance() {
  if (Car* cached = carInstance.Get()) return cached;
  engine::World* world = engine::World::TryCurrent();
  Car* found = world ? world->ActiveScene().FindFirst<Car>() : nullptr;
  carInstance = found;
  return found;
}

void Car::OnCreate() {
  carInstance = this;
  Follower = sceneObject().GetComponent<PathFollower>();
  Steering = sceneObject().GetComponent<game::Steering>();
  _onGameStateChangeSubscription =
      GameEvents::Instance().OnGameStateChange.Listen(engine::Handler::Of<&Car::OnGameStateChange>(this));
  if (PathFollower* f = Follower.Get()) f->SetEnabled(false);
}

void Car::OnGameStateChange(GameStateAction state) {
  switch (state) {
    case GameStateAction::GamePreStart:
      // The car waits where its run will begin, ahead of the player: the bunker is measured from
      // here, and enemies sent in around the player must not find it among them before it drives.
      if (PathFollower* f = Follower.Get()) f->MoveTo(SpawnDistance + PathFollower::PlayerDistance);
      break;
    case GameStateAction::GameStart:
      if (game::Steering* s = Steering.Get()) s->SetEnabled(true);
      if (engine::AnimationPlayer* bubble = _helpBubble.Get()) bubble->Play();
      // Two frames later, once every other component has handled GameStart.
      StartRoutine(RoutineCollection::DelayFrame([this] { OnGameStart(); }));
      break;
    default: break;
  }
}

void Car::OnGameStart() {
  if (PathFollower* f = Follower.Get()) {
    f->DistanceTravelled = SpawnDistance + PathFollower::PlayerDistance;
    f->MovementSpeed = PathFollower::PlayerSpeed;
    f->SetEnabled(true);
    f->Move();
  }
  _curHp = MaxHp;
  _dead = false;
  if (HpBar* bar = HealthBar.Get()) {
    bar->Init(static_cast<float>(MaxHp), static_cast<float>(MaxHp));
    bar->ChangeHpTo(static_cast<float>(_curHp));
    if (engine::Canvas* canvas = bar->Canvas.Get()) canvas->SetEnabled(true);
  }
  if (engine::SceneObject* model = ModelParent.Get()) model->SetActive(true);
  if (game::Steering* s = Steering.Get()) s->StartDodging();
}

void Car::TakeDamage(int dmg) {
  _curHp -= dmg;
  if (HpBar* bar = HealthBar.Get()) bar->ChangeHpTo(static_cast<float>(_curHp));
  if (engine::Animator* animator = Animator.Get()) animator->SetTrigger("Jump");
  if (engine::ParticleEffect* ps = DeathPs.Get()) ps->Play();
  // A car dies once a run: later hits on the wreck change its health but end nothing again, so the
  // loss is counted, reported and shown once.
  if (_curHp <= 0 && !_dead) Die();
}

void Car::Die() {
  _dead = true;
  if (engine::ParticleEffect* ps = DeathPs.Get()) ps->Play();
  if (engine::SceneObject* model = ModelParent.Get()) model->SetActive(false);
  if (HpBar* bar = HealthBar.Get()) {
    if (engine::Canvas* canvas = bar->Canvas.Get()) canvas->SetEnabled(false);
  }
  GameEvents::GameStateChange(GameStateAction::GameOver);
  OnDie.Raise();
}

void Car::Fields(engine::FieldVisitor& v) {
  v.Reference("Follower", Follower, engine::kRequired);
  v.Reference("ModelParent", ModelParent, engine::kRequired);
  v.Reference("DeathPs", DeathPs, engine::kRequired);
  v.Reference("Animator", Animator, engine::kRequired);
  v.Reference("HealthBar", HealthBar, engine::kRequired);
  v.Reference("_helpBubble", _helpBubble, engine::kRequired);
}

}  // namespace game
