#pragma once
// Receives the contacts and trigger events of a collider that sits on another scene object,
// through the ColliderHost placed on that object.
namespace engine {
struct Contact;
class Collider;
}  // namespace engine

namespace game {

class ICollisionReceiver {
 public:
  virtual ~ICollisionReceiver() = default;
  virtual void OnCollision(const engine::Contact& collision) = 0;
  virtual void OnTrigEnter(engine::Collider& other) = 0;
  virtual void OnTrigExit(engine::Collider& other) = 0;
};

}  // namespace game
