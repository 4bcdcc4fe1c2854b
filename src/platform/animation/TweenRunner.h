#pragma once
// Runs the tweens of one scene object, on that object's own transform. Tweens::... adds one to
// the object the first time it is needed; game code rarely touches it directly.
//
// A tween starts on the first tick of the runner in a frame after the one it was created in
// (so a tween made anywhere in frame N starts in frame N+1, whatever the tick order): it reads
// its start value from the transform, calls its on-start callback, and takes that frame's time
// as its first step. It advances with scaled frame time, eased by OutQuad, and on its last step
// puts exactly its end value in place. A disabled or inactive runner holds its tweens still.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/animation/TweenPath.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/runtime/Component.h"

namespace engine {

class TweenRunner : public Behaviour {
 public:
  // Returns the tween's id, for TweenHandle.
  uint32_t AddMovePath(std::vector<Vector3> waypoints, float duration, int resolution, std::function<void()> onStart);
  uint32_t AddRotate(Quaternion target, float duration, std::function<void()> onStart);

  void Kill(uint32_t id, bool complete);
  // Kills every tween; returns how many there were.
  int KillAll(bool complete);
  bool IsActive(uint32_t id) const;
  int ActiveCount() const;

  void Tick() override;

  // The default ease: fast at first, gently settling, f(t) = 1 - (1 - t)^2.
  static float OutQuad(float t);

 private:
  enum class Kind { MovePath, Rotate };
  struct Tween {
    uint32_t id = 0;
    Kind kind = Kind::MovePath;
    float duration = 0.0f;
    float elapsed = 0.0f;
    uint64_t createdFrame = 0;
    bool started = false;
    bool dead = false;
    std::function<void()> onStart;
    std::vector<Vector3> waypoints;
    int resolution = 10;
    TweenPath path;
    Quaternion from;
    Quaternion to;
  };

  uint32_t Add(Tween tween);
  void Begin(Tween& tween);
  void Apply(const Tween& tween, float eased);
  void ApplyEnd(const Tween& tween);

  std::vector<Tween> tweens_;
  uint32_t nextId_ = 1;
};

}  // namespace engine
