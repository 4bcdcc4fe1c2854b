#pragma once
// Conversions between the engine's math types and Bullet's. Both use the same quaternion algebra,
// so values copy across as they are.
#include <btBulletDynamicsCommon.h>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace engine::bullet {

inline btVector3 ToBt(Vector3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion ToBt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
inline btTransform MakeTransform(Vector3 position, Quaternion rotation) {
  return btTransform(ToBt(rotation), ToBt(position));
}
inline btVector3 AbsScale(Vector3 s) { return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}; }

// What a collision object's user index says it stands for.
enum ObjectKind : int { kQuery = 0, kStandalone = 1, kBody = 2 };

}  // namespace engine::bullet
