// Loot: the value drawn on arming, collecting on any hit, the order of what follows, and the
// effects and sounds around it.
#include "loot/LootObject.h"

#include <gtest/gtest.h>

#include <set>

#include "core/Wallet.h"
#include "platform/effects/ParticleEffect.h"
#include "platform/ui/Text3D.h"
#include "support/TestWorld.h"

namespace {

using game::LootObject;

// Builds a holder with the loot as its child, collects it through TakeDamage or CollectLoot, and
// reads the results from the wallet, the renderer, the collider, the haptics and the audio record.
// Switching the holder on arms the loot: it draws a new value, becomes visible and can pay once
// more. Collecting pays and hides the loot at once, but the holder stays on until the collect
// sound has run, or goes off in the same call if there is none.
class LootObjectTest : public ::testing::Test {
 protected:
  testing_support::TestWorld world;
  engine::SceneObject* holder = nullptr;
  LootObject* loot = nullptr;

  // A holder with the loot as its child: a model, a collider and the loot itself.
  LootObject& Make(const std::function<void(LootObject&)>& tune = {}) {
    world.Spawn("Holder", [&](engine::SceneObject& h) {
      holder = &h;
      engine::SceneObject& item = h.scene().CreateObject("Chest", &h.transform());
      item.transform().SetLocalPosition({1, 2, 3});
      item.AddComponent<engine::MeshRenderer>([](engine::MeshRenderer& r) {
        r.Mesh = std::make_shared<const engine::Mesh>(engine::Mesh::Box(engine::Vector3::One()));
        r.Material = std::make_shared<engine::Material>();
      });
      item.AddComponent<engine::BoxCollider>();
      loot = &item.AddComponent<LootObject>([&](LootObject& l) {
        // Silence is the default because a collect sound would delay the holder. It is set before
        // tune runs, so a test can turn sound back on.
        l.playAudio = false;
        if (tune) tune(l);
      });
    });
    world.Step();
    return *loot;
  }
};

TEST_F(LootObjectTest, TheValueIsDrawnInclusiveOfBothEndsEachTimeTheHolderIsArmed) {
  struct Case {
    int min, max;
    std::set<int> expected;
  };
  // The second case shows that both ends can be drawn. With three equally likely values, the
  // chance that 200 draws miss one is too small to matter.
  for (const Case& c : {Case{5, 5, {5}}, Case{1, 3, {1, 2, 3}}}) {
    LootObject& l = Make([&](LootObject& o) {
      o.lootValueMin = c.min;
      o.lootValueMax = c.max;
    });
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) {
      // The value is read before the holder is switched, so the first one noted is the draw made
      // at spawning. Each off and on then causes one new draw.
      seen.insert(l.CoinsValue);
      holder->SetActive(false);
      holder->SetActive(true);
    }
    EXPECT_EQ(seen, c.expected) << c.min << ".." << c.max;
  }
}

TEST_F(LootObjectTest, AHitOfNothingCollectsAndWithoutSoundTheHolderGoesOffInTheSameCall) {
  LootObject& l = Make([](LootObject& o) { o.lootValueMin = o.lootValueMax = 4; });
  // Damage of zero is enough because the amount is not weighed against any health.
  l.TakeDamage(0.0f);
  // The total is compared, not the gain, so this relies on a wallet that starts at 0.
  EXPECT_EQ(game::Wallet::GetValue(), 4);
  EXPECT_FALSE(l.Renderer()->IsEnabled());
  EXPECT_FALSE(l.Collider()->IsEnabled());
  EXPECT_FALSE(holder->ActiveSelf()) << "switched off inside TakeDamage";
  EXPECT_EQ(world.haptics->Strengths(), std::vector<engine::HapticStrength>{engine::HapticStrength::Medium});

  // Armed again: visible, hittable, and it pays once per arming, not per hit.
  holder->SetActive(true);
  EXPECT_TRUE(l.Renderer()->IsEnabled());
  EXPECT_TRUE(l.Collider()->IsEnabled());
  // The hit pays 4 and brings the wallet to 8. CollectLoot then finds the loot already taken and
  // adds nothing, or the total would be 12.
  l.TakeDamage(10.0f);
  l.CollectLoot();
  EXPECT_EQ(game::Wallet::GetValue(), 8);
}

TEST_F(LootObjectTest, TheEventComesAfterTheCoinsAndTheHiding) {
  LootObject& l = Make([](LootObject& o) { o.lootValueMin = o.lootValueMax = 9; });
  // Keeps what could be seen at the moment of the event; checking after CollectLoot returns would
  // not show the order. The -1 values cannot be mistaken for a real amount.
  struct Listener {
    int raised = 0, walletSeen = -1, value = -1;
    bool hidden = false;
    void On(LootObject* o) {
      ++raised;
      walletSeen = game::Wallet::GetValue();
      value = o->CoinsValue;
      hidden = !o->Renderer()->IsEnabled() && !o->Collider()->IsEnabled();
    }
  } listener;
  LootObject::OnLootCollected.Add(engine::Handler::Of<&Listener::On>(&listener));
  l.CollectLoot();
  // The event is static and outlives this local listener, so the handler must be removed before
  // the function ends or a later raise would call a dead object.
  LootObject::OnLootCollected.Remove(engine::Handler::Of<&Listener::On>(&listener));
  EXPECT_EQ(listener.raised, 1);
  EXPECT_EQ(listener.walletSeen, 9);
  EXPECT_EQ(listener.value, 9);
  EXPECT_TRUE(listener.hidden);
}

