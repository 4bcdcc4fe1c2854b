#include "platform/sdl/ButtonFocus.h"

#include <algorithm>

#include "platform/runtime/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiDrawOrder.h"
#include "platform/ui/UiHitTest.h"

namespace engine {
namespace {

// Reused between calls, so steady input allocates nothing.
std::vector<Button*>& Scratch() {
  static std::vector<Button*> targets;
  return targets;
}

Scene* ActiveScene() {
  World* world = World::TryCurrent();
  return world ? &world->ActiveScene() : nullptr;
}

}  // namespace

void ButtonFocus::Targets(const Scene& scene, std::vector<Button*>& out) {
  out.clear();
  static std::vector<Canvas*> canvases;
  static std::vector<Button*> buttons;
  canvases.clear();
  UiDrawOrder::Canvases(scene, canvases);
  for (Canvas* canvas : canvases) {
    buttons.clear();
    UiDrawOrder::InCanvas(*canvas, buttons);
    for (Button* b : buttons) {
      if (!b->IsEnabled() || !b->Interactable) continue;
      const RectTransform* rect = b->GetComponent<RectTransform>();
      if (!rect) continue;
      if (UiHitTest::TopmostButton(scene, rect->ScreenRect().Center()) != b) continue;
      out.push_back(b);
    }
  }
  std::stable_sort(out.begin(), out.end(), [](Button* a, Button* b) {
    const Vector2 pa = a->GetComponent<RectTransform>()->ScreenRect().Center();
    const Vector2 pb = b->GetComponent<RectTransform>()->ScreenRect().Center();
    // Rows a few pixels apart still read as one row.
    if (std::abs(pa.y - pb.y) > 8.0f) return pa.y > pb.y;
    return pa.x < pb.x;
  });
}

bool ButtonFocus::HasTargets() {
  Scene* scene = ActiveScene();
  if (!scene) return false;
  Targets(*scene, Scratch());
  return !Scratch().empty();
}

Button* ButtonFocus::Focused() const {
  Button* b = focused_.Get();
  Scene* scene = ActiveScene();
  if (!b || !scene) return nullptr;
  Targets(*scene, Scratch());
  return std::find(Scratch().begin(), Scratch().end(), b) != Scratch().end() ? b : nullptr;
}

bool ButtonFocus::Move(int step) {
  Scene* scene = ActiveScene();
  if (!scene) return false;
  Button* current = Focused();
  std::vector<Button*>& targets = Scratch();
  Targets(*scene, targets);
  if (targets.empty()) {
    Clear();
    return false;
  }
  const int n = static_cast<int>(targets.size());
  int at = -1;
  if (current) at = static_cast<int>(std::find(targets.begin(), targets.end(), current) - targets.begin());
  int next = 0;
  if (at < 0) {
    next = step >= 0 ? 0 : n - 1;
  } else {
    next = ((at + step) % n + n) % n;
  }
  Set(targets[static_cast<size_t>(next)]);
  return true;
}

bool ButtonFocus::Press() {
  Button* b = Focused();
  if (!b) {
    if (!Move(1)) return false;
    b = focused_.Get();
  }
  return b && b->Click();
}

void ButtonFocus::Refresh() {
  if (focused_.Get() && !Focused()) Clear();
}

void ButtonFocus::Clear() { Set(nullptr); }

void ButtonFocus::Set(Button* button) {
  if (Image* lit = lit_.Get()) lit->Color = litFrom_;
  lit_ = Ref<Image>();
  focused_ = button ? Ref<Button>(*button) : Ref<Button>();
  if (!button) return;
  if (Image* image = button->GetComponent<Image>()) {
    litFrom_ = image->Color;
    lit_ = Ref<Image>(*image);
    const Color c = image->Color;
    image->Color = Color(c.r + (1.0f - c.r) * 0.55f, c.g + (1.0f - c.g) * 0.55f, c.b + (1.0f - c.b) * 0.55f, c.a);
  }
}

}  // namespace engine
