// The frame-rate display: the target it sets and the label it draws.
#include "core/Framerate.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/render/FramePacing.h"
#include "platform/render/Screen.h"
#include "platform/base/Time.h"
#include "platform/ui/ImmediateGui.h"
#include "support/TestWorld.h"

namespace game {
namespace {

using testing_support::TestWorld;

class FramerateTest : public ::testing::Test {
 protected:
  // Frame pacing is global state that outlives the test world. Resetting it on both sides keeps a
  // target or refresh rate set here from leaking into the next test.
  FramerateTest() { engine::FramePacing::Reset(); }
  ~FramerateTest() override { engine::FramePacing::Reset(); }
  Framerate& Make(bool show, TargetFramerateType type, int32_t rate = 60) {
    Framerate* made = nullptr;
    world.Spawn("fps", [&](engine::SceneObject& o) {
      // The settings are filled in by the callback given to AddComponent, and the address is kept
      // so that the test can read the measured rate later.
      made = &o.AddComponent<Framerate>([&](Framerate& f) {
        f.ShowFps = show;
        f.FramerateType = type;
        f.FrameRate = rate;
      });
    });
    return *made;
  }
  TestWorld world;
};

TEST_F(FramerateTest, TheTargetComesFromTheNumberOrTheScreensRefreshRate) {
  Make(true, TargetFramerateType::Number);
  EXPECT_EQ(engine::FramePacing::TargetFrameRate(), 60);
  engine::FramePacing::SetRefreshRate(144);
  // The passed rate of 30 differs from the screen's 144, which shows that the number is ignored
  // for this type.
  Make(true, TargetFramerateType::ScreenRefreshRate, 30);
  EXPECT_EQ(engine::FramePacing::TargetFrameRate(), 144);
  // The cast makes a type that matches neither named choice used here. The 30 is not applied, and
  // the target stays at the 144 set just before.
  Make(true, static_cast<TargetFramerateType>(7), 30);
  EXPECT_EQ(engine::FramePacing::TargetFrameRate(), 144);
}

TEST_F(FramerateTest, ShowsTheMeasuredRateTopLeftInYellow) {
  Framerate& fps = Make(true, TargetFramerateType::Number);
  // Half a second of steps at 1/60 s each gives the measurement time to arrive at 60.
  world.Step(30);
  EXPECT_EQ(fps.FPS, 60);
  world.world.DrawImmediate();
  ASSERT_EQ(engine::ImmediateGui::Count(), 1u);
  const engine::ImmediateLabel label = engine::ImmediateGui::At(0);
  EXPECT_EQ(std::string(label.Text), "60");
  EXPECT_EQ(label.FontSize, 50);
  EXPECT_FLOAT_EQ(label.ScreenRect.x, 20.0f);
  // Screen y grows upwards here, so a label near the top has its upper edge at the screen height
  // minus the margin of 20.
  EXPECT_FLOAT_EQ(label.ScreenRect.yMax(), static_cast<float>(engine::Screen::Height()) - 20.0f);
  EXPECT_FLOAT_EQ(label.ScreenRect.width, 50.0f);
  EXPECT_EQ(label.Color, engine::Color(1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f));

  // Paused, there is no frame time to measure: it shows 0 instead of dividing by it.
  engine::Time::SetTimeScale(0.0f);
  world.Step(60);
  EXPECT_EQ(fps.FPS, 0);
}

TEST_F(FramerateTest, HiddenItMeasuresAndDrawsNothingButStillSetsTheTarget) {
  Framerate& fps = Make(false, TargetFramerateType::Number, 45);
  EXPECT_EQ(engine::FramePacing::TargetFrameRate(), 45);
  world.Step(10);
  world.world.DrawImmediate();
  // The rate keeps its starting 0 even after ten steps, so nothing was measured while hidden.
  EXPECT_EQ(fps.FPS, 0);
  EXPECT_EQ(engine::ImmediateGui::Count(), 0u);
}

}  // namespace
}  // namespace game
