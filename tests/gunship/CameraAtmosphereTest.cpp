// The sky of a run: a new background colour at each start, lightning flashes along their curve
// that light the whole sky, a light turned with the car, and a steady spin.
#include <gtest/gtest.h>

#include <set>

#include "core/GameEvents.h"
#include "gunship/CameraController.h"
#include "gunship/LightDirection.h"
#include "gunship/Rotate.h"
#include "platform/render/RenderSettings.h"
#include "support/ConvoyScene.h"

namespace {

using engine::Color;
using game::CameraController;
using game::GameEvents;
using game::GameStateAction;

class CameraControllerTest : public ::testing::Test {
 protected:
  testing_support::TestWorld world;
  engine::Camera* camera = nullptr;
  engine::Light* light = nullptr;
  CameraController* sky = nullptr;
  const std::vector<Color> colors{Color(0.1f, 0.2f, 0.3f, 1), Color(0.3f, 0.1f, 0.1f, 1), Color(0.2f, 0.3f, 0.1f, 1)};

  void Make(bool lightning, engine::Curve curve = engine::Curve::Linear(0, 1, 1, 1)) {
    world.Spawn("Camera", [&](engine::SceneObject& o) {
      o.Tag = engine::Camera::kMainCameraTag;
      camera = &o.AddComponent<engine::Camera>();
    });
    world.Spawn("Sun", [&](engine::SceneObject& o) {
      light = &o.AddComponent<engine::Light>([](engine::Light& l) { l.Intensity = 0.3f; });
    });
    world.Spawn("Sky", [&](engine::SceneObject& o) {
      sky = &o.AddComponent<CameraController>([&](CameraController& c) {
        c.Cam = camera;
        c.StageBgColors = colors;
        c.HasLighting = lightning;
        c.DirectLight = light;
        c.LightningCurve = curve;
        c.LightningDuration = 0.2f;
        c.LightningPeriod = 3.0f;
      });
    });
  }
  void TearDown() override { world.scene().Destroy(sky->sceneObject()); }
};

TEST_F(CameraControllerTest, SetRandomBgNeverRepeatsAndPicksEveryOtherColour) {
  Make(false);
  std::set<int> after2;
  for (int i = 0; i < 300; ++i) {
    const int before = sky->CurrentColorIndex();
    sky->SetRandomBg();
    ASSERT_NE(sky->CurrentColorIndex(), before);
    EXPECT_EQ(camera->BackgroundColor, colors[static_cast<size_t>(sky->CurrentColorIndex())]);
    if (before == 2) after2.insert(sky->CurrentColorIndex());
  }
  EXPECT_EQ(after2, (std::set<int>{0, 1}));
}

TEST_F(CameraControllerTest, AFlashPeaksHalfwayToWhiteAndLeavesTheLightAtOne) {
  Make(true);  // a curve at 1 throughout: every flash frame is the peak
  GameEvents::GameStateChange(GameStateAction::GameStart);
  ASSERT_TRUE(sky->IsLightningRunning());
  const Color start = colors[static_cast<size_t>(sky->CurrentColorIndex())];
  const Color peak = Color::Lerp(start, Color::White, 0.5f);
  bool sawPeak = false;
  for (int frame = 0; frame < 400 && !sawPeak; ++frame) {
    world.Step();
    if (camera->BackgroundColor == peak) {
      sawPeak = true;
      EXPECT_FLOAT_EQ(light->Intensity, 4.0f);
    }
  }
  ASSERT_TRUE(sawPeak) << "a flash within the longest pause, 5.25 s";
  ASSERT_TRUE(world.StepUntil([&] { return camera->BackgroundColor == start; }, 20)) << "flashes last 0.24 s at most";
  EXPECT_FLOAT_EQ(light->Intensity, 1.0f) << "the fixed 1, not the 0.3 it started at";
}

TEST_F(CameraControllerTest, ASecondStartRestartsTheLoopFromTheNewColour) {
  Make(true, engine::Curve::Linear(0, 0, 1, 0));  // flashes that never brighten
  GameEvents::GameStateChange(GameStateAction::GameStart);
  world.Step(30);
  GameEvents::GameStateChange(GameStateAction::GameStart);
  const Color start = colors[static_cast<size_t>(sky->CurrentColorIndex())];
  for (int i = 0; i < 400; ++i) {
    world.Step();
    ASSERT_EQ(camera->BackgroundColor, start) << "frame " << i;
  }
  EXPECT_TRUE(sky->IsLightningRunning());
}

// A flash lights the whole sky, not the horizon alone: the colour overhead and the fog go halfway
// to white with the horizon at its peak, and once it is over all three are as the run's look had
// set them (which need not be a colour of the list).
TEST_F(CameraControllerTest, AFlashLightsTheSkyOverheadAndTheFogWithTheHorizonAndPutsThemBack) {
  Make(true);  // every flash frame is the peak
  GameEvents::GameStateChange(GameStateAction::GameStart);
  const Color horizon(0.62f, 0.74f, 0.86f, 1), overhead(0.3f, 0.5f, 0.82f, 1), fog(0.6f, 0.7f, 0.8f, 1);
  camera->BackgroundColor = horizon;  // as a location's look sets them at the start
  camera->SkyColor = overhead;
  engine::RenderSettings::FogColor = fog;
  const auto lit = [](Color c) { return Color::Lerp(c, Color::White, 0.5f); };
  bool sawFlash = false;
  for (int frame = 0; frame < 400 && !sawFlash; ++frame) {
    world.Step();
    sawFlash = camera->BackgroundColor != horizon;
    if (sawFlash) {
      EXPECT_EQ(camera->BackgroundColor, lit(horizon));
      EXPECT_EQ(camera->SkyColor, lit(overhead));
      EXPECT_EQ(engine::RenderSettings::FogColor, lit(fog));
    } else {
      ASSERT_EQ(camera->SkyColor, overhead) << "unlit between flashes, frame " << frame;
      ASSERT_EQ(engine::RenderSettings::FogColor, fog) << "frame " << frame;
    }
  }
  ASSERT_TRUE(sawFlash) << "a flash within the longest pause, 5.25 s";
  ASSERT_TRUE(world.StepUntil([&] { return camera->BackgroundColor == horizon; }, 20)) << "flashes last 0.24 s at most";
  EXPECT_EQ(camera->SkyColor, overhead);
  EXPECT_EQ(engine::RenderSettings::FogColor, fog);
}

TEST(LightDirectionTest, TheLightTurnsWithTheCarAtItsOffsetAndRotateSpinsPerTick) {
  testing_support::TestWorld world;
  testing_support::ConvoyScene convoy{world, 1};
  game::LightDirection* follow = nullptr;
  game::Rotate* spin = nullptr;
  world.Spawn("Sun", [&](engine::SceneObject& o) {
    follow = &o.AddComponent<game::LightDirection>([](game::LightDirection& d) { d._eulerOffset = {50, 0, 0}; });
  });
  world.Spawn("Fan", [&](engine::SceneObject& o) {
    spin = &o.AddComponent<game::Rotate>([](game::Rotate& r) { r._rotateVector = {0, 2, 0}; });
  });
  world.Step(10);
  const engine::Quaternion expected = convoy.car->transform().Rotation() * engine::Quaternion::Euler(50, 0, 0);
  EXPECT_LT(engine::Quaternion::Angle(follow->transform().Rotation(), expected), 0.01f);
  EXPECT_NEAR(spin->transform().EulerAngles().y, 20.0f, 0.01f);
}

}  // namespace
