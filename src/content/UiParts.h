#pragma once
// Small helpers for building interface pieces in code: a placed rectangle, a filled image, a text
// and a button placed about their parent's centre.
#include <string>

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/runtime/Scene.h"
#include "platform/runtime/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"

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

// A new child of `parent`, its rectangle of `size` at `position` from the parent's centre.
inline engine::SceneObject& Centred(engine::SceneObject& parent, const std::string& name, engine::Vector2 position,
                                    engine::Vector2 size) {
  engine::SceneObject& o = parent.scene().CreateObject(name, &parent.transform());
  AddRect(o, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
  return o;
}

inline engine::TextLabel& AddText(engine::SceneObject& parent, const std::string& name, const std::string& text,
                                  engine::Vector2 position, engine::Vector2 size, int fontSize, engine::Color color) {
  engine::SceneObject& o = Centred(parent, name, position, size);
  return o.AddComponent<engine::TextLabel>([&](engine::TextLabel& t) {
    t.Text = text;
    t.FontSize = fontSize;
    t.Color = color;
  });
}

// A button filled with `face`, its label over the whole of it (handed out through `label` when
// asked for).
inline engine::Button& MakeButton(engine::SceneObject& parent, const std::string& name, const std::string& text,
                                  engine::Vector2 position, engine::Vector2 size, engine::Color face, int fontSize,
                                  engine::Color textColor, engine::TextLabel** label = nullptr) {
  engine::SceneObject& button = Centred(parent, name, position, size);
  AddImage(button, face);
  auto& b = button.AddComponent<engine::Button>();
  engine::SceneObject& l = parent.scene().CreateObject("Label", &button.transform());
  AddRect(l, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  auto& t = l.AddComponent<engine::TextLabel>([&](engine::TextLabel& made) {
    made.Text = text;
    made.FontSize = fontSize;
    made.Color = textColor;
  });
  if (label) *label = &t;
  return b;
}

}  // namespace content
