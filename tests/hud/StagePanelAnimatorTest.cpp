// The stage progress panel: markers and slider for every stage of a location.
#include "hud/StagePanelAnimator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "support/CheckReports.h"
#include "support/TestWorld.h"

namespace game {
namespace {

using engine::Image;
using engine::SceneObject;
using engine::Slider;
using testing_support::TestWorld;

// Builds a panel in a test world with as many images and markers as a test asks for, then judges
// it by what would be seen: which images are enabled and where the slider stands. MakePanel has to
// come first and once per test, because it appends to the image lists and sets the slider pointer
// that Markers and the slider checks read. Passing unequal counts makes a panel whose last markers
// lack one of their two images.
class StagePanelAnimatorTest : public ::testing::Test {
 protected:
  StagePanelAnimator& MakePanel(int currentImages = 4, int completeImages = 4, int stagesNum = 4) {
    StagePanelAnimator* panel = nullptr;
    world.Spawn("stages", [&](SceneObject& o) {
      slider = &o.scene().CreateObject("progress", &o.transform()).AddComponent<Slider>();
      for (int i = 0; i < currentImages; ++i) {
        current.push_back(&o.scene().CreateObject("current" + std::to_string(i), &o.transform()).AddComponent<Image>());
      }
      for (int i = 0; i < completeImages; ++i) {
        complete.push_back(
            &o.scene().CreateObject("complete" + std::to_string(i), &o.transform()).AddComponent<Image>());
      }
      panel = &o.AddComponent<StagePanelAnimator>([&](StagePanelAnimator& p) {
        p.StagesNum = stagesNum;
        p.ProgressSlider = slider;
        p.CurrentStageImgs.assign(current.begin(), current.end());
        p.CompleteStageImgs.assign(complete.begin(), complete.end());
      });
    });
    return *panel;
  }

  // One letter a marker: C complete, c current, n next (neither image shown), ? both shown.
  std::string Markers() const {
    // Walks the longer list, so a marker that lacks one image still gets a letter; the missing
    // image counts as not shown. With 3 current and 4 complete images, marker 3 can read C or n
    // but not c.
    std::string out;
    for (size_t i = 0; i < std::max(current.size(), complete.size()); ++i) {
      bool isCurrent = i < current.size() && current[i]->IsEnabled();
      bool isComplete = i < complete.size() && complete[i]->IsEnabled();
      out += isCurrent && isComplete ? '?' : isComplete ? 'C' : isCurrent ? 'c' : 'n';
    }
    return out;
  }

  TestWorld world;
  Slider* slider = nullptr;
  std::vector<Image*> current;
  std::vector<Image*> complete;
};

TEST_F(StagePanelAnimatorTest, EveryStageOfALocationWithFourMarkers) {
  StagePanelAnimator& panel = MakePanel();
  struct Case {
    int stage;
    const char* markers;
    float slider;
  };
  // The slider follows (stage - 1) / (markers - 1), so stage 3 of 4 gives 2/3. Stage 0 is a valid
  // input that clears the markers, and it comes after stage 4 so that there is a full panel to
  // clear.
  const Case cases[] = {
      {1, "cnnn", 0.0f}, {2, "Ccnn", 1.0f / 3.0f}, {3, "CCcn", 2.0f / 3.0f}, {4, "CCCc", 1.0f}, {0, "nnnn", 0.0f},
  };
  for (const Case& c : cases) {
    panel.SetCurrentStage(c.stage);
    EXPECT_EQ(Markers(), c.markers) << "stage " << c.stage;
    EXPECT_NEAR(slider->Value(), c.slider, 1e-6f) << "stage " << c.stage;
  }

  // Out of range changes nothing.
  panel.SetCurrentStage(3);
  // Starting from stage 3 tells an ignored call apart from a clamped one: 5 clamped to 4 would
  // draw "CCCc", and -1 clamped to 0 would draw "nnnn".
  for (int stage : {5, -1, 100}) {
    panel.SetCurrentStage(stage);
    EXPECT_EQ(Markers(), "CCcn") << "stage " << stage;
    EXPECT_NEAR(slider->Value(), 2.0f / 3.0f, 1e-6f) << "stage " << stage;
  }
}

TEST_F(StagePanelAnimatorTest, SetStageImmediateDrawsOneMarker) {
  StagePanelAnimator& panel = MakePanel();
  panel.SetCurrentStage(1);
  // The marker index counts from 0 here, while SetCurrentStage counts stages from 1. Index 2 is
  // the third letter, and its neighbours keep what they had.
  panel.SetStageImmediate(2, StageState::Complete);
  EXPECT_EQ(Markers(), "cnCn");
  panel.SetStageImmediate(0, StageState::Next);
  panel.SetStageImmediate(3, StageState::Current);
  EXPECT_EQ(Markers(), "nnCc");
}

TEST_F(StagePanelAnimatorTest, FewerImagesThanMarkersIsCheckedAtLoadAndDrawsWhatThereIs) {
  StagePanelAnimator& panel = MakePanel(3, 4);
  // The whole list is compared, so a second report from the same object would fail this too.
  EXPECT_EQ(testing_support::CheckReports(panel.sceneObject()),
            std::vector<std::string>{"StagePanelAnimator.CurrentStageImgs has fewer images than StagesNum"});
  // Capture begins after the load check, so the empty log below speaks for the stage calls alone.
  engine::LogCapture log;
  panel.SetCurrentStage(4);
  EXPECT_EQ(Markers(), "CCCn") << "marker 3 has only its complete image, hidden as it is current";
  // Going back has to hide images as well as show them: markers 1 and 2 were complete at stage 4
  // and must lose that image here.
  panel.SetCurrentStage(2);
  EXPECT_EQ(Markers(), "Ccnn");
  panel.SetStageImmediate(-1, StageState::Current);
  EXPECT_TRUE(log.Entries().empty()) << "nothing is shown while playing";
  EXPECT_NEAR(slider->Value(), 1.0f / 3.0f, 1e-6f);
}

TEST_F(StagePanelAnimatorTest, ASingleMarkerIsCheckedAtLoadAndLeavesTheSliderAlone) {
  StagePanelAnimator& panel = MakePanel(1, 1, 1);
  EXPECT_EQ(testing_support::CheckReports(panel.sceneObject()),
            std::vector<std::string>{"StagePanelAnimator.StagesNum needs at least 2 markers"});
  // With one marker the slider's formula would divide by zero. Half way is a value that neither
  // end of the slider gives, so a write of 0 or 1 would be noticed.
  slider->SetValue(0.5f);
  panel.SetCurrentStage(1);
  EXPECT_EQ(Markers(), "c");
  EXPECT_FLOAT_EQ(slider->Value(), 0.5f);
}

}  // namespace
}  // namespace game
