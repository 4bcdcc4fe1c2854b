// Damage reported on one object reaches the target that lives on another.
#include "movement/DamageableAdapter.h"

#include <gtest/gtest.h>

#include "support/TestWorld.h"

namespace {

// Adds up the damage instead of keeping the last value, so a hit delivered twice, or one meant for
// another adapter, changes the total.
class AdapterTarget : public engine::Behaviour, public game::IDamageable {
 public:
  float taken = 0.0f;
  void TakeDamage(float damage) override { taken += damage; }
};

TEST(DamageableAdapterTest, ForwardsTheSameDamageOrDropsItWhenThereIsNoTarget) {
  testing_support::TestWorld world;
  engine::SceneObject& body = world.Spawn("body", [](engine::SceneObject& o) { o.AddComponent<AdapterTarget>(); });
  engine::SceneObject& plain = world.Spawn("plain");
  game::DamageableAdapter* toBody = nullptr;
  game::DamageableAdapter* toPlain = nullptr;
  world.Spawn("hitbox", [&](engine::SceneObject& o) {
    // The field is given the whole scene object, and the adapter has to find the damageable
    // component on it.
    toBody = &o.AddComponent<game::DamageableAdapter>([&](game::DamageableAdapter& a) { a._damageable = body; });
    toPlain = &o.AddComponent<game::DamageableAdapter>([&](game::DamageableAdapter& a) { a._damageable = plain; });
  });
  toBody->TakeDamage(12.5f);
  // Nothing on this object takes damage. If the 99 leaked to the other target, the total would no
  // longer be 12.5.
  toPlain->TakeDamage(99.0f);
  EXPECT_EQ(body.GetComponent<AdapterTarget>()->taken, 12.5f);

  // Just the component goes and its object stays. One call follows at once and one after a frame,
  // so both moments of the removal are covered.
  world.scene().Destroy(*body.GetComponent<AdapterTarget>());
  toBody->TakeDamage(1.0f);  // the target went away: dropped, no crash
  world.Step();
  toBody->TakeDamage(1.0f);
}

}  // namespace
