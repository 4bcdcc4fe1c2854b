/*
 * Normalises the direction on construction, so GetPoint's distance is a true length.
 */
#include "platform/render/Ray.h"

namespace engine {

Ray::Ray(Vector3 origin, Vector3 direction) : Origin(origin) {
  Vector3 d = direction.Normalized();
  Direction = d == Vector3::Zero() ? Vector3::Forward() : d;
}

}  // namespace engine
