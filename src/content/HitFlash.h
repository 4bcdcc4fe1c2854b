#pragma once
// A biker's hit flash: for a moment after its health drops, every model part under Model is drawn
// in FlashColor, so a hit reads from the gunship before the biker blows up. Between flashes it
// sleeps; the biker wakes it when its health changes.
#include <vector>

#include "movement/BaseBiker.h"
#include "platform/math/Color.h"
#include "platform/render/MeshRenderer.h"
#include "platform/runtime/Component.h"

namespace content {

class HitFlash : public engine::Behaviour {
 public:
  engine::Ref<game::BaseBiker> Biker;
  engine::Ref<engine::SceneObject> Model;
  engine::Color FlashColor{1.0f, 1.0f, 1.0f, 1.0f};
  float Duration = 0.08f;  // seconds of game time

  void OnFirstFrame() override;
  void OnDisable() override;
  void Tick() override;

  bool Flashing() const { return _left > 0.0f; }

 private:
  void SetFlash(bool on);

  std::vector<engine::Ref<engine::MeshRenderer>> _renderers;
  float _lastHp = 0.0f;
  float _left = 0.0f;
};

}  // namespace content
