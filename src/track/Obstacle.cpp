/*
 * Takes a pooled obstacle through its life: shown by Appear, then blown up by Explode or put away
 * by one of the resets. OnCreate caches the components and boxes the other methods work on, so it
 * must run before them. Explode leaves the _exploded flag set, and Appear reads it to decide
 * whether Restore is needed. The obstacle's own collider is switched by Explode and Restore, the
 * box colliders by Appear and the resets.
 */
#include "track/Obstacle.h"

#include <array>

#include "enemies/Enemy.h"
#include "platform/runtime/Fields.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/runtime/SceneCheck.h"
#include "platform/runtime/SceneObject.h"
#include "platform/base/Time.h"
#include "platform/services/Haptics.h"
#include "track/PickUp.h"

namespace game {

using engine::Vector3;

void Obstacle::OnCreate() {
  _localAudio = sceneObject().GetComponent<game::LocalAudio>();
  _collider = sceneObject().GetComponent<engine::Collider>();
  _animator = sceneObject().GetComponent<engine::Animator>();
  std::vector<ObstacleBox*> boxes;
  sceneObject().GetComponentsInChildren(boxes);
  _boxes.assign(boxes.begin(), boxes.end());
  // Boxes stay non-solid until Appear turns them on.
  SetBoxCollidersEnabled(false);
}

void Obstacle::SetBoxCollidersEnabled(bool enabled) {
  for (const auto& box : _boxes) {
    if (!box) continue;
    if (engine::Collider* c = box->BoxCollider.Get()) c->SetEnabled(enabled);
  }
}

void Obstacle::Appear() {
  // A pooled instance blown up earlier in the run comes back whole, not as an invisible row.
  if (_exploded) Restore();
  sceneObject().SetActive(true);
  // Undoes what a reset may have left: box colliders off and boxes shrunk by DoScaleDown.
  for (const auto& box : _boxes) {
    if (!box) continue;
    if (engine::Collider* c = box->BoxCollider.Get()) c->SetEnabled(true);
    if (engine::SceneObject* part = box->BoxParent.Get()) part->SetActive(true);
    box->transform().SetLocalScale(Vector3::One());
  }
}

std::vector<engine::Vector2> Obstacle::GetPaths(float curDistance) const {
  std::vector<engine::Vector2> paths;
  GetPaths(curDistance, paths);
  return paths;
}

void Obstacle::GetPaths(float curDistance, std::vector<engine::Vector2>& out) const {
  out.clear();
  out.reserve(TargetPathsEnters.size());
  for (const auto& marker : TargetPathsEnters) {
    // A lost marker gives no lane, so the row can be shorter than the marker list. Markers at x -2
    // and 2 with curDistance 120 give (-2, 120) and (2, 120).
    if (!marker) continue;
    out.emplace_back(marker->transform().LocalPosition().x, curDistance);
  }
}

// Feedback belongs to the hit: a direct Explode call gives neither the haptic nor the clip.
void Obstacle::TakeDamage(float) {
  Explode(true);
  engine::Haptics::Impact(engine::HapticStrength::Heavy);
  if (game::LocalAudio* audio = _localAudio.Get()) audio->PlayClip("explosion");
}

void Obstacle::Explode(bool invokeEvent) {
  std::array<engine::Collider*, kMaxCaught> caught{};
  const Vector3 centre = _model ? _model->transform().Position() : transform().Position();
  const int n = engine::Physics::OverlapSphere(centre, _explosionRadius, caught, engine::Layers::GetMask({"Enemy"}));
  std::vector<Enemy*> enemies;
  enemies.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    engine::Collider* c = caught[static_cast<size_t>(i)];
    // Enemy is looked up on the collider's parent object, not on the collider's own, so a collider
    // without a parent is passed over.
    engine::Transform* parent = c && c->IsAlive() ? c->transform().Parent() : nullptr;
    Enemy* enemy = parent ? parent->sceneObject().GetComponent<Enemy>() : nullptr;
    if (!enemy) continue;
    enemies.push_back(enemy);
    enemy->Explode(false, false);
  }
  if (engine::ParticleEffect* ps = _explosionPosition.Get()) ps->Play();
  _exploded = true;
  if (engine::Collider* c = _collider.Get()) c->SetEnabled(false);
  if (engine::SceneObject* model = _model.Get()) model->SetActive(false);
  // Raised last, with the obstacle already flagged and its model hidden. The list is local to this
  // call, so a handler that needs it later must copy it.
  if (invokeEvent && OnExploded.Count() > 0) OnExploded.Raise(this, enemies);
}

// Does not touch box colliders or scales, which Appear puts right.
void Obstacle::Restore() {
  _exploded = false;
  for (const auto& o : _restoreObjects) {
    if (o) o->SetActive(true);
  }
  if (engine::Collider* c = _collider.Get()) c->SetEnabled(true);
  if (engine::Animator* animator = _animator.Get()) animator->SetTrigger("Restore");
}

void Obstacle::ResetWithAnimation() {
  SetBoxCollidersEnabled(false);
  // A shrink still running is stopped first, or two routines would set the same scales.
  if (_scaleCor) StopRoutine(_scaleCor);
  _scaleCor = StartRoutine(DoScaleDown());
  if (game::PickUp* pickUp = PickUp.Get()) {
    pickUp->RemoveVisuals();
    PickUp = nullptr;
  }
}

engine::Routine Obstacle::DoScaleDown() {
  float t = 0.0f;
  do {
    t += engine::Time::DeltaTime();
    // At t = 0.3 the boxes are at half size. The loop ends once t reaches 0.5, and deactivating
    // the object hides what is left.
    const Vector3 scale = Vector3::Lerp(Vector3::One(), Vector3::Zero(), t / 0.6f);
    for (const auto& box : _boxes) {
      if (box) box->transform().SetLocalScale(scale);
    }
    co_await engine::NextFrame{};
  } while (t < 0.5f);
  sceneObject().SetActive(false);
}

void Obstacle::ResetInstantly() {
  sceneObject().SetActive(false);
  SetBoxCollidersEnabled(false);
  PickUp = nullptr;
}

void Obstacle::StartPersistentParticle() {
  for (const auto& box : _boxes) {
    if (engine::ParticleEffect* ps = box ? box->ExplosionPs.Get() : nullptr) ps->SetEmission(true);
  }
}

void Obstacle::StopPersistentParticles() {
  for (const auto& box : _boxes) {
    if (engine::ParticleEffect* ps = box ? box->ExplosionPs.Get() : nullptr) ps->SetEmission(false);
  }
}

void Obstacle::Fields(engine::FieldVisitor& v) {
  v.Reference("_model", _model, engine::kRequired);
  v.Reference("_explosionPosition", _explosionPosition, engine::kRequired);
  v.References("TargetPathsEnters", TargetPathsEnters, engine::kRequired);
}

void Obstacle::CheckReferences(engine::SceneCheck& check) const {
  // TakeDamage skips its sound without this component, so the check is what reports the gap.
  check.Require(GetComponent<LocalAudio>() != nullptr, "LocalAudio", "is not on its object");
}

}  // namespace game
