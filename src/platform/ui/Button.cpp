/*
 * Passes a click to the handlers, noting the object's path while a recording is active.
 */
#include "platform/ui/Button.h"

#include "platform/input/InputRecording.h"
#include "platform/runtime/SceneObject.h"

namespace engine {
namespace {

std::string PathOf(const Transform& t) {
  return t.Parent() ? PathOf(*t.Parent()) + "/" + t.sceneObject().Name : t.sceneObject().Name;
}

}  // namespace

bool Button::Click() {
  if (!Interactable || !IsActiveAndEnabled()) return false;
  // Noted before the handlers run, as they may move or rename the object.
  if (InputRecording::Active()) InputRecording::NoteClick(PathOf(transform()));
  OnClick.Raise();
  return true;
}

}  // namespace engine
