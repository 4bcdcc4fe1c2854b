#pragma once
// A tuning aid for the gun's look: puts one muzzle flash and one hit effect from two lists in
// place of the gun's own, and steps through each list on a button, showing the 1-based number
// of the current choice.
#include <cstdint>
#include <vector>

#include "gunship/GunshipController.h"
#include "platform/effects/ParticleEffect.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Template.h"
#include "platform/ui/TextLabel.h"

namespace game {

class GunFxDebug : public engine::Behaviour {
 public:
  engine::Ref<GunshipController> _gunshipController;
  engine::Ref<engine::SceneObject> _gunRoot;    // parent of the hit effect copies
  engine::Ref<engine::SceneObject> _flashRoot;  // parent of the muzzle flash copies
  engine::Ref<engine::TextLabel> _flashNumberField;
  engine::Ref<engine::TextLabel> _hitNumberField;
  std::vector<engine::Template> _flashTemplates;  // each with a particle effect on its root
  std::vector<engine::Template> _hitTemplates;

  void Fields(engine::FieldVisitor& v) override;
  void OnFirstFrame() override;
  void NextFlash();
  void NextHit();

  int32_t FlashIndex() const { return _flashIndex; }
  int32_t HitIndex() const { return _hitIndex; }
  engine::ParticleEffect* Flash() const { return _flash.Get(); }
  engine::ParticleEffect* Hit() const { return _hit.Get(); }

 private:
  // Replaces `current` with a copy of templates[index] under `root`; null when there is none.
  engine::ParticleEffect* Swap(engine::Ref<engine::ParticleEffect>& current,
                               const std::vector<engine::Template>& templates, int32_t index,
                               const engine::Ref<engine::SceneObject>& root);
  static void Show(const engine::Ref<engine::TextLabel>& field, int32_t index);

  engine::Ref<engine::ParticleEffect> _flash;
  engine::Ref<engine::ParticleEffect> _hit;
  int32_t _flashIndex = 0;
  int32_t _hitIndex = 0;
};

}  // namespace game
