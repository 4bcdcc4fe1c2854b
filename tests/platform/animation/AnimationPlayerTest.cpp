// Clips played through the frame loop: sampled poses, wrap modes, colour targets, triggers.
#include "platform/animation/AnimationPlayer.h"

#include <gtest/gtest.h>

#include "platform/animation/Animator.h"
#include "platform/animation/ColorTarget.h"
#include "platform/base/Time.h"
#include "platform/base/Log.h"
#include "support/TestWorld.h"

namespace {

using engine::AnimationClip;
using engine::AnimationPlayer;
using engine::Animator;
using engine::Color;
using engine::Curve;
using engine::LogLevel;
using engine::SceneObject;
using engine::Vector3;
using P = engine::AnimationClip::Property;
using testing_support::TestWorld;

// Stands in for an image or a text label.
class Tint : public engine::Behaviour, public engine::ColorTarget {
 public:
  // White has red and alpha at 1, so a red still at 1 after playback shows that a clip binding
  // alpha alone leaves the other channels untouched.
  Color value = Color::White;
  Color GetColor() const override { return value; }
  void SetColor(Color c) override { value = c; }
};

// Slides the root 0 -> 10 on x, turns the child Body/Wheel 0 -> 90 about z and fades the
// root's tint out, all over one second.
AnimationClip Slide(AnimationClip::Wrap wrap = AnimationClip::Wrap::Once) {
  // The curves are straight lines over one second, so a pose can be worked out by hand: at 0.25 s
  // x is 2.5, the wheel stands at 22.5 degrees and alpha is 0.75. An empty path binds to the
  // player's own object, and "Body/Wheel" is followed down through child names.
  AnimationClip clip("Slide", 1.0f, wrap);
  clip.SetCurve("", P::PositionX, Curve::Linear(0.0f, 0.0f, 1.0f, 10.0f));
  clip.SetCurve("Body/Wheel", P::RotationZ, Curve::Linear(0.0f, 0.0f, 1.0f, 90.0f));
  clip.SetCurve("", P::ColorA, Curve::Linear(0.0f, 1.0f, 1.0f, 0.0f));
  return clip;
}

// The scene owns the objects and components; the fixture keeps plain pointers to them, which hold
// as long as the world does. Each test starts with the one-shot Slide clip added but not playing.
class AnimationPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = &world.Spawn("root", [&](SceneObject& o) {
      tint = &o.AddComponent<Tint>();
      player = &o.AddComponent<AnimationPlayer>([](AnimationPlayer& p) {
        // Set in the setup callback because enabling the component reads it; left on, it could
        // start a clip before the test asks for one.
        p.PlayOnEnable = false;
        p.AddClip(Slide());
      });
      // These names and this nesting must match the clip's "Body/Wheel" path, or the wheel's curve
      // has nothing to turn.
      SceneObject& body = o.scene().CreateObject("Body", &o.transform());
      wheel = &o.scene().CreateObject("Wheel", &body.transform());
    });
    // x = 5 differs from the clip's first value of 0, so a jump to 0 proves that Play sampled the
    // clip. No curve binds y, so its 7 must survive.
    root->transform().SetLocalPosition({5.0f, 7.0f, 0.0f});
  }
  float X() const { return root->transform().LocalPosition().x; }
  float WheelZ() const { return wheel->transform().LocalEulerAngles().z; }

  TestWorld world;
  SceneObject* root = nullptr;
  SceneObject* wheel = nullptr;
  Tint* tint = nullptr;
  AnimationPlayer* player = nullptr;
};

TEST_F(AnimationPlayerTest, AClipIsSampledAtPlayAndEachFrameThenEndsHoldingItsLastPose) {
  EXPECT_TRUE(player->HasClip("Slide"));
  EXPECT_FLOAT_EQ(player->ClipLength("Slide"), 1.0f);
  world.Step(5);
  EXPECT_FLOAT_EQ(X(), 5.0f) << "nothing plays before Play";

  ASSERT_TRUE(player->Play("Slide"));
  EXPECT_FLOAT_EQ(X(), 0.0f) << "Play samples the start at once";
  EXPECT_FLOAT_EQ(tint->value.a, 1.0f);
  // Steps are sixtieths of a second, so 15 frames are 0.25 s.
  world.Step(15);
  EXPECT_NEAR(X(), 2.5f, 1e-3f);
  EXPECT_NEAR(WheelZ(), 22.5f, 1e-2f);
  EXPECT_NEAR(tint->value.a, 0.75f, 1e-4f);
  EXPECT_FLOAT_EQ(tint->value.r, 1.0f) << "unbound colour channels keep their values";
  EXPECT_FLOAT_EQ(root->transform().LocalPosition().y, 7.0f) << "unbound axes keep their values";
  EXPECT_TRUE(player->IsPlaying("Slide"));

  world.Step(15);
  EXPECT_NEAR(X(), 5.0f, 1e-3f);
  // This makes 61 frames since Play, one more than the clip's 60, so rounding in the summed frame
  // times cannot leave it just short of its end.
  world.Step(31);
  EXPECT_FALSE(player->IsPlaying());
  EXPECT_FLOAT_EQ(X(), 10.0f) << "a clip that plays once ends on its last value";
  EXPECT_NEAR(WheelZ(), 90.0f, 1e-3f);
  EXPECT_FLOAT_EQ(tint->value.a, 0.0f);
  // Moving the root by hand tells a finished player from one that still writes its last pose: the
  // latter would pull x back to 10.
  root->transform().SetLocalPosition({3.0f, 7.0f, 0.0f});
  world.Step(10);
  EXPECT_FLOAT_EQ(X(), 3.0f) << "a stopped player leaves the transform alone";
}

