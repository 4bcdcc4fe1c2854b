/*
 * Builds small UI trees for tests and compares the rectangles they produce. SpawnCanvas makes the
 * root and runs a callback in which tests hang objects under it with AddUi, which copies a Layout
 * into each new RectTransform. All of this happens inside the world's build step, so fields are
 * set before creation calls run.
 */
#pragma once
// Building blocks for the interface tests: a canvas with UI objects under it, and rectangle checks.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "platform/runtime/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Rect.h"
#include "platform/ui/RectTransform.h"
#include "support/TestWorld.h"

namespace engine::uitest {

// Each of the four values may differ by up to `tol`. A NaN fails the comparison, and a failure
// prints both rectangles.
inline ::testing::AssertionResult RectNear(Rect expected, Rect actual, float tol = 1e-3f) {
  if (std::fabs(expected.x - actual.x) <= tol && std::fabs(expected.y - actual.y) <= tol &&
      std::fabs(expected.width - actual.width) <= tol && std::fabs(expected.height - actual.height) <= tol) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "expected (" << expected.x << ", " << expected.y << ", " << expected.width
                                       << " x " << expected.height << ") got (" << actual.x << ", " << actual.y << ", "
                                       << actual.width << " x " << actual.height << ")";
}

// The defaults give a centred 100 x 100 rectangle, and tests name only what differs. Designated
// initializers must follow declaration order, so reordering these fields breaks callers.
struct Layout {
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition{};
  Vector2 sizeDelta{100.0f, 100.0f};
};

inline void Apply(RectTransform& rt, const Layout& l) {
  rt.AnchorMin = l.anchorMin;
  rt.AnchorMax = l.anchorMax;
  rt.Pivot = l.pivot;
  rt.AnchoredPosition = l.anchoredPosition;
  rt.SizeDelta = l.sizeDelta;
}

// A UI object under `parent` with a RectTransform laid out by `layout`; `more` adds components.
inline SceneObject& AddUi(SceneObject& parent, const std::string& name, const Layout& layout,
                          const std::function<void(SceneObject&)>& more = {}) {
  SceneObject& o = parent.scene().CreateObject(name, &parent.transform());
  o.AddComponent<RectTransform>([&](RectTransform& rt) { Apply(rt, layout); });
  // Runs after the RectTransform is added, so the callback can rely on it; calling an empty
  // std::function would throw.
  if (more) more(o);
  return o;
}

inline SceneObject& SpawnCanvas(testing_support::TestWorld& world, const std::string& name, int sortOrder = 0,
                                const std::function<void(SceneObject&)>& children = {}) {
  return world.Spawn(name, [&](SceneObject& o) {
    o.AddComponent<Canvas>([&](Canvas& c) { c.SortOrder = sortOrder; });
    // Gives the canvas object a rectangle component of its own, before any children are built.
    o.AddComponent<RectTransform>();
    if (children) children(o);
  });
}

}  // namespace engine::uitest
