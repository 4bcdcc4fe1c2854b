// Counter labels: what each reward shows, and the ring of labels reused oldest first.
#include "loot/CounterEffectsPool.h"

#include <gtest/gtest.h>

#include "platform/animation/AnimationClip.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "support/ConvoyScene.h"

namespace {

using game::CounterEffectsPool;
using game::TextEffect;

// A label like the stage's: a text, a coin icon and a one-second clip.
engine::Template LabelTemplate() {
  // The text and the coin are children of the object that holds the TextEffect, so switching that
  // one object off hides the whole label. The clip's one second is the label's time on screen,
  // which the reuse test counts in frames.
  return {"Counter", [](engine::SceneObject& root) {
            root.AddComponent<engine::RectTransform>();
            engine::SceneObject& text = root.scene().CreateObject("Text", &root.transform());
            auto& label = text.AddComponent<engine::TextLabel>();
            engine::SceneObject& coin = root.scene().CreateObject("Coin", &root.transform());
            root.AddComponent<engine::AnimationPlayer>([](engine::AnimationPlayer& p) {
              p.PlayOnEnable = false;
              p.AddClip(engine::AnimationClip("Pop", 1.0f));
            });
            root.AddComponent<TextEffect>([&](TextEffect& e) {
              e._text = label;
              e._coins = coin;
            });
          }};
}

// Raises the game's events by hand and looks at which labels are switched on below the canvas. The
// convoy supplies a living enemy with a position, and the camera turns that position into a place
// on the screen.
class CounterEffectsPoolTest : public ::testing::Test {
 protected:
  // The world must be declared before the convoy, which is built from it; members are also
  // destroyed in reverse order, so the convoy goes first.
  testing_support::TestWorld world;
  testing_support::ConvoyScene convoy{world, 2};
  CounterEffectsPool* pool = nullptr;

  void SetUp() override {
    world.Spawn("Camera", [](engine::SceneObject& o) {
      // Camera::Main() finds the camera by this tag, and the expected label position below is
      // computed through it.
      o.Tag = engine::Camera::kMainCameraTag;
      o.AddComponent<engine::Camera>();
    });
    world.Spawn("Canvas", [&](engine::SceneObject& o) {
      o.AddComponent<engine::Canvas>();
      pool = &o.AddComponent<CounterEffectsPool>(
          [](CounterEffectsPool& p) { p._counterEffectTemplate = LabelTemplate(); });
    });
    world.Step();
  }

  std::vector<TextEffect*> Showing() const {
    std::vector<TextEffect*> out;
    // Without a second argument this skips objects that are switched off, so the result is the
    // labels on screen, in child order. The reuse test passes true to get the waiting ones too.
    pool->sceneObject().GetComponentsInChildren(out);
    return out;
  }
  game::Enemy* AnEnemy() const { return convoy.controller->GetRearEnemy(); }
};

TEST_F(CounterEffectsPoolTest, EachRewardShowsItsTextColourAndIcon) {
  ASSERT_EQ(pool->PoolSize(), 25u);
  EXPECT_TRUE(Showing().empty()) << "labels wait switched off";
  game::Enemy* enemy = AnEnemy();
  ASSERT_NE(enemy, nullptr);

  // Raising the event runs its listeners without hurting the enemy, which therefore keeps the
  // position that is compared further down.
  game::Enemy::OnDie.Raise(enemy);
  // Loot paying 12.
  engine::SceneObject& lootObject = world.Spawn("Loot", [](engine::SceneObject& o) {
    // Equal ends leave one possible value, so the label's text can be checked exactly.
    o.AddComponent<game::LootObject>([](game::LootObject& l) { l.lootValueMin = l.lootValueMax = 12; });
  });
  game::LootObject::OnLootCollected.Raise(lootObject.GetComponent<game::LootObject>());

  const std::vector<TextEffect*> shown = Showing();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0]->Text(), "+1");
  EXPECT_EQ(shown[0]->_text->Color, engine::Color::White);
  EXPECT_FALSE(shown[0]->_coins->ActiveSelf());
  EXPECT_EQ(shown[1]->Text(), "+12");
  EXPECT_EQ(shown[1]->_text->Color, CounterEffectsPool::kLootColor);
  EXPECT_TRUE(shown[1]->_coins->ActiveSelf());
  // Where the enemy was, on screen.
  const engine::Vector3 screen = engine::Camera::Main()->WorldToScreenPoint(enemy->transform().Position());
  EXPECT_EQ(shown[0]->transform().LocalPosition(), screen);
  // The label's place is held twice, as a local position with depth and as an anchored position
  // without it, and both must agree.
  EXPECT_EQ(shown[0]->GetComponent<engine::RectTransform>()->AnchoredPosition, (engine::Vector2{screen.x, screen.y}));
}

TEST_F(CounterEffectsPoolTest, AnObstacleShowsOneCountPerColliderTakenAndNothingForNone) {
  engine::SceneObject& o = world.Spawn("Obstacle", [](engine::SceneObject& s) { s.AddComponent<game::Obstacle>(); });
  game::Obstacle* obstacle = o.GetComponent<game::Obstacle>();
  // An empty list gives no label at all, rather than one reading "+0".
  game::Obstacle::OnExploded.Raise(obstacle, {});
  EXPECT_TRUE(Showing().empty());
  game::Enemy* enemy = AnEnemy();
  // The list is counted as it stands, without removing duplicates, and gives a single label for
  // the whole blast.
  game::Obstacle::OnExploded.Raise(obstacle, {enemy, enemy});  // one enemy, two colliders in range
  ASSERT_EQ(Showing().size(), 1u);
  EXPECT_EQ(Showing()[0]->Text(), "+2");
}

TEST_F(CounterEffectsPoolTest, The26thLabelReusesTheOldestWhileItStillShowsAndItOffsAtItsFirstTimer) {
  game::Enemy* enemy = AnEnemy();
  // The frame between two events sets the labels' timers one frame apart. After the loop the first
  // label is 25 frames old, still short of its 60, so all 25 are showing.
  for (int i = 0; i < 25; ++i) {
    game::Enemy::OnDie.Raise(enemy);
    world.Step();
  }
  EXPECT_EQ(Showing().size(), 25u);
  std::vector<TextEffect*> all;
  pool->sceneObject().GetComponentsInChildren(all, true);
  // Labels are handed out in child order, so the front one was shown first and is next in the
  // ring.
  TextEffect* oldest = all.front();
  world.Step(10);
  // The 26th: the loot row, on the label shown first.
  engine::SceneObject& lootObject = world.Spawn("Loot", [](engine::SceneObject& o) {
    o.AddComponent<game::LootObject>([](game::LootObject& l) { l.lootValueMin = l.lootValueMax = 3; });
  });
  game::LootObject::OnLootCollected.Raise(lootObject.GetComponent<game::LootObject>());
  // The count stays at 25 because the ring takes back a label that is still showing instead of
  // adding another.
  EXPECT_EQ(Showing().size(), 25u);
  EXPECT_EQ(oldest->Text(), "+3");
  // Its first timer (1 s from its first show, 35 frames ago) ends before the second one.
  world.Step(26);
  EXPECT_FALSE(oldest->sceneObject().ActiveSelf());
}

}  // namespace
