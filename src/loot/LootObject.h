#pragma once
// A shootable reward on the road: any hit collects it, pays its coins into the wallet, sounds,
// bursts, floats its value, hides and then switches its holder (its parent) off. Activating the
// holder again re-arms it with a new value. The collection is broadcast on OnLootCollected.
#include <cstdint>
#include <memory>
#include <string>

#include "loot/LootEvent.h"
#include "loot/LootType.h"
#include "core/IDamageable.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Template.h"

namespace game {

class LootObject : public engine::Behaviour, public IDamageable {
 public:
  static constexpr const char* kFxContainerName = "LootFXContainer";
  // Collect bursts and value labels the stage's pool holds from the start.
  static constexpr size_t kEffectsKept = 2;
  // Process-wide: it outlives scene reloads, so subscribers remove themselves when destroyed.
  static inline LootEvent OnLootCollected;

  int32_t CoinsValue = 0;
  LootType lootType = LootType::Money;
  int32_t lootValueMin = 1;
  int32_t lootValueMax = 1;  // included
  bool showHighlight = false;
  engine::Template highlightEffect;
  bool playAudio = true;
  std::shared_ptr<const engine::AudioClip> spawnClip;
  std::shared_ptr<const engine::AudioClip> idleClip;
  std::shared_ptr<const engine::AudioClip> collectClip;
  bool showEffects = true;
  engine::Template lootCollectEffect;
  bool displayValue = false;
  engine::Template valueText;
  std::string valuePrefix;
  std::string valueSuffix;
  engine::Ref<engine::AudioSource> audioSource;
  engine::Ref<engine::SceneObject> lootFXContainer;

  void Fields(engine::FieldVisitor& v) override;
  void OnCreate() override;
  void OnEnable() override;
  void OnFirstFrame() override;

  void TakeDamage(float damage) override;
  void CollectLoot();
  void Deactivate();

  engine::Routine PlayIdleAudio();
  engine::Routine DoDeactivate(float delay);

  bool IsCollected() const { return _collected; }
  engine::MeshRenderer* Renderer() const { return _renderer.Get(); }
  engine::Collider* Collider() const { return _collider.Get(); }

 private:
  engine::Ref<engine::MeshRenderer> _renderer;
  engine::Ref<engine::Collider> _collider;
  bool _collected = false;  // since it was last armed
};

}  // namespace game
