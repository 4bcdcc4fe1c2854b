/*
 * Flies a bullet and settles its single hit. Creation records the speed and constraints that a hit
 * overwrites, enabling restores the first and disabling the second, so a reused bullet starts as
 * it was made. The first frame finds the body and books the end of an unspent bullet; from then on
 * each physics step renews the velocity until a contact sets the speed to zero.
 */
#include "enemies/TurretBullet.h"

#include "core/IDamageable.h"
#include "platform/runtime/Fields.h"
#include "platform/effects/ParticleEffect.h"
#include "platform/effects/SpawnPool.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Contact.h"
#include "platform/runtime/Scene.h"

namespace game {

float TurretBullet::EffectDuration(const engine::SceneObject& effect) {
  const engine::ParticleEffect* particles = effect.GetComponent<engine::ParticleEffect>();
  if (!particles && effect.transform().ChildCount() > 0) {
    particles = effect.transform().Child(0).sceneObject().GetComponent<engine::ParticleEffect>();
  }
  // An effect without particles gives 0, so its caller releases it with no delay.
  return particles ? particles->Duration : 0.0f;
}

void TurretBullet::OnCreate() {
  _launchSpeed = speed;
  if (const engine::Rigidbody* body = GetComponent<engine::Rigidbody>()) _launchConstraints = body->Constraints;
}

void TurretBullet::OnEnable() {
  speed = _launchSpeed;
  _hasHit = false;
}

void TurretBullet::OnDisable() {
  // The body is out of the world by now (it comes first on the object); it is made again with
  // these when the bullet is fired again.
  if (engine::Rigidbody* body = rb.Get()) body->SetConstraints(_launchConstraints);
}

void TurretBullet::Leave(float delay) {
  if (Detached.empty()) {
    engine::SpawnPool::Of(scene()).Retire(sceneObject(), delay);
  } else {
    // Nothing here parents the detached children again, so a bullet that has such a list cannot
    // serve twice.
    scene().Destroy(sceneObject(), delay);
  }
}

void TurretBullet::OnFirstFrame() {
  rb = GetComponent<engine::Rigidbody>();
  if (flash) {
    engine::SpawnPool& effects = engine::SpawnPool::Of(scene());
    engine::SceneObject& f = effects.Spawn(flash, transform().Position(), engine::Quaternion::Identity());
    f.transform().SetRotation(engine::Quaternion::LookRotation(transform().Forward()));
    effects.Release(f, EffectDuration(f));
  }
  Leave(kLifetime);
}

void TurretBullet::PhysicsStep() {
  if (speed == 0.0f) return;
  if (engine::Rigidbody* body = rb.Get()) body->SetVelocity(transform().Forward() * speed);
}

void TurretBullet::OnContactBegin(const engine::Contact& contact) {
  // One hit per bullet: contacts reported in the same step after the first find it spent.
  if (_hasHit) return;
  _hasHit = true;
  if (engine::Rigidbody* body = rb.Get()) {
    body->SetConstraints(engine::RigidbodyConstraints::FreezeAll);
    body->SetVelocity(engine::Vector3::Zero());
  }
  // Zero speed makes PhysicsStep return early; otherwise it would set a flying velocity on the
  // stopped body again.
  speed = 0.0f;

  // A contact without points falls back to the bullet's own position and an upward normal, so the
  // effect still has a place and a direction.
  engine::ContactPoint c{transform().Position(), engine::Vector3::Up(), 0.0f};
  if (contact.pointCount > 0) c = contact.points[0];
  const engine::Quaternion rot = engine::Quaternion::FromToRotation(engine::Vector3::Up(), c.normal);
  // With a contact at height 2, an upward normal and a hitOffset of 0.1, the effect appears at
  // height 2.1.
  const engine::Vector3 pos = c.point + c.normal * hitOffset;
  if (hit) {
    engine::SpawnPool& effects = engine::SpawnPool::Of(scene());
    engine::SceneObject& effect = effects.Spawn(hit, pos, rot);
    engine::Transform& t = effect.transform();
    if (UseFirePointRotation) {
      t.SetRotation(transform().Rotation() * engine::Quaternion::Euler(0.0f, 180.0f, 0.0f));
    } else if (rotationOffset != engine::Vector3::Zero()) {
      t.SetRotation(engine::Quaternion::Euler(rotationOffset));
    } else {
      // The effect already stands hitOffset along the normal, so this direction is the normal
      // times 1 - hitOffset: at the default 0 it faces straight out from the surface.
      t.SetRotation(engine::Quaternion::LookRotation((c.point + c.normal) - t.Position()));
    }
    effects.Release(effect, EffectDuration(effect));
  }
  // The children are unparented before Leave, so they are no longer under the bullet when it is
  // taken out of play.
  for (const engine::Ref<engine::SceneObject>& child : Detached) {
    if (engine::SceneObject* o = child.Get()) o->transform().SetParent(nullptr, true);
  }
  if (contact.collider) {
    if (IDamageable* target = contact.collider->sceneObject().GetComponent<IDamageable>()) target->TakeDamage(kDamage);
  }
  Leave(0.0f);
}

void TurretBullet::Fields(engine::FieldVisitor& v) {
  v.Reference("hit", hit, engine::kRequired);
  v.Reference("flash", flash, engine::kRequired);
  v.Reference("rb", rb, engine::kRequired);
}

}  // namespace game
