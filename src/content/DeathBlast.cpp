#include "content/DeathBlast.h"

#include "platform/runtime/SceneObject.h"

namespace content {

bool DeathBlast::ModelShown() const {
  game::BaseBiker* biker = Biker.Get();
  engine::SceneObject* model = biker ? biker->BikeModelParent.Get() : nullptr;
  return model && model->ActiveSelf();
}

void DeathBlast::OnEnable() { _wasShown = ModelShown(); }

void DeathBlast::Tick() {
  const bool shown = ModelShown();
  if (_wasShown && !shown) {
    if (engine::ParticleEffect* ps = Biker->ExplosionPs.Get()) {
      ps->Stop();
      ps->Play();
      ++_blasts;
    }
  }
  _wasShown = shown;
}

}  // namespace content
