#pragma once
// Passes the contacts and trigger events of its scene object's collider on to a listener that
// lives elsewhere (a biker whose collider sits on a child object). Only beginnings are passed.
#include "movement/ICollisionReceiver.h"
#include "platform/runtime/Component.h"

namespace game {

class ColliderHost : public engine::Behaviour {
 public:
  void Initialize(ICollisionReceiver* listener);
  ICollisionReceiver* Listener() const;

  void OnContactBegin(const engine::Contact& contact) override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

 private:
  ICollisionReceiver* _listener = nullptr;
  engine::Ref<engine::Component> _listenerComponent;  // when the listener is a component
};

}  // namespace game
