/*
 * Each contact runs one chain: find the damageable on the struck body, hurt it, count it, show the
 * effect, and at the limit deactivate the object. Contacts with anything not damageable leave the
 * count unchanged.
 */
#include "enemies/EnemyObstacle.h"

#include "core/IDamageable.h"
#include "platform/runtime/Fields.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Contact.h"
#include "platform/physics/Rigidbody.h"

namespace game {

void EnemyObstacle::OnEnable() { _crushes = 0; }

void EnemyObstacle::OnContactBegin(const engine::Contact& contact) {
  // Switched off by an earlier contact of the same step: it crushes no more.
  if (!sceneObject().ActiveInHierarchy()) return;
  // The rigid body's object goes before the collider's, so a body touched through a child collider
  // is still found.
  engine::SceneObject* body = contact.rigidbody  ? &contact.rigidbody->sceneObject()
                              : contact.collider ? &contact.collider->sceneObject()
                                                 : nullptr;
  IDamageable* target = body ? body->GetComponent<IDamageable>() : nullptr;
  if (!target) return;
  target->TakeDamage(kCrushDamage);
  ++_crushes;
  if (engine::ParticleEffect* effect = _crushEffect.Get()) {
    if (contact.pointCount > 0) effect->transform().SetPosition(contact.points[0].point);
    if (!effect->IsPlaying()) effect->Play();
  }
  // With the default limit of 5, the fifth crush still deals its damage first.
  if (_crushes >= _maxCrushesCount) sceneObject().SetActive(false);
}

void EnemyObstacle::Fields(engine::FieldVisitor& v) { v.Reference("_crushEffect", _crushEffect, engine::kRequired); }

}  // namespace game
