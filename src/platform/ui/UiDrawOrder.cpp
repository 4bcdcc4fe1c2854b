/*
 * Appends the drawn canvases to `out`, sorted bottom first.
 */
#include "platform/ui/UiDrawOrder.h"

namespace engine {

void UiDrawOrder::Canvases(const Scene& scene, std::vector<Canvas*>& out) {
  // Marks where the new entries begin; what the caller already had in `out` is neither filtered
  // nor sorted.
  const size_t first = out.size();
  scene.FindAll<Canvas>(out);
  out.erase(std::remove_if(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(),
                           [](const Canvas* c) { return !c->IsDrawn(); }),
            out.end());
  std::stable_sort(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(),
                   [](const Canvas* a, const Canvas* b) { return a->SortOrder < b->SortOrder; });
}

}  // namespace engine
