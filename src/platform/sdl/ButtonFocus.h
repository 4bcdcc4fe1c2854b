#pragma once
// Which interface button the keys and pads press: Tab and the pad's direction pad walk through
// the buttons a finger could press now, Enter, Space and the pad's A press the one in focus. The
// focused button is shown brighter.
#include <vector>

#include "platform/math/Color.h"
#include "platform/runtime/Object.h"

namespace engine {

class Button;
class Image;
class Scene;

class ButtonFocus {
 public:
  // The buttons that can take the focus, in reading order (top to bottom, then left to right):
  // enabled, interactable, and the topmost button at their own centre, so a panel over others
  // keeps the keys to itself.
  static void Targets(const Scene& scene, std::vector<Button*>& out);

  // The button in focus, or null when it can no longer be pressed.
  Button* Focused() const;
  // Moves the focus `step` places through the targets of the active scene (wrapping round); with
  // nothing in focus a forward step takes the first, a backward one the last. False when there
  // is no target at all.
  bool Move(int step);
  // Clicks the focused button; with none in focus, the first target takes the focus and is
  // clicked. False when there was nothing to press.
  bool Press();
  // Whether the active scene has any target now.
  static bool HasTargets();
  // Drops a focus that can no longer be pressed (its panel closed), and its brightening.
  void Refresh();
  void Clear();

 private:
  void Set(Button* button);

  Ref<Button> focused_;
  Ref<Image> lit_;
  Color litFrom_;
};

}  // namespace engine
