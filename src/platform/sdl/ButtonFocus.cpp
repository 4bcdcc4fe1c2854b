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

// Reading order: top to bottom, then left to right; rows a few pixels apart still read as one.
bool ReadsBefore(Vector2 a, Vector2 b) {
  if (std::abs(a.y - b.y) > 8.0f) return a.y > b.y;
  return a.x < b.x;
}

Vector2 CentreOf(const Button& b) { return b.GetComponent<RectTransform>()->ScreenRect().Center(); }

// Still on screen, on a panel that is up, though it may not take a press.
bool Shown(const Button* b) {
  return b && b->IsEnabled() && b->sceneObject().ActiveInHierarchy() && b->GetComponent<RectTransform>();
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
  std::stable_sort(out.begin(), out.end(),
                   [](Button* a, Button* b) { return ReadsBefore(CentreOf(*a), CentreOf(*b)); });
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
  if (at >= 0) {
    next = ((at + step) % n + n) % n;
  } else if (const Button* greyed = GreyedPlace(); greyed) {
    // On from the greyed button's place: the first target after it, or the last before it.
    const Vector2 place = CentreOf(*greyed);
    const auto after =
        std::find_if(targets.begin(), targets.end(), [&](Button* b) { return ReadsBefore(place, CentreOf(*b)); });
    const int firstAfter = static_cast<int>(after - targets.begin());
    next = step >= 0 ? firstAfter % n : (firstAfter + n - 1) % n;
  } else {
    next = step >= 0 ? 0 : n - 1;
  }
  Set(targets[static_cast<size_t>(next)]);
  return true;
}

const Button* ButtonFocus::GreyedPlace() const {
  // Refresh notes the greyed button; until it has run, the focus still names it.
  const Button* b = focused_.Get() ? focused_.Get() : greyed_.Get();
  return Shown(b) && !Focused() ? b : nullptr;
}

bool ButtonFocus::Press() {
  Button* b = Focused();
  if (!b) {
    if (GreyedPlace()) return false;
    if (!Move(1)) return false;
    b = focused_.Get();
  }
  return b && b->Click();
}

void ButtonFocus::Refresh() {
  Button* b = focused_.Get();
  if (!b || Focused()) return;
  Clear();
  if (Shown(b)) greyed_ = Ref<Button>(*b);
}

void ButtonFocus::Clear() { Set(nullptr); }

void ButtonFocus::Unlight() {
  // A colour the game gave the button while it was lit (greyed, say) is its own now.
  if (Image* lit = lit_.Get(); lit && lit->Color == litTo_) lit->Color = litFrom_;
  lit_ = Ref<Image>();
}

void ButtonFocus::Set(Button* button) {
  Unlight();
  greyed_ = Ref<Button>();
  focused_ = button ? Ref<Button>(*button) : Ref<Button>();
  if (!button) return;
  if (Image* image = button->GetComponent<Image>()) {
    litFrom_ = image->Color;
    lit_ = Ref<Image>(*image);
    const Color c = image->Color;
    litTo_ = Color(c.r + (1.0f - c.r) * 0.55f, c.g + (1.0f - c.g) * 0.55f, c.b + (1.0f - c.b) * 0.55f, c.a);
    image->Color = litTo_;
  }
}

}  // namespace engine
