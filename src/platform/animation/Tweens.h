#pragma once
// Tweening a transform's local placement over scaled time, with the OutQuad ease (see
// TweenRunner for when a tween starts and how it ends).
//
//   Tweens::MoveLocalPath(camera, {a, b, c}, 5.0f, [&] { Tweens::RotateLocal(camera, view, 5.0f); });
#include <functional>
#include <vector>

#include "platform/animation/TweenHandle.h"
#include "platform/math/Vector3.h"

namespace engine {

class Transform;

class Tweens {
 public:
  // Moves the local position along a Catmull-Rom curve that starts where the transform is when
  // the tween starts and passes through `points` in order, at an even speed along the curve
  // (measured with `resolution` pieces per segment), ending exactly on the last point.
  // `onStart` runs once, when the tween starts. No points: a warning and no tween.
  static TweenHandle MoveLocalPath(Transform& target, std::vector<Vector3> points, float duration,
                                   std::function<void()> onStart = {}, int resolution = 10);
  // Turns the local rotation to Euler(`euler`) the shortest way, ending exactly on it.
  static TweenHandle RotateLocal(Transform& target, Vector3 euler, float duration, std::function<void()> onStart = {});
  // Kills every tween on the target; returns how many there were.
  static int Kill(Transform& target, bool complete = false);
};

}  // namespace engine
