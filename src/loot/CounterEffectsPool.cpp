/*
 * Turns three game events into short messages on screen. OnCreate subscribes to the enemy,
 * obstacle and loot broadcasts and fills the pool with inactive copies of one template. Each
 * handler builds a text and a world position for ShowAt, which takes the next label from GetEffect
 * and plays it. Labels are not handed back; the ring simply comes round to them again, even if
 * they are still showing.
 */
#include "loot/CounterEffectsPool.h"

#include <string>

#include "platform/runtime/Fields.h"
#include "platform/runtime/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace game {

void CounterEffectsPool::OnCreate() {
  _mainCamera = engine::Camera::Main();
  _onEnemyDieSubscription = Enemy::OnDie.Listen(engine::Handler::Of<&CounterEffectsPool::OnEnemyDie>(this));
  _onObstacleExplodedSubscription =
      Obstacle::OnExploded.Listen(engine::Handler::Of<&CounterEffectsPool::OnObstacleExploded>(this));
  _onLootCollectedSubscription =
      LootObject::OnLootCollected.Listen(engine::Handler::Of<&CounterEffectsPool::OnLootCollected>(this));
  // The handlers are already subscribed, but with an empty pool GetEffect returns null and ShowAt
  // does nothing.
  if (!_counterEffectTemplate) return;
  for (int32_t i = 0; i < _poolCount; ++i) {
    engine::SceneObject& copy = scene().Instantiate(_counterEffectTemplate, &transform());
    copy.SetActive(false);
    TextEffect* effect = copy.GetComponent<TextEffect>();
    if (!effect) {
      scene().Destroy(copy);
      // Every copy comes from the same template, so once one lacks a TextEffect the rest are not
      // tried.
      return;
    }
    _effectsPool.emplace_back(effect);
  }
}

TextEffect* CounterEffectsPool::GetEffect(engine::Vector3 position) {
  if (_effectsPool.empty()) return nullptr;
  TextEffect* effect = _effectsPool[_next].Get();
  // Advances before the null check, so a destroyed label costs one message and does not block the
  // ring. With 25 labels, index 24 wraps to 0.
  _next = (_next + 1) % _effectsPool.size();
  if (!effect) return nullptr;
  engine::Camera* camera = _mainCamera.Get();
  // Falls back to the current main camera when the one found in OnCreate is gone.
  if (!camera) camera = engine::Camera::Main();
  const engine::Vector3 screen = camera ? camera->WorldToScreenPoint(position) : position;
  effect->transform().SetLocalPosition(screen);
  // The interface lays out by rectangle: pin the label's pivot to that pixel of the screen.
  if (auto* rect = effect->GetComponent<engine::RectTransform>()) {
    const engine::Canvas* canvas = rect->GetCanvas();
    const float scale = canvas ? canvas->ScaleFactor() : 1.0f;
    // With both anchors at the parent's lower-left corner, the anchored position counts from
    // there. Dividing by the scale turns pixels into canvas units: pixel 1080 at scale 2 becomes
    // 540.
    rect->AnchorMin = {0.0f, 0.0f};
    rect->AnchorMax = {0.0f, 0.0f};
    rect->AnchoredPosition = {screen.x / scale, screen.y / scale};
  }
  effect->sceneObject().SetActive(true);
  return effect;
}

void CounterEffectsPool::ShowAt(engine::Vector3 position, const std::string& text, engine::Color color, bool addCoins) {
  if (TextEffect* effect = GetEffect(position)) effect->Show(text, color, addCoins);
}

void CounterEffectsPool::OnEnemyDie(Enemy* enemy) {
  if (!enemy) return;
  // The biker rides on its lane, off the road's middle line where its root follows the path.
  const engine::SceneObject* lane = enemy->LocalTrans.Get();
  ShowAt(lane ? lane->transform().Position() : enemy->transform().Position(), "+1", engine::Color::White, false);
}

void CounterEffectsPool::OnObstacleExploded(Obstacle* obstacle, const std::vector<Enemy*>& enemies) {
  // An obstacle that took no enemies shows no label rather than "+0".
  if (!obstacle || enemies.empty()) return;
  ShowAt(obstacle->transform().Position(), "+" + std::to_string(enemies.size()), engine::Color::White, false);
}

void CounterEffectsPool::OnLootCollected(LootObject* lootObject) {
  if (!lootObject) return;
  // CollectLoot raises this after paying the coins and, when no sound plays, after switching the
  // loot's holder off, so only its position and value are read here.
  ShowAt(lootObject->transform().Position(), "+" + std::to_string(lootObject->CoinsValue), kLootColor, true);
}

void CounterEffectsPool::Fields(engine::FieldVisitor& v) {
  v.Reference("_counterEffectTemplate", _counterEffectTemplate, engine::kRequired);
  // The pool is made when it is created, so a template without a TextEffect shows here.
  v.Rule(!_counterEffectTemplate || _poolCount <= 0 || !_effectsPool.empty(), "has no TextEffect on its root");
}

}  // namespace game
