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
  // nothing in focus a forward step takes the first, a backward one the last. A focus whose
  // button was greyed where it stands (bought, say) steps on from that button's place.
  // False when there is no target at all.
  bool Move(int step);
  // Clicks the focused button; with none in focus, the first target takes the focus and is
  // clicked. A focus on a button greyed where it stands presses nothing. False when nothing was
  // pressed.
  bool Press();
  // Whether the active scene has any target now.
  static bool HasTargets();
  // Drops a focus that can no longer be pressed (its panel closed, or the button greyed), and
  // its brightening; a colour the button was given while in focus stays.
  void Refresh();
  void Clear();

 private:
  void Set(Button* button);
  void Unlight();
  // The button the focus stood on when it was greyed, while it is still shown; else null.
  const Button* GreyedPlace() const;

  Ref<Button> focused_;
  Ref<Button> greyed_;  // the focus's button, greyed while it stood there and still shown
  Ref<Image> lit_;
  Color litFrom_;
  Color litTo_;
};

}  // namespace engine
