/*
 * Compares the lead's playback with the previous tick and restarts the layers whenever a new run
 * begins.
 */
#include "content/BurstChain.h"

namespace content {

void BurstChain::Tick() {
  engine::ParticleEffect* lead = Lead.Get();
  if (!lead) return;
  const bool emitting = lead->IsEmitting();
  const float time = lead->PlaybackTime();
  // A smaller time, say 0.02 after 0.25, means it was replayed while still emitting.
  const bool started = emitting && (!_wasEmitting || time < _lastTime);
  _wasEmitting = emitting;
  _lastTime = time;
  if (!emitting) {
    if (_heard.Get() != lead) {
      lead->WakeOnPlay(*this);
      _heard = engine::Ref<engine::ParticleEffect>(*lead);
    }
    Sleep();
  }
  if (!started) return;
  for (const auto& layer : Layers) {
    if (engine::ParticleEffect* p = layer.Get()) {
      p->Stop();
      p->Play();
    }
  }
}

}  // namespace content
