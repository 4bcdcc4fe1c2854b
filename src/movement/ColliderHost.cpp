/*
 * Forwards physics callbacks to the one listener set by Initialize, and drops them while there is
 * none.
 */
#include "movement/ColliderHost.h"

namespace game {

void ColliderHost::Initialize(ICollisionReceiver* listener) {
  _listener = listener;
  // The cast gives null for a listener that is no component; the handle then stays unset, Listener
  // skips the destroyed check, and the listener must outlive this host.
  _listenerComponent = dynamic_cast<engine::Component*>(listener);
}

ICollisionReceiver* ColliderHost::Listener() const {
  // A listener component that has been destroyed hears nothing more.
  if (_listenerComponent.IsSet() && !_listenerComponent) return nullptr;
  return _listener;
}

void ColliderHost::OnContactBegin(const engine::Contact& contact) {
  if (ICollisionReceiver* l = Listener()) l->OnCollision(contact);
}

void ColliderHost::OnTriggerEnter(engine::Collider& other) {
  if (ICollisionReceiver* l = Listener()) l->OnTrigEnter(other);
}

void ColliderHost::OnTriggerExit(engine::Collider& other) {
  if (ICollisionReceiver* l = Listener()) l->OnTrigExit(other);
}

}  // namespace game