TEST_F(LootObjectTest, TheCollectSoundDelaysTheHolderAndTheEffectsGoUnderTheSharedContainer) {
  // The clip's half second is 30 frames, and that is how long the holder is expected to stay on.
  auto collect = engine::AudioClip::Tone("collect", 440.0f, 0.5f);
  LootObject& l = Make([&](LootObject& o) {
    o.playAudio = true;
    o.collectClip = collect;
    o.lootValueMin = o.lootValueMax = 7;
    o.displayValue = true;
    o.valuePrefix = "+";
    o.valueText = {"Value", [](engine::SceneObject& root) { root.AddComponent<engine::Text3D>(); }};
    o.lootCollectEffect = {"Burst", [](engine::SceneObject& root) {
                             root.AddComponent<engine::ParticleEffect>([](engine::ParticleEffect& p) {
                               // A burst that looped would not end by itself. At 0.1 s of emission
                               // plus 0.1 s of particle life it is over by about 0.2 s, well
                               // before the sound.
                               p.Looping = false;
                               p.Duration = 0.1f;
                               p.StartLifetime = 0.1f;
                             });
                           }};
  });
  // Looked up before anything is collected, which shows that the container does not wait for the
  // first effect to be played.
  engine::SceneObject* container = world.scene().Find(LootObject::kFxContainerName);
  ASSERT_NE(container, nullptr) << "made by the first loot";
  l.CollectLoot();
  ASSERT_FALSE(world.audio->Plays().empty());
  EXPECT_EQ(world.audio->Plays().back().clip, "collect");
  EXPECT_FALSE(world.audio->Plays().back().loop);
  // The pool's bursts and labels wait there from the start, switched off; one of each shows.
  EXPECT_EQ(container->transform().ChildCount(), 2 * LootObject::kEffectsKept);
  engine::SceneObject* burst = nullptr;
  engine::SceneObject* label = nullptr;
  for (size_t i = 0; i < container->transform().ChildCount(); ++i) {
    engine::SceneObject& o = container->transform().Child(i).sceneObject();
    if (!o.ActiveSelf()) continue;
    // A reference to one of the two pointers, so the assignment below fills burst or label. A
    // second active object of the same kind would find its pointer already set and fail the check.
    engine::SceneObject*& slot = o.GetComponent<engine::Text3D>() ? label : burst;
    EXPECT_EQ(slot, nullptr) << "one of each";
    slot = &o;
  }
  ASSERT_NE(burst, nullptr);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->GetComponent<engine::Text3D>()->Text, "+7");
  EXPECT_TRUE(holder->ActiveSelf()) << "the sound plays out first";

  world.Step(20);  // 0.33 s: the burst is over, the sound is not
  EXPECT_FALSE(burst->ActiveSelf()) << "the burst is put away once over";
  EXPECT_TRUE(label->ActiveSelf()) << "the text stays";
  EXPECT_TRUE(holder->ActiveSelf());
  // 20 + 12 = 32 frames are about 0.53 s, two frames beyond the sound's end.
  world.Step(12);  // past 0.5 s
  EXPECT_FALSE(holder->ActiveSelf());
}

TEST_F(LootObjectTest, TheIdleSoundLoopsAfterTheSpawnSoundAndNeverWithoutOne) {
  auto spawn = engine::AudioClip::Tone("spawn", 300.0f, 0.25f);
  auto idle = engine::AudioClip::Tone("idle", 200.0f, 0.5f);
  Make([&](LootObject& o) {
    o.playAudio = true;
    o.spawnClip = spawn;
    o.idleClip = idle;
  });
  // The spawn sound has already begun within the frame that Make runs. The idle sound must not be
  // there yet, as it waits for the 0.25 s, or 15 frames, of the spawn sound.
  ASSERT_EQ(world.audio->Plays().size(), 1u);
  EXPECT_EQ(world.audio->Plays()[0].clip, "spawn");
  world.Step(20);
  ASSERT_EQ(world.audio->Plays().size(), 2u);
  EXPECT_EQ(world.audio->Plays()[1].clip, "idle");
  EXPECT_TRUE(world.audio->Plays()[1].loop);

  // Empties the record so that the second loot is judged alone. It has an idle clip but no spawn
  // clip to follow, and a full second passes without a sound.
  world.audio->Clear();
  Make([&](LootObject& o) {
    o.playAudio = true;
    o.idleClip = idle;
  });
  world.Step(60);
  EXPECT_TRUE(world.audio->Plays().empty());
}

}  // namespace
