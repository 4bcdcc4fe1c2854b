#pragma once
// The counter labels that acknowledge rewards on screen: "+1" where an enemy was shot down, "+"
// and the number of enemies an obstacle took, "+" and the coins of collected loot with a coin
// icon. A fixed ring of labels made when created; the one used longest ago is always reused.
#include <cstdint>
#include <vector>

#include "enemies/Enemy.h"
#include "hud/TextEffect.h"
#include "loot/LootObject.h"
#include "platform/math/Vector3.h"
#include "platform/render/Camera.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/HandlerList.h"
#include "platform/runtime/Template.h"
#include "track/Obstacle.h"

namespace game {

class CounterEffectsPool : public engine::Behaviour {
 public:
  static constexpr engine::Color kLootColor{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};

  engine::Template _counterEffectTemplate;  // its root carries a TextEffect
  int32_t _poolCount = 25;

  void Fields(engine::FieldVisitor& v) override;
  void OnCreate() override;

  void OnEnemyDie(Enemy* enemy);
  void OnObstacleExploded(Obstacle* obstacle, const std::vector<Enemy*>& enemies);
  void OnLootCollected(LootObject* lootObject);

  // The label used longest ago, placed at the screen point of `position` and switched on; null
  // when the pool is empty.
  TextEffect* GetEffect(engine::Vector3 position);

  size_t PoolSize() const { return _effectsPool.size(); }

 private:
  void ShowAt(engine::Vector3 position, const std::string& text, engine::Color color, bool addCoins);

  // A ring read from _next: the label there is the front of the queue.
  std::vector<engine::Ref<TextEffect>> _effectsPool;
  size_t _next = 0;
  engine::Ref<engine::Camera> _mainCamera;
  engine::Subscription _onEnemyDieSubscription;
  engine::Subscription _onObstacleExplodedSubscription;
  engine::Subscription _onLootCollectedSubscription;
};

}  // namespace game
