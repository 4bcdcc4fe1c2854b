/*
 * Damage flows through ReceiveDamage, which stores the new health, wakes the watchers, moves the
 * bar and last calls the virtual Explode, where a subclass decides what dying means. SetDeath is a
 * separate step: nothing here leads from Explode to it, so a subclass has to call it. References
 * are looked up when used and skipped when empty.
 */
#include "movement/BaseBiker.h"

#include <algorithm>

#include "hud/HpBar.h"
#include "movement/ColliderHost.h"
#include "platform/runtime/Fields.h"
#include "platform/math/Mathf.h"
#include "platform/runtime/SceneObject.h"
#include "platform/base/Time.h"

namespace game {

using engine::Mathf::Lerp;

void BaseBiker::OnCreate() {
  engine::Collider* collider = BikeCollider.Get();
  if (collider && ListensToCollider()) {
    engine::SceneObject& host = collider->sceneObject();
    auto* colliderHost = host.GetComponent<ColliderHost>();
    // A host already on the object is reused; it holds one listener, so initializing it for this
    // biker replaces any earlier one.
    if (!colliderHost) colliderHost = &host.AddComponent<ColliderHost>();
    colliderHost->Initialize(this);
  }
  StopPersistentParticles();
}

void BaseBiker::ReceiveDamage(int dmg) {
  const float h = static_cast<float>(engine::Mathf::RoundToInt(_curHp));
  // Health 62.5 with 50 damage rounds to 62 and becomes 12. The inner max keeps the upper bound
  // from dropping below the lower one, which std::clamp requires.
  _curHp = std::clamp(h - static_cast<float>(dmg), 0.0f, std::max(MaxHp, 0.0f));
  _watchers.WakeAll();
  if (game::HpBar* bar = HpBar.Get()) bar->ChangeHpTo(_curHp);
  // No flag marks a biker as dead, so a further hit at zero health calls Explode again.
  if (_curHp < 1.0f) Explode();
}

// Stores the value as given, without clamping, moving the bar or calling Explode; callers see to
// those.
void BaseBiker::SetCurHp(float hp) {
  _curHp = hp;
  _watchers.WakeAll();
}

void BaseBiker::ShowModel(bool shown) {
  if (engine::SceneObject* model = BikeModelParent.Get()) model->SetActive(shown);
  _watchers.WakeAll();
}

void BaseBiker::WakeOnChange(engine::Behaviour& watcher) { _watchers.Add(watcher); }

void BaseBiker::StartPersistentParticles() {
  for (const auto& ps : PersistentPs) {
    if (engine::ParticleEffect* p = ps.Get()) p->SetEmission(true);
  }
}

void BaseBiker::StopPersistentParticles() {
  for (const auto& ps : PersistentPs) {
    if (engine::ParticleEffect* p = ps.Get()) p->SetEmission(false);
  }
}

void BaseBiker::SetDeath() {
  ShowModel(false);
  if (PathFollower* follower = PathFol.Get()) follower->SetEnabled(false);
  if (engine::Collider* collider = BikeCollider.Get()) collider->SetEnabled(false);
  StopPersistentParticles();
  StartRoutine(DoAnimateDeath(5.0f, 1.0f));
}

engine::Routine BaseBiker::DoAnimateDeath(float speedBoost, float dur) {
  // Each phase lasts half of `dur` but divides by the whole of it, so the speed rises half way to
  // the boost and then falls half way to a stop.
  PathFollower* follower = PathFol.Get();
  if (!follower) co_return;
  // The follower can be destroyed between frames, so the routine resumes through this handle and
  // ends once it is empty.
  const engine::Ref<PathFollower> ref(follower);
  const float s0 = follower->MovementSpeed;
  const float half = dur * 0.5f;
  float t = 0.0f;
  while (t < half) {
    t += engine::Time::DeltaTime();
    if (!ref) co_return;
    // From speed 10 with a boost of 5 and a dur of 1, this phase climbs to about 12.5; the next
    // starts near 15 and ends near 7.5.
    ref->MovementSpeed = Lerp(s0, s0 + speedBoost, t / dur);
    co_await engine::NextFrame{};
  }
  t = 0.0f;
  while (t < half) {
    t += engine::Time::DeltaTime();
    if (!ref) co_return;
    ref->MovementSpeed = Lerp(s0 + speedBoost, 0.0f, t / dur);
    co_await engine::NextFrame{};
  }
  if (ref) ref->SetEnabled(false);
}

void BaseBiker::SetRbState(bool active) {
  if (engine::Rigidbody* rb = Rb.Get()) rb->SetDetectCollisions(active);
}

void BaseBiker::AddTarget(BaseBiker* target) { CurTargets.push_back(target); }

void BaseBiker::RemoveTarget(BaseBiker* target) {
  // AddTarget does not check for duplicates and this erases only the first match, so a target
  // added twice must be removed twice.
  auto it = std::find(CurTargets.begin(), CurTargets.end(), target);
  if (it != CurTargets.end()) CurTargets.erase(it);
}

void BaseBiker::ResetTargets() { CurTargets.clear(); }

void BaseBiker::StopShooting() {
  if (ShotDelayCor) StopRoutine(ShotDelayCor);
  if (ShotCycleCor) StopRoutine(ShotCycleCor);
}

void BaseBiker::Fields(engine::FieldVisitor& v) {
  v.Reference("PathFol", PathFol, engine::kRequired);
  v.Reference("BikeModelParent", BikeModelParent, engine::kRequired);
  v.Reference("LocalTrans", LocalTrans, engine::kRequired);
  v.Reference("BikeCollider", BikeCollider, engine::kRequired);
  v.Field("WithUi", WithUi, engine::kOptional);
  v.Reference("HpBar", HpBar, engine::RequiredIf(WithUi));
  v.Reference("ExplosionPs", ExplosionPs, engine::kRequired);
  v.Reference("LocalAudio", LocalAudio, engine::kRequired);
  v.Reference("Rb", Rb, engine::kRequired);
}

}  // namespace game
