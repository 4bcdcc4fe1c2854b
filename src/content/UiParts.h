#pragma once
// Small helpers for building interface pieces in code: a placed rectangle, a filled image.
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/runtime/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace content {

inline engine::RectTransform& AddRect(engine::SceneObject& o, engine::Vector2 anchorMin, engine::Vector2 anchorMax,
                                      engine::Vector2 position, engine::Vector2 size,
                                      engine::Vector2 pivot = {0.5f, 0.5f}) {
  return o.AddComponent<engine::RectTransform>([&](engine::RectTransform& r) {
    r.AnchorMin = anchorMin;
    r.AnchorMax = anchorMax;
    r.AnchoredPosition = position;
    r.SizeDelta = size;
    r.Pivot = pivot;
  });
}

inline engine::Image& AddImage(engine::SceneObject& o, engine::Color color) {
  return o.AddComponent<engine::Image>([&](engine::Image& i) { i.Color = color; });
}

}  // namespace content
