// Immediate-mode labels asked for by components during the drawing step.
#include "platform/ui/ImmediateGui.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/base/Log.h"
#include "support/TestWorld.h"

namespace engine {
namespace {

using testing_support::TestWorld;

// Counts how often it is asked to draw and puts that count in its first label, so the text tells
// which drawing pass a label came from.
class FpsReadout : public Behaviour {
 public:
  int Shown = 0;
  void OnDrawImmediate() override {
    ++Shown;
    ImmediateGui::Label({10, 900, 200, 40}, "fps " + std::to_string(Shown), Color::Yellow, 30, TextAlignment::TopLeft);
    ImmediateGui::Label({10, 860, 200, 40}, "second line");
  }
};

TEST(ImmediateGuiTest, LabelsAreAskedForInDrawingAndLastUntilClearedOrTheNextFrame) {
  TestWorld world;
  ImmediateGui::Clear();
  FpsReadout* readout = nullptr;
  SceneObject& o = world.Spawn("fps", [&](SceneObject& s) { readout = &s.AddComponent<FpsReadout>(); });

  world.Step();
  // Step does not ask for labels; this separate call does, which is why the first text is "fps 1"
  // after one of each.
  world.world.DrawImmediate();
  ASSERT_EQ(ImmediateGui::Count(), 2u);
  ImmediateLabel first = ImmediateGui::At(0);
  EXPECT_EQ(first.Text, "fps 1");
  EXPECT_EQ(first.Color, Color::Yellow);
  EXPECT_EQ(first.FontSize, 30);
  EXPECT_EQ(first.ScreenRect, (Rect{10, 900, 200, 40}));
  EXPECT_EQ(ImmediateGui::At(1).Text, "second line");

  ImmediateGui::Clear();
  EXPECT_EQ(ImmediateGui::Count(), 0u);

  // No renderer clears these two frames: each frame's labels replace the last frame's.
  world.Step();
  world.world.DrawImmediate();
  world.Step();
  world.world.DrawImmediate();
  // Two passes of two labels each leave 2, not 4, and "fps 3" shows that the ones kept are from
  // the latest pass.
  ASSERT_EQ(ImmediateGui::Count(), 2u);
  EXPECT_EQ(ImmediateGui::At(0).Text, "fps 3");

  readout->SetEnabled(false);
  world.Step();
  world.world.DrawImmediate();
  EXPECT_EQ(readout->Shown, 3) << "a disabled component is not asked";
  o.SetActive(false);
  ImmediateGui::Clear();
}

TEST(ImmediateGuiTest, AskingPastTheEndGivesAnEmptyLabelAndAnError) {
  TestWorld world;
  ImmediateGui::Clear();
  LogCapture log;
  // The list is empty here, so index 3 is out of range. The capture has to exist before this call
  // to count the error it logs.
  ImmediateLabel none = ImmediateGui::At(3);
  EXPECT_TRUE(none.Text.empty());
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

}  // namespace
}  // namespace engine
