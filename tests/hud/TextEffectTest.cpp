// Pooled text effects: shown with their animation, then switched off on scaled time.
#include "hud/TextEffect.h"

#include <gtest/gtest.h>

#include "support/CheckReports.h"

#include "platform/base/Time.h"
#include "platform/base/Log.h"
#include "platform/ui/UiTestUtil.h"

namespace game {
namespace {

using engine::AnimationClip;
using engine::AnimationPlayer;
using engine::Color;
using engine::Curve;
using engine::SceneObject;
using engine::TextLabel;
using P = engine::AnimationClip::Property;
using testing_support::TestWorld;

// Spawns one effect and follows it by counting frames, 60 to the second. Show sets the label,
// starts the clip and begins a wait as long as that clip; when the wait ends, the root object is
// switched off, which is how the tests see that the effect is over. Switching the root on again
// stands for the pool handing it out once more, and Show must then be called again to start a new
// wait.
class TextEffectTest : public ::testing::Test {
 protected:
  // An effect whose one clip ("Pop", 1 s) fades its label in and grows it.
  TextEffect& MakeEffect(bool withAnimation = true) {
    TextEffect* effect = nullptr;
    root = &world.Spawn("effect", [&](SceneObject& o) {
      SceneObject& labelObject = o.scene().CreateObject("Label", &o.transform());
      label = &labelObject.AddComponent<TextLabel>();
      coins = &o.scene().CreateObject("Coins", &o.transform());
      if (withAnimation) {
        o.AddComponent<AnimationPlayer>([](AnimationPlayer& a) {
          // With this off, the clip starts from Show and not from the object being switched on, so
          // IsPlaying reflects the call under test.
          a.PlayOnEnable = false;
          AnimationClip clip("Pop", 1.0f);
          // The fade ends at 0.5 s, half way through the clip, so full alpha can be checked while
          // the effect still runs. The target is named after the child object, so "Label" must
          // match the name given to it above.
          clip.SetCurve("Label", P::ColorA, Curve::Linear(0.0f, 0.0f, 0.5f, 1.0f));
          clip.SetCurve("", P::ScaleX, Curve::Linear(0.0f, 0.5f, 1.0f, 1.0f));
          a.AddClip(clip);
        });
      }
      effect = &o.AddComponent<TextEffect>([&](TextEffect& e) {
        e._text = label;
        e._coins = coins;
      });
    });
    // One frame passes before the effect is handed over, so the frame counts in the tests begin at
    // Show.
    world.Step();
    return *effect;
  }

  TestWorld world;
  SceneObject* root = nullptr;
  SceneObject* coins = nullptr;
  TextLabel* label = nullptr;
};

TEST_F(TextEffectTest, ShowPlaysTheClipAndSwitchesOffWhenItHasRun) {
  TextEffect& effect = MakeEffect();
  effect.Show("+25", Color::Yellow, true);
  EXPECT_EQ(effect.Text(), "+25");
  EXPECT_TRUE(effect.IsPlaying());
  EXPECT_TRUE(coins->ActiveSelf());
  EXPECT_FLOAT_EQ(label->Color.r, Color::Yellow.r);
  EXPECT_FLOAT_EQ(label->Color.a, 0.0f) << "the clip drives the label's colour from its first sample";
  // 30 frames reach 0.5 s, the end of the fade. The next two steps bracket the clip's end: 55
  // frames are 0.92 s, still on, and 65 are 1.08 s, off.
  world.Step(30);
  EXPECT_NEAR(label->Color.a, 1.0f, 1e-3f);
  world.Step(25);
  EXPECT_TRUE(root->ActiveSelf());
  world.Step(10);
  EXPECT_FALSE(root->ActiveSelf()) << "off once the clip's second has passed";
  EXPECT_FALSE(effect.IsPlaying());
}

TEST_F(TextEffectTest, CoinsFollowTheFlagAndTheTextCanBeSetAlone) {
  TextEffect& effect = MakeEffect();
  effect.SetText("Headshot");
  EXPECT_EQ(label->Text, "Headshot");
  effect.Show("Bonus", Color::White, false);
  EXPECT_FALSE(coins->ActiveSelf());
  // 70 frames are about 1.17 s, so the effect has switched itself off and the SetActive call below
  // is a real change.
  world.Step(70);
  root->SetActive(true);  // the pool reuses it
  effect.Show();
  EXPECT_EQ(effect.Text(), "Bonus") << "the plain form keeps the text";
  EXPECT_TRUE(effect.IsPlaying());
  world.Step(70);
  EXPECT_FALSE(root->ActiveSelf());
}

TEST_F(TextEffectTest, StaysOnScreenWhilePaused) {
  TextEffect& effect = MakeEffect();
  engine::Time::SetTimeScale(0.0f);
  effect.Show("+1", Color::White, false);
  // 300 frames would be five seconds of running time, yet at scale 0 the wait does not advance. It
  // still needs its full second once the scale is 1 again, hence the 65 frames below.
  world.Step(300);
  EXPECT_TRUE(root->ActiveSelf());
  engine::Time::SetTimeScale(1.0f);
  world.Step(65);
  EXPECT_FALSE(root->ActiveSelf());
}

TEST_F(TextEffectTest, ShowingAgainDoesNotCancelTheEarlierWait) {
  TextEffect& effect = MakeEffect();
  effect.Show("+1", Color::White, false);
  world.Step(36);  // 0.6 s
  effect.Show("+2", Color::White, false);
  // Counted from the first show, the first wait ends near frame 60 and the second near frame 96.
  // Frame 66 lies between them, so the second wait cannot be what switched it off.
  world.Step(30);  // 1.1 s after the first show
  EXPECT_FALSE(root->ActiveSelf()) << "the first wait switched it off";
  root->SetActive(true);
  world.Step(30);
  EXPECT_TRUE(root->ActiveSelf()) << "switching it off also ended the later wait";
}

TEST_F(TextEffectTest, WithoutAnAnimationItIsCheckedAtLoadAndSwitchesOffNextFrame) {
  engine::LogCapture log;
  TextEffect& effect = MakeEffect(false);
  EXPECT_EQ(testing_support::CheckReports(effect.sceneObject()),
            std::vector<std::string>{"TextEffect.AnimationPlayer is not on its object"});
  EXPECT_TRUE(log.Entries().empty());
  EXPECT_FALSE(effect.IsPlaying());
  effect.Show("+3", Color::White, true);
  EXPECT_EQ(label->Text, "+3");
  // Without a clip there is no length to wait for, so one frame is enough. The text is still set,
  // as the label does not depend on the player.
  world.Step();
  EXPECT_FALSE(root->ActiveSelf());
}

}  // namespace
}  // namespace game
