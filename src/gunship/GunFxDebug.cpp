/*
 * Gives the gun trial effects, one muzzle flash and one hit effect, each copied from a list of
 * templates. The first frame places the entries at the starting indices, and NextFlash and NextHit
 * then step through the lists. All three go through Swap, which destroys the previous copy and
 * makes the next, before the result is written into the gun's own effect field and the label is
 * refreshed. An empty list leaves the gun's effect and the label untouched.
 */
#include "gunship/GunFxDebug.h"

#include <string>

#include "platform/runtime/Fields.h"
#include "platform/runtime/Scene.h"
#include "platform/base/Log.h"

namespace game {

engine::ParticleEffect* GunFxDebug::Swap(engine::Ref<engine::ParticleEffect>& current,
                                         const std::vector<engine::Template>& templates, int32_t index,
                                         const engine::Ref<engine::SceneObject>& root) {
  // On the first call `current` is empty, so the effect the gun came with is not destroyed here;
  // the gun merely stops referring to it.
  if (engine::ParticleEffect* old = current.Get()) scene().Destroy(old->sceneObject());
  current.Reset();
  // The negative test must come first, because a negative index cast to size_t turns into a huge
  // number. An empty template slot also ends here, with the old copy already gone.
  if (index < 0 || static_cast<size_t>(index) >= templates.size() || !templates[static_cast<size_t>(index)])
    return nullptr;
  engine::Transform* parent = root ? &root->transform() : nullptr;
  engine::SceneObject& copy = scene().Instantiate(templates[static_cast<size_t>(index)], parent);
  engine::ParticleEffect* effect = copy.GetComponent<engine::ParticleEffect>();
  if (!effect) engine::Log::Error("GunFxDebug: effect template '" + copy.Name + "' has no particle effect on its root");
  current = effect;
  // May be null. The gun tests its effect fields before playing them, so a null result means a
  // shot without that effect.
  return effect;
}

void GunFxDebug::Show(const engine::Ref<engine::TextLabel>& field, int32_t index) {
  if (engine::TextLabel* label = field.Get()) label->Text = std::to_string(index + 1);
}

void GunFxDebug::OnFirstFrame() {
  GunshipController* gun = _gunshipController.Get();
  if (!_flashTemplates.empty()) {
    engine::ParticleEffect* flash = Swap(_flash, _flashTemplates, _flashIndex, _flashRoot);
    if (gun) gun->_nozzleFireParticle = flash;
    Show(_flashNumberField, _flashIndex);
  }
  if (!_hitTemplates.empty()) {
    engine::ParticleEffect* hit = Swap(_hit, _hitTemplates, _hitIndex, _gunRoot);
    if (gun) gun->_explosionParticle = hit;
    Show(_hitNumberField, _hitIndex);
  }
}

void GunFxDebug::NextFlash() {
  // An empty list has nothing to step to: the gun keeps what it has.
  if (_flashTemplates.empty()) return;
  // Wraps to the start: with three templates, index 2 steps to 3, which is out of range, and
  // becomes 0, shown as 1.
  if (++_flashIndex >= static_cast<int32_t>(_flashTemplates.size())) _flashIndex = 0;
  engine::ParticleEffect* flash = Swap(_flash, _flashTemplates, _flashIndex, _flashRoot);
  if (GunshipController* gun = _gunshipController.Get()) gun->_nozzleFireParticle = flash;
  Show(_flashNumberField, _flashIndex);
}

void GunFxDebug::NextHit() {
  if (_hitTemplates.empty()) return;
  if (++_hitIndex >= static_cast<int32_t>(_hitTemplates.size())) _hitIndex = 0;
  engine::ParticleEffect* hit = Swap(_hit, _hitTemplates, _hitIndex, _gunRoot);
  if (GunshipController* gun = _gunshipController.Get()) gun->_explosionParticle = hit;
  Show(_hitNumberField, _hitIndex);
}

void GunFxDebug::Fields(engine::FieldVisitor& v) {
  v.Reference("_gunshipController", _gunshipController, engine::kRequired);
  v.Reference("_gunRoot", _gunRoot, engine::kRequired);
  v.Reference("_flashRoot", _flashRoot, engine::kRequired);
  v.Reference("_flashNumberField", _flashNumberField, engine::kRequired);
  v.Reference("_hitNumberField", _hitNumberField, engine::kRequired);
  // Optional because an empty list is a valid setup: that effect is then left as the gun has it.
  v.References("_flashTemplates", _flashTemplates, engine::kOptional);
  v.References("_hitTemplates", _hitTemplates, engine::kOptional);
}

}  // namespace game
