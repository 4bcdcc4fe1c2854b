/*
 * Owns a list of tweens and moves its object's transform towards their ends. Add stamps an id and
 * the creation frame; Tick starts a tween in a later frame through Begin, steps it with Apply and
 * finishes it with ApplyEnd. Killing only sets the dead flag, so the list isn't shortened while
 * Tick walks it; Tick erases dead entries at the end. Tweens run in the order they were added, so
 * of two on the same property the later one writes last.
 */
#include "platform/animation/TweenRunner.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Time.h"
#include "platform/runtime/Transform.h"

namespace engine {
namespace {

// Spherical interpolation along the shorter arc: an even turn rate, unlike a normalised lerp.
Quaternion Slerp(Quaternion a, Quaternion b, float t) {
  float dot = Quaternion::Dot(a, b);
  // A quaternion and its negative are the same rotation, so flipping one takes the shorter way.
  // From 0 to 270 degrees about one axis, dot is -0.707, and the turn becomes 90 degrees the other
  // way.
  if (dot < 0.0f) {
    b = {-b.x, -b.y, -b.z, -b.w};
    dot = -dot;
  }
  // Nearly equal rotations bring sinTheta close to zero, which the weights below divide by.
  if (dot > 0.9995f) return Quaternion::LerpUnclamped(a, b, t);
  const float theta = std::acos(std::min(dot, 1.0f));
  const float sinTheta = std::sin(theta);
  const float wa = std::sin((1.0f - t) * theta) / sinTheta;
  const float wb = std::sin(t * theta) / sinTheta;
  return Quaternion(a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb).Normalized();
}

}  // namespace

float TweenRunner::OutQuad(float t) {
  const float u = 1.0f - Mathf::Clamp01(t);
  return 1.0f - u * u;
}

uint32_t TweenRunner::Add(Tween tween) {
  tween.id = nextId_++;
  tween.createdFrame = Time::FrameCount();
  if (!(tween.duration > 0.0f)) tween.duration = 0.0f;
  tweens_.push_back(std::move(tween));
  return tweens_.back().id;
}

uint32_t TweenRunner::AddMovePath(std::vector<Vector3> waypoints, float duration, int resolution,
                                  std::function<void()> onStart) {
  Tween t;
  t.kind = Kind::MovePath;
  t.duration = duration;
  t.waypoints = std::move(waypoints);
  t.resolution = resolution;
  t.onStart = std::move(onStart);
  return Add(std::move(t));
}

uint32_t TweenRunner::AddRotate(Quaternion target, float duration, std::function<void()> onStart) {
  Tween t;
  t.kind = Kind::Rotate;
  t.duration = duration;
  t.to = target.Normalized();
  t.onStart = std::move(onStart);
  return Add(std::move(t));
}

void TweenRunner::Kill(uint32_t id, bool complete) {
  for (Tween& t : tweens_) {
    if (t.id != id || t.dead) continue;
    // Also works on a tween that hasn't begun, since ApplyEnd reads the waypoints or target, not
    // what Begin sets; the start callback isn't called.
    if (complete) ApplyEnd(t);
    t.dead = true;
  }
}

int TweenRunner::KillAll(bool complete) {
  int killed = 0;
  for (Tween& t : tweens_) {
    if (t.dead) continue;
    if (complete) ApplyEnd(t);
    t.dead = true;
    ++killed;
  }
  return killed;
}

bool TweenRunner::IsActive(uint32_t id) const {
  return std::any_of(tweens_.begin(), tweens_.end(), [id](const Tween& t) { return t.id == id && !t.dead; });
}

int TweenRunner::ActiveCount() const {
  return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(), [](const Tween& t) { return !t.dead; }));
}

void TweenRunner::Begin(Tween& tween) {
  tween.started = true;
  if (tween.kind == Kind::MovePath) {
    tween.path = TweenPath(transform().LocalPosition(), tween.waypoints, tween.resolution);
  } else {
    tween.from = transform().LocalRotation();
  }
}

void TweenRunner::Apply(const Tween& tween, float eased) {
  if (tween.kind == Kind::MovePath) {
    transform().SetLocalPosition(tween.path.PointAtFraction(eased));
  } else {
    transform().SetLocalRotation(Slerp(tween.from, tween.to, eased));
  }
}

void TweenRunner::ApplyEnd(const Tween& tween) {
  if (tween.kind == Kind::MovePath) {
    if (!tween.waypoints.empty()) transform().SetLocalPosition(tween.waypoints.back());
  } else {
    transform().SetLocalRotation(tween.to);
  }
}

void TweenRunner::Tick() {
  const float dt = Time::DeltaTime();
  const uint64_t frame = Time::FrameCount();
  // Callbacks may add tweens (they wait for the next frame) or kill any; only indices are kept
  // across a callback, since adding can move the list.
  const size_t count = tweens_.size();
  for (size_t i = 0; i < count; ++i) {
    if (tweens_[i].dead || tweens_[i].createdFrame >= frame) continue;
    if (!tweens_[i].started) {
      Begin(tweens_[i]);
      // Moved to a local first, because a callback that adds tweens may reallocate the list and
      // move the stored function while it runs.
      if (auto onStart = std::move(tweens_[i].onStart)) onStart();
      if (tweens_[i].dead) continue;
    }
    Tween& t = tweens_[i];
    t.elapsed += dt;
    // A zero duration ends here on its first step, so the division below never sees a zero
    // divisor.
    if (t.elapsed >= t.duration) {
      ApplyEnd(t);
      t.dead = true;
    } else {
      Apply(t, OutQuad(t.elapsed / t.duration));
    }
  }
  std::erase_if(tweens_, [](const Tween& t) { return t.dead; });
}

}  // namespace engine
