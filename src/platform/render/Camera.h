#pragma once
// A perspective camera: what the renderer draws from and what the game projects through (aiming
// rays, markers over objects). It looks down its object's +z with y up, left-handed; the whole
// Screen is its viewport.
#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/render/Ray.h"
#include "platform/runtime/Component.h"

namespace engine {

class Camera : public Behaviour {
 public:
  static constexpr const char* kMainCameraTag = "MainCamera";

  Color BackgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
  // With a sky, what nothing solid covers shades from BackgroundColor level with the eye (the
  // horizon) to SkyColor straight overhead, rather than BackgroundColor alone.
  bool DrawSky = false;
  Color SkyColor{0.19f, 0.30f, 0.47f, 1.0f};
  float FieldOfView = 60.0f;  // vertical, degrees
  float NearClip = 0.3f;
  float FarClip = 1000.0f;

  // The first enabled camera on an active object tagged "MainCamera" in the active scene, else the
  // first enabled camera there, else null. The answer is cached and checked on every call.
  static Camera* Main();

  // Screen width over height.
  float Aspect() const;

  // x, y in pixels from the bottom-left corner of the Screen; z is the distance in front of the
  // camera along its forward (negative behind it, where x and y come out mirrored).
  Vector3 WorldToScreenPoint(Vector3 world) const;
  // The inverse: a pixel position plus z, the distance along the camera's forward.
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  // The ray from the near plane through a pixel position (bottom-left origin).
  Ray ScreenPointToRay(Vector2 screen) const;
  Ray ScreenPointToRay(Vector3 screen) const { return ScreenPointToRay(Vector2{screen.x, screen.y}); }

  // World to camera space (camera at the origin looking down +z); the object's scale is ignored.
  Matrix4x4 ViewMatrix() const;
  // Camera space to OpenGL clip space; see Matrix4x4::Perspective.
  Matrix4x4 ProjectionMatrix() const;

 private:
  struct Lens {
    float fov, nearClip, farClip;
  };
  // The lens actually used: a field out of range is replaced (and reported once per camera).
  Lens SaneLens() const;

  mutable bool reportedBadLens_ = false;
};

}  // namespace engine
