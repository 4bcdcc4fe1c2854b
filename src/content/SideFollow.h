#pragma once
// Keeps another object (Follower, a sibling) at a share of this object's local x, each tick after
// this object's own movers: the ride's camera follows the rider across the road by that share, so
// a rider at the road's edge stays in the picture while the road still slides under the bike.
#include "platform/runtime/Component.h"

namespace content {

class SideFollow : public engine::Behaviour {
 public:
  engine::Ref<engine::SceneObject> Follower;
  float Share = 0.6f;  // 0: the follower stays put; 1: it keeps straight behind this object

  void OnCreate() override;
  void Tick() override;

 private:
  float _startX = 0.0f;  // the follower's own x, which the share is added to
};

}  // namespace content
