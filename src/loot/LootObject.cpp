#include "loot/LootObject.h"

#include <algorithm>
#include <limits>

#include "core/Wallet.h"
#include "platform/runtime/Fields.h"
#include "platform/effects/SpawnPool.h"
#include "platform/runtime/Scene.h"
#include "platform/services/Haptics.h"
#include "platform/services/Random.h"
#include "platform/ui/Text3D.h"

namespace game {

void LootObject::OnCreate() {
  _renderer = GetComponent<engine::MeshRenderer>();
  _collider = GetComponent<engine::Collider>();
  // The pool the collect burst and the value label come from is made with the stage, not at the
  // first coin.
  if ((showEffects && lootCollectEffect) || (displayValue && valueText)) engine::SpawnPool::Of(scene());
}

void LootObject::OnEnable() {
  if (engine::MeshRenderer* r = _renderer.Get()) r->SetEnabled(true);
  if (engine::Collider* c = _collider.Get()) c->SetEnabled(true);
  _collected = false;
  // Both ends included: the random integer range excludes its upper end.
  const int32_t upper = lootValueMax == std::numeric_limits<int32_t>::max() ? lootValueMax : lootValueMax + 1;
  CoinsValue = lootValueMin >= lootValueMax ? lootValueMin : engine::Random::Range(lootValueMin, upper);
}

void LootObject::OnFirstFrame() {
  engine::AudioSource* source = GetComponent<engine::AudioSource>();
  if (!source) source = &sceneObject().AddComponent<engine::AudioSource>();
  audioSource = source;

  engine::SceneObject* container = scene().Find(kFxContainerName);
  if (!container) container = &scene().CreateObject(kFxContainerName);
  lootFXContainer = container;
  // The bursts and value labels shown there are made at the start, not at the first coin.
  if (showEffects && lootCollectEffect) {
    engine::SpawnPool::Of(scene()).Prewarm(lootCollectEffect, kEffectsKept, &container->transform());
  }
  if (displayValue && valueText) {
    engine::SpawnPool::Of(scene()).Prewarm(valueText, kEffectsKept, &container->transform());
  }

  if (showHighlight && highlightEffect) {
    scene().Instantiate(highlightEffect, transform().Position(), transform().Rotation(), &transform());
  }
  if (playAudio && spawnClip) {
    source->SetClip(spawnClip);
    source->Play();
    source->PlayOnEnable = false;
    if (idleClip) StartRoutine(PlayIdleAudio());
  }
}

engine::Routine LootObject::PlayIdleAudio() {
  co_await engine::WaitSeconds{spawnClip ? spawnClip->Length() : 0.0f};
  if (engine::AudioSource* source = audioSource.Get()) {
    source->SetClip(idleClip);
    source->SetLoop(true);
    source->Play();
  }
}

void LootObject::TakeDamage(float /*damage*/) { CollectLoot(); }

void LootObject::CollectLoot() {
  // Hidden and not hittable already: a second hit in the same moment (two bullets in one
  // physics step) must not pay twice.
  if (_collected) return;
  _collected = true;
  Wallet::AddCoins(CoinsValue);

  const bool withSound = playAudio && collectClip;
  engine::AudioSource* source = audioSource.Get();
  if (withSound && source) {
    source->SetClip(collectClip);
    source->SetLoop(false);
    source->Play();
  }
  engine::Transform* container = lootFXContainer ? &lootFXContainer->transform() : nullptr;
  const engine::Vector3 position = transform().Position();
  const engine::Quaternion rotation = transform().Rotation();
  if (showEffects && lootCollectEffect) {
    engine::SpawnPool& effects = engine::SpawnPool::Of(scene());
    effects.ReleaseWhenOver(effects.Spawn(lootCollectEffect, position, rotation, container));
  }
  if (displayValue && valueText) {
    engine::SceneObject& text = engine::SpawnPool::Of(scene()).Spawn(valueText, position, rotation, container);
    if (engine::Text3D* label = text.GetComponent<engine::Text3D>()) {
      label->Text = valuePrefix + std::to_string(CoinsValue) + valueSuffix;
    }
  }
  if (engine::MeshRenderer* r = _renderer.Get()) r->SetEnabled(false);
  if (engine::Collider* c = _collider.Get()) c->SetEnabled(false);

  if (withSound) {
    StartRoutine(DoDeactivate(collectClip->Length()));
  } else {
    Deactivate();
  }
  engine::Haptics::Impact(engine::HapticStrength::Medium);
  if (OnLootCollected.Count() > 0) OnLootCollected.Raise(this);
}

engine::Routine LootObject::DoDeactivate(float delay) {
  co_await engine::WaitSeconds{delay};
  Deactivate();
}

void LootObject::Deactivate() {
  // The holder is the parent; a loot placed at the root switches itself off instead.
  engine::Transform* holder = transform().Parent();
  engine::SceneObject& target = holder ? holder->sceneObject() : sceneObject();
  target.SetActive(false);
}

void LootObject::Fields(engine::FieldVisitor& v) {
  v.Reference("valueText", valueText, engine::RequiredIf(displayValue));
}

}  // namespace game