TEST_F(AnimationPlayerTest, ALoopingClipWrapsAndStopHoldsThePose) {
  player->AddClip(Slide(AnimationClip::Wrap::Loop));  // replaces the one-shot clip
  ASSERT_TRUE(player->Play("Slide"));
  world.Step(75);  // 1.25 s
  EXPECT_TRUE(player->IsPlaying());
  // 1.25 s wraps to 0.25 s, hence 2.5 again. A clip clamped at its end would read 10.
  EXPECT_NEAR(X(), 2.5f, 1e-3f);
  player->Stop();
  world.Step(10);
  EXPECT_FALSE(player->IsPlaying());
  EXPECT_NEAR(X(), 2.5f, 1e-3f);
}

TEST_F(AnimationPlayerTest, PausedTimeHoldsTheClip) {
  player->Play("Slide");
  world.Step(15);
  const float x = X();
  // Clips advance on scaled time. At normal speed the 120 frames below would carry the clip well
  // past its end; at scale 0 it stays where it was and still counts as playing.
  engine::Time::SetTimeScale(0.0f);
  world.Step(120);
  EXPECT_FLOAT_EQ(X(), x);
  EXPECT_TRUE(player->IsPlaying());
}

TEST_F(AnimationPlayerTest, UnknownClipsAreReportedAndChangeNothing) {
  player->Play("Slide");
  world.Step(15);
  // Opened after the good Play call, so the count covers what asking for the missing clip reports.
  engine::LogCapture log;
  EXPECT_FALSE(player->Play("Spin"));
  EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
  EXPECT_TRUE(player->IsPlaying("Slide"));
  EXPECT_FALSE(player->HasClip("Spin"));
  EXPECT_EQ(player->ClipLength("Spin"), 0.0f);
}

// Uses its own world because the fixture turns PlayOnEnable off.
TEST(AnimationPlayerStartTest, PlayOnEnableStartsTheDefaultClip) {
  TestWorld world;
  AnimationPlayer* player = nullptr;
  world.Spawn("door", [&](SceneObject& o) {
    player = &o.AddComponent<AnimationPlayer>([](AnimationPlayer& p) {
      AnimationClip open("Open", 0.5f);
      open.SetCurve("", P::ScaleY, Curve::Linear(0.0f, 1.0f, 0.5f, 3.0f));
      p.AddClip(Slide());
      // Added second on purpose: if the player simply took its first clip, Slide would start and
      // the check on "Open" would fail.
      p.AddClip(std::move(open));
      p.DefaultClip = "Open";
    });
  });
  EXPECT_TRUE(player->IsPlaying("Open"));
  // 40 frames are about 0.67 s, past the clip's 0.5 s, so the scale rests at 3 before the replay
  // takes it back to 1.
  world.Step(40);
  EXPECT_FALSE(player->IsPlaying());
  EXPECT_FLOAT_EQ(player->transform().LocalScale().y, 3.0f);
  EXPECT_TRUE(player->Play());
  EXPECT_FLOAT_EQ(player->transform().LocalScale().y, 1.0f) << "Play() replays the default from its start";
}

TEST_F(AnimationPlayerTest, TriggersStartTheirClipsAndUnknownOnesWarnOnce) {
  Animator& animator = root->AddComponent<Animator>();
  animator.AddTrigger("Go", "Slide");
  // A trigger may name a clip the player lacks; the failure shows up when the trigger is set, as a
  // false result.
  animator.AddTrigger("Broken", "Missing");
  ASSERT_TRUE(animator.SetTrigger("Go"));
  EXPECT_TRUE(player->IsPlaying("Slide"));
  world.Step(30);
  EXPECT_NEAR(X(), 5.0f, 1e-3f);

  engine::LogCapture log;
  EXPECT_FALSE(animator.SetTrigger("Jump"));
  EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
  EXPECT_TRUE(player->IsPlaying("Slide"));
  world.Step();
  EXPECT_GT(X(), 5.0f) << "the running clip goes on";

  // Stopped first, so that IsPlaying being false afterwards means the broken trigger started
  // nothing.
  player->Stop();
  EXPECT_FALSE(animator.SetTrigger("Broken"));
  EXPECT_FALSE(player->IsPlaying());
}

}  // namespace
