/*
 * Chooses the scene's main camera and maps points between world, screen and clip space. The point,
 * ray and projection methods start from SaneLens, so they agree on one repaired lens. Placement
 * comes from the transform's position and rotation alone, and the screen's size and aspect are
 * asked for again on each call.
 */
#include "platform/render/Camera.h"

#include <cmath>
#include <string>
#include <vector>

#include "platform/render/Screen.h"
#include "platform/runtime/Scene.h"
#include "platform/runtime/World.h"
#include "platform/base/Log.h"

namespace engine {
namespace {

Ref<Camera> cachedMain;

bool Usable(const Camera* c, const Scene& scene) { return c && &c->scene() == &scene && c->IsActiveAndEnabled(); }

}  // namespace

Camera* Camera::Main() {
  World* world = World::TryCurrent();
  if (!world) return nullptr;
  const Scene& scene = world->ActiveScene();
  Camera* cached = cachedMain.Get();
  // An untagged camera is only a fallback, so it is looked past again in case a tagged one came.
  if (Usable(cached, scene) && cached->sceneObject().CompareTag(kMainCameraTag)) return cached;

  static std::vector<Camera*> found;  // reused: no allocation once it has grown
  found.clear();
  scene.FindAll<Camera>(found);
  Camera* first = nullptr;
  // A tagged camera ends the search, since it beats an untagged one wherever that stands in the
  // list; `first` is kept for when none is tagged.
  Camera* tagged = nullptr;
  for (Camera* c : found) {
    if (!c->IsEnabled()) continue;
    if (!first) first = c;
    if (c->sceneObject().CompareTag(kMainCameraTag)) {
      tagged = c;
      break;
    }
  }
  Camera* result = tagged ? tagged : first;
  cachedMain = result;
  return result;
}

float Camera::Aspect() const { return Screen::Aspect(); }

Camera::Lens Camera::SaneLens() const {
  Lens lens{FieldOfView, NearClip, FarClip};
  bool bad = false;
  if (!std::isfinite(lens.fov) || !(lens.fov > 0.0f) || !(lens.fov < 180.0f)) {
    lens.fov = 60.0f;
    bad = true;
  }
  if (!std::isfinite(lens.nearClip) || !(lens.nearClip > 0.0f)) {
    lens.nearClip = 0.3f;
    bad = true;
  }
  // Checked last because it is measured against the near plane as already repaired: near -1 and
  // far 0.2 become 0.3 and 1000.3. The public fields stay as set, so a later correction takes
  // effect on the next call.
  if (!std::isfinite(lens.farClip) || !(lens.farClip > lens.nearClip)) {
    lens.farClip = lens.nearClip + 1000.0f;
    bad = true;
  }
  if (bad && !reportedBadLens_) {
    reportedBadLens_ = true;
    Log::Warning("Camera on '" + sceneObject().Name + "': field of view " + std::to_string(FieldOfView) + ", near " +
                 std::to_string(NearClip) + ", far " + std::to_string(FarClip) +
                 " is not a usable lens (need 0 < fov < 180 and 0 < near < far); using fov " +
                 std::to_string(lens.fov) + ", near " + std::to_string(lens.nearClip) + ", far " +
                 std::to_string(lens.farClip));
  }
  return lens;
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  const Lens lens = SaneLens();
  const Transform& t = transform();
  Vector3 local = Quaternion::Inverse(t.Rotation()) * (world - t.Position());
  const float tanHalf = std::tan(lens.fov * 0.5f * Mathf::Deg2Rad);
  // A point on the camera plane has no projection; a tiny depth keeps the result finite.
  float depth = local.z;
  if (std::fabs(depth) < 1e-6f) depth = depth < 0.0f ? -1e-6f : 1e-6f;
  // With a 90 degree field, aspect 2 and a 200 by 100 screen, local (2, 1, 4) gives 0.25 on both
  // axes and so the pixel (125, 62.5).
  const float ndcX = local.x / (depth * tanHalf * Aspect());
  const float ndcY = local.y / (depth * tanHalf);
  const float w = static_cast<float>(Screen::Width());
  const float h = static_cast<float>(Screen::Height());
  return {(ndcX + 1.0f) * 0.5f * w, (ndcY + 1.0f) * 0.5f * h, local.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  const Lens lens = SaneLens();
  const float tanHalf = std::tan(lens.fov * 0.5f * Mathf::Deg2Rad);
  const float ndcX = screen.x / static_cast<float>(Screen::Width()) * 2.0f - 1.0f;
  const float ndcY = screen.y / static_cast<float>(Screen::Height()) * 2.0f - 1.0f;
  // Multiplying by the depth undoes the divide in WorldToScreenPoint, so a depth of 0 gives the
  // camera's own position for any pixel.
  Vector3 local{ndcX * tanHalf * Aspect() * screen.z, ndcY * tanHalf * screen.z, screen.z};
  const Transform& t = transform();
  return t.Position() + t.Rotation() * local;
}

Ray Camera::ScreenPointToRay(Vector2 screen) const {
  const Lens lens = SaneLens();
  const Transform& t = transform();
  Vector3 nearPoint = ScreenToWorldPoint({screen.x, screen.y, lens.nearClip});
  // Rays of a perspective camera run out from its position, so the difference is the direction;
  // SaneLens keeps the near distance above 0, without which it would vanish.
  return Ray(nearPoint, nearPoint - t.Position());
}

Matrix4x4 Camera::ViewMatrix() const {
  const Transform& t = transform();
  // The rightmost matrix acts first: the camera's position is moved to the origin, then its
  // rotation is undone.
  return Matrix4x4::Rotate(Quaternion::Inverse(t.Rotation())) * Matrix4x4::Translate(-t.Position());
}

Matrix4x4 Camera::ProjectionMatrix() const {
  const Lens lens = SaneLens();
  return Matrix4x4::Perspective(lens.fov, Aspect(), lens.nearClip, lens.farClip);
}

}  // namespace engine
