// The stage's ready-made effects as they play: fire adds its light, smoke rises, swells and
// thins out to nothing, and a biker's wreck burns for a while after its blast.
#include "content/Bursts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "content/DeathBlast.h"
#include "content/StageScene.h"
#include "enemies/EnemiesController.h"
#include "enemies/Enemy.h"
#include "gunship/ExplosionMaker.h"
#include "platform/ui/Button.h"
#include "support/TestWorld.h"

namespace {

using engine::ParticleEffect;
using testing_support::TestWorld;

// Plays the effects in a stepped test world and reads their particles back. One test checks how an
// explosion's layers blend, one follows a lone puff from birth to death, and one shoots a biker on
// the built stage and watches the wreck until it goes. Child finds an effect by its object's name
// and gives the first match or null, so the tests assert its result before using it.
ParticleEffect* Child(const engine::SceneObject& root, const std::string& name) {
  std::vector<ParticleEffect*> effects;
  root.GetComponentsInChildren(effects, true);
  for (ParticleEffect* e : effects) {
    if (e->sceneObject().Name == name) return e;
  }
  return nullptr;
}

TEST(BurstsTest, AnExplosionsFireAddsItsLightAndItsSmokeAndDebrisLieOver) {
  TestWorld world;
  ParticleEffect* fire = nullptr;
  world.Spawn("row", [&](engine::SceneObject& o) {
    fire = &content::AddExplosion(o, "Fire", engine::Color(1, 0.5f, 0.1f, 1), 40, 1.0f, engine::Color::Black);
  });
  ASSERT_NE(fire, nullptr);
  const struct {
    const char* name;
    ParticleEffect::Blend blend;
  } layers[] = {{"Fire", ParticleEffect::Blend::Additive},
                {"Smoke", ParticleEffect::Blend::Alpha},
                {"Debris", ParticleEffect::Blend::Alpha}};
  for (const auto& layer : layers) {
    // Each layer is looked up from the fire's own object, so smoke and debris have to hang beneath
    // it.
    const ParticleEffect* e = Child(fire->sceneObject(), layer.name);
    ASSERT_NE(e, nullptr) << layer.name;
    EXPECT_EQ(e->BlendMode, layer.blend) << layer.name;
  }
}

// One smoke puff followed through its life: it climbs, swells, and its alpha rises a little then
// falls all the way to nothing by the time it dies.
TEST(BurstsTest, SmokeRisesSwellsAndFadesToNothing) {
  TestWorld world;
  ParticleEffect* smoke = nullptr;
  world.Spawn("smoke", [&](engine::SceneObject& o) {
    smoke = &o.AddComponent<ParticleEffect>([](ParticleEffect& p) {
      content::SetUpBurst(p, engine::Color(0.3f, 0.3f, 0.3f, 0.8f), 1, 0.0f, 1.0f, 2.0f, false);
      p.StartLifetime = 2.0f;
      content::SetUpSmoke(p);
    });
  });
  smoke->Play();
  world.Step();
  // Index 0 can stand for the same puff on every step only because exactly one is alive.
  ASSERT_EQ(smoke->ParticleCount(), 1);
  const ParticleEffect::Particle born = smoke->Particles()[0];
  float peakAlpha = born.color.a, lastAlpha = born.color.a, lastY = smoke->WorldPosition(0).y, lastSize = born.size;
  bool fading = false;
  while (true) {
    world.Step();
    // Leaving before the reads keeps lastAlpha, lastY and lastSize at the puff's final living
    // frame, which the checks after the loop judge.
    if (smoke->ParticleCount() == 0) break;
    const ParticleEffect::Particle& p = smoke->Particles()[0];
    const float y = smoke->WorldPosition(0).y;
    EXPECT_GT(y, lastY) << "climbs at age " << p.age;
    EXPECT_GT(p.size, lastSize) << "swells at age " << p.age;
    // Latches at the first drop in alpha: until then it may climb, afterwards it may rise by no
    // more than 1e-6, a margin for float rounding.
    if (p.color.a < lastAlpha) fading = true;
    if (fading) {
      EXPECT_LE(p.color.a, lastAlpha + 1e-6f) << "once thinning, never thickens again, age " << p.age;
    }
    peakAlpha = std::max(peakAlpha, p.color.a);
    lastAlpha = p.color.a;
    lastY = y;
    lastSize = p.size;
  }
  EXPECT_GT(peakAlpha, 0.6f) << "dense enough to see";
  EXPECT_LT(lastAlpha, 0.02f) << "gone to nothing before it dies, not cut off";
  EXPECT_GT(lastSize, 2.5f * born.size);
  EXPECT_GT(lastY - 0.0f, 2.0f) << "well above where it started";
}

TEST(BurstsTest, AShotDownBikersWreckBurnsAndItsSmokeIsGoneBeforeTheWreckIs) {
  TestWorld world;
  content::Stage stage;
  world.world.LoadScene("Stage", [&](engine::Scene& s) { stage = content::BuildStage(s); });
  world.Step(5);
  ASSERT_TRUE(stage.StartButton->Click());
  world.Step(3);
  game::Enemy* enemy = nullptr;
  // Slots can be empty or hold inactive enemies; the last active one is kept, and any of them
  // would do.
  for (const auto& e : stage.Enemies->Enemies) {
    if (e && e->sceneObject().ActiveSelf()) enemy = e.Get();
  }
  ASSERT_NE(enemy, nullptr);
  auto* blast = enemy->GetComponent<content::DeathBlast>();
  ASSERT_NE(blast, nullptr);
  const engine::SceneObject& wreck = blast->Wreck->sceneObject();
  ParticleEffect* flames = Child(wreck, "Flames");
  ParticleEffect* smoke = Child(wreck, "Smoke");
  ASSERT_NE(flames, nullptr);
  ASSERT_NE(smoke, nullptr);
  EXPECT_EQ(flames->BlendMode, ParticleEffect::Blend::Additive);
  EXPECT_EQ(smoke->BlendMode, ParticleEffect::Blend::Alpha);

  // One hit meant to kill outright; the wreck being out after the steps confirms that it did.
  enemy->TakeDamage(1000.0f);
  world.Step(36);  // the fire well alight
  ASSERT_TRUE(blast->WreckOut());
  EXPECT_GT(flames->ParticleCount(), 0);
  ASSERT_GT(smoke->ParticleCount(), 0);
  const float ground = wreck.transform().Position().y;
  // Starting from the ground means smoke below the wreck cannot lower the result.
  float highest = ground;
  for (int i = 0; i < smoke->ParticleCount(); ++i) highest = std::max(highest, smoke->WorldPosition(i).y);
  EXPECT_GT(highest, ground + 1.5f) << "the smoke stands over the wreck";

  // The last frame the wreck is out, what smoke is left has thinned out: nothing pops away.
  int frames = 36;
  // Starts opaque, so the final check could not pass without the loop having measured the smoke.
  float densest = 1.0f;
  // The count goes on from the 36 frames already stepped, so the cap of 600 runs from the hit and
  // leaves at most 564 more steps.
  while (blast->WreckOut() && frames < 600) {
    // Measured afresh before each step: when that step removes the wreck, densest still holds the
    // thickest alpha of its last frame out. With no smoke left it stays 0, which passes too.
    densest = 0.0f;
    for (int i = 0; i < smoke->ParticleCount(); ++i)
      densest = std::max(densest, smoke->Particles()[static_cast<size_t>(i)].color.a);
    world.Step();
    ++frames;
  }
  std::printf("wreck: out for %d frames\n", frames);
  EXPECT_FALSE(blast->WreckOut());
  EXPECT_LT(densest, 0.1f);
}

}  // namespace
