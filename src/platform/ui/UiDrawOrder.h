#pragma once
// The order the interface is drawn in, which is also the order touches look through it from the
// other end: canvases by SortOrder (equal orders in creation order), and inside a canvas its
// objects depth first, a parent before its children, siblings in order; later is on top.
#include <algorithm>
#include <vector>

#include "platform/runtime/Scene.h"
#include "platform/runtime/SceneObject.h"
#include "platform/ui/Canvas.h"

namespace engine {

class UiDrawOrder {
 public:
  // The canvases being drawn, bottom first.
  static void Canvases(const Scene& scene, std::vector<Canvas*>& out);

  // The components of type T on active objects that belong to `canvas` (it is their nearest
  // canvas), bottom first. A nested canvas's objects are left to that canvas's own turn.
  template <class T>
  static void InCanvas(const Canvas& canvas, std::vector<T*>& out) {
    Visit(canvas.sceneObject(), true, out);
  }

 private:
  template <class T>
  static void Visit(const SceneObject& o, bool isRoot, std::vector<T*>& out) {
    if (!o.ActiveInHierarchy()) return;
    if (!isRoot && o.GetComponent<Canvas>()) return;
    o.GetComponents<T>(out);
    for (const Transform* child : o.transform().Children()) Visit(child->sceneObject(), false, out);
  }
};

}  // namespace engine
