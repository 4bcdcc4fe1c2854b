#pragma once
// Layers of one explosion: when the lead effect starts playing, the others play with it (fire
// with smoke and debris), so the game still plays a single effect. It sleeps while the lead is
// not playing; the lead's Play wakes it.
#include <vector>

#include "platform/effects/ParticleEffect.h"
#include "platform/runtime/Component.h"

namespace content {

class BurstChain : public engine::Behaviour {
 public:
  engine::Ref<engine::ParticleEffect> Lead;
  std::vector<engine::Ref<engine::ParticleEffect>> Layers;

  void Tick() override;

 private:
  bool _wasEmitting = false;
  float _lastTime = 0.0f;
  engine::Ref<engine::ParticleEffect> _heard;  // the lead that wakes it
};

}  // namespace content
