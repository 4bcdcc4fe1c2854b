/*
 * Places the coin's visible part at a random sideways offset and adds its reference to the base
 * pickup's fields.
 */
#include "track/CoinPickUp.h"

#include "platform/runtime/Fields.h"
#include "platform/runtime/SceneObject.h"
#include "platform/services/Random.h"

namespace game {

void CoinPickUp::SetRandomLocalX(float maxX) {
  engine::SceneObject* main = MainTrans.Get();
  if (!main) return;
  // Replaces the whole local position, so earlier y and z are lost.
  main->transform().SetLocalPosition({engine::Random::Range(-maxX, maxX), 0.75f, 0.0f});
}

void CoinPickUp::Fields(engine::FieldVisitor& v) {
  PickUp::Fields(v);
  v.Reference("MainTrans", MainTrans, engine::kRequired);
}

}  // namespace game
