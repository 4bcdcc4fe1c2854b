// The gun effects panel: the effects it puts in the gun's hands and the numbers it shows.
#include "gunship/GunFxDebug.h"

#include <gtest/gtest.h>

#include "content/Templates.h"
#include "support/ConvoyScene.h"

namespace {

using game::GunFxDebug;

// The smallest template the panel can use: one particle effect on the root. Its name is how a test
// tells which template a copy came from.
engine::Template Effect(const std::string& name) {
  return {name, [](engine::SceneObject& root) {
            root.AddComponent<engine::ParticleEffect>([](engine::ParticleEffect& p) { p.PlayOnEnable = false; });
          }};
}

class GunFxDebugTest : public ::testing::Test {
 protected:
  testing_support::TestWorld world;
  testing_support::ConvoyScene convoy{world, 1};
  game::GunshipController* gun = nullptr;
  GunFxDebug* panel = nullptr;
  engine::TextLabel* flashNumber = nullptr;
  engine::TextLabel* hitNumber = nullptr;

  void Make(int flashes, int hits) {
    // The gun has to exist first, because the panel is given its weapon as the parent for flashes
    // and the gun itself for the rest.
    gun = world.scene().Instantiate(content::GunshipTemplate(*convoy.road)).GetComponent<game::GunshipController>();
    world.Spawn("Panel", [&](engine::SceneObject& o) {
      flashNumber = &o.scene().CreateObject("Flash", &o.transform()).AddComponent<engine::TextLabel>();
      hitNumber = &o.scene().CreateObject("Hit", &o.transform()).AddComponent<engine::TextLabel>();
      panel = &o.AddComponent<GunFxDebug>([&](GunFxDebug& d) {
        d._gunshipController = gun;
        d._flashRoot = gun->_weapon;
        d._gunRoot = gun->sceneObject();
        d._flashNumberField = flashNumber;
        d._hitNumberField = hitNumber;
        // Names count from 0 and the shown numbers from 1, so Flash0 appears as "1".
        for (int i = 0; i < flashes; ++i) d._flashTemplates.push_back(Effect("Flash" + std::to_string(i)));
        for (int i = 0; i < hits; ++i) d._hitTemplates.push_back(Effect("Hit" + std::to_string(i)));
      });
    });
    world.Step();
  }
};

TEST_F(GunFxDebugTest, StepsThroughThreeFlashesAndWrapsWhileTheGunHoldsTheCurrentCopy) {
  Make(3, 2);
  EXPECT_EQ(flashNumber->Text, "1");
  EXPECT_EQ(hitNumber->Text, "1");
  // The panel replaces whatever effect the gun was built with, and both must point at the same
  // copy.
  EXPECT_EQ(gun->_nozzleFireParticle.Get(), panel->Flash());
  EXPECT_EQ(gun->_explosionParticle.Get(), panel->Hit());
  EXPECT_EQ(panel->Flash()->sceneObject().Name, "Flash0");
  EXPECT_TRUE(panel->Flash()->transform().IsChildOf(gun->_weapon->transform()));

  std::vector<std::string> shown;
  for (int i = 0; i < 3; ++i) {
    // The Ref is taken before the step, so it can tell afterwards that the old copy is gone. The
    // gun must be pointed at the new copy in the same call, or it would be left with the destroyed
    // one.
    engine::Ref<engine::SceneObject> old(panel->Flash()->sceneObject());
    panel->NextFlash();
    EXPECT_FALSE(old) << "the previous copy is destroyed";
    shown.push_back(flashNumber->Text);
    EXPECT_EQ(gun->_nozzleFireParticle.Get(), panel->Flash());
  }
  // With three templates, the step after the last goes back to the first: 1, 2, 3, then 1 again.
  EXPECT_EQ(shown, (std::vector<std::string>{"2", "3", "1"}));
  // Flashes and hits keep separate positions: after three flash steps the hits still stand at 1
  // and move to 2.
  panel->NextHit();
  EXPECT_EQ(hitNumber->Text, "2");
  EXPECT_EQ(panel->Hit()->sceneObject().Name, "Hit1");
  EXPECT_EQ(gun->_explosionParticle.Get(), panel->Hit());
}

// With one template the next position wraps back to the same one, yet the copy is still destroyed
// and made anew. The label alone would not show this, so the Ref to the first copy does.
TEST_F(GunFxDebugTest, ASingleTemplateIsRemadeAndTheNumberStaysAtOne) {
  Make(1, 1);
  engine::Ref<engine::ParticleEffect> first(panel->Hit());
  panel->NextHit();
  EXPECT_FALSE(first);
  ASSERT_NE(panel->Hit(), nullptr);
  EXPECT_EQ(hitNumber->Text, "1");
  EXPECT_EQ(gun->_explosionParticle.Get(), panel->Hit());
}

}  // namespace
