// Haptics: taps reach the installed back end in order, and unknown strengths are refused.
#include "platform/services/Haptics.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/base/Log.h"
#include "support/TestWorld.h"

namespace {

using engine::HapticStrength;
using engine::Haptics;
using engine::HapticsRecorder;

// The world counts frames from 0, so the first tap is at 0 and the two after Step(2) are both at
// 2. Taps of one frame stay separate and in call order.
TEST(HapticsTest, RecorderKeepsImpactsInOrderWithTheirFrames) {
  testing_support::TestWorld world;
  EXPECT_EQ(Haptics::Recorder(), world.haptics) << "each test world installs its own";
  Haptics::Impact(HapticStrength::Heavy);
  world.Step(2);
  Haptics::Impact(HapticStrength::Light);
  Haptics::Impact(HapticStrength::Medium);
  EXPECT_EQ(world.haptics->Impacts(),
            (std::vector<HapticsRecorder::Entry>{
                {HapticStrength::Heavy, 0}, {HapticStrength::Light, 2}, {HapticStrength::Medium, 2}}));
  world.haptics->Clear();
  EXPECT_TRUE(world.haptics->Impacts().empty());
}

TEST(HapticsTest, UnknownStrengthIsRefusedWithAnError) {
  testing_support::TestWorld world;
  engine::LogCapture log;
  // One value above the known strengths and one below. Each refusal logs its own error, so two
  // calls give two messages.
  Haptics::Impact(static_cast<HapticStrength>(7));
  Haptics::Impact(static_cast<HapticStrength>(-1));
  EXPECT_TRUE(world.haptics->Impacts().empty());
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u);
}

TEST(HapticsTest, AnInstalledBackEndGetsTheTapsAndNullFallsBackToARecorder) {
  // A back end that is not a recorder and only notes what reaches it.
  struct Device : engine::HapticsBackend {
    std::vector<HapticStrength> felt;
    void Impact(HapticStrength s) override { felt.push_back(s); }
  };
  testing_support::TestWorld world;
  auto device = std::make_shared<Device>();
  // The world still holds its own recorder after this, so the test can check that the tap went to
  // the device alone.
  Haptics::Use(device);
  EXPECT_EQ(Haptics::Recorder(), nullptr) << "a device is not a recorder";
  Haptics::Impact(HapticStrength::Medium);
  EXPECT_EQ(device->felt, std::vector<HapticStrength>{HapticStrength::Medium});
  EXPECT_TRUE(world.haptics->Impacts().empty());

  // Null must install something usable: the next tap lands in a new recorder, and the device's
  // count stays at 1.
  Haptics::Use(nullptr);
  auto fresh = Haptics::Recorder();
  ASSERT_NE(fresh, nullptr);
  Haptics::Impact(HapticStrength::Light);
  EXPECT_EQ(fresh->Strengths(), std::vector<HapticStrength>{HapticStrength::Light});
  EXPECT_EQ(device->felt.size(), 1u);
}

}  // namespace
