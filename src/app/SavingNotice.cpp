/*
 * Keeps one text for the whole process, outside any scene, so it survives reloads.
 * ShowSavingNotice builds a canvas and a label from it in the scene it is given, so the text has
 * to be set before that call.
 */
#include "app/SavingNotice.h"

#include "platform/math/Color.h"
#include "platform/runtime/Scene.h"
#include "platform/runtime/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"

namespace app {
namespace {

std::string& Notice() {
  static std::string text;
  return text;
}

}  // namespace

void SetSavingNotice(std::string text) { Notice() = std::move(text); }

const std::string& SavingNotice() { return Notice(); }

void ShowSavingNotice(engine::Scene& scene) {
  if (Notice().empty()) return;
  engine::SceneObject& root = scene.CreateObject("SavingNotice");
  root.AddComponent<engine::Canvas>([](engine::Canvas& c) { c.SortOrder = 90; });  // over the panels
  engine::SceneObject& line = scene.CreateObject("Text", &root.transform());
  line.AddComponent<engine::RectTransform>([](engine::RectTransform& r) {
    r.AnchorMin = {0.0f, 0.0f};
    r.AnchorMax = {1.0f, 0.0f};
    r.Pivot = {0.5f, 0.0f};
    // The bottom edge, below the rounds of the HUD and the panels' corner buttons.
    r.AnchoredPosition = {0.0f, 0.0f};
    // The anchors span the parent's width, so x is relative to it: a parent 800 wide gives a line
    // of 776. The anchors meet vertically, so y is the plain height.
    r.SizeDelta = {-24.0f, 20.0f};
  });
  line.AddComponent<engine::TextLabel>([](engine::TextLabel& t) {
    t.Text = Notice();
    t.FontSize = 18;
    t.Color = engine::Color(1.0f, 0.85f, 0.4f, 1.0f);
  });
}

}  // namespace app
