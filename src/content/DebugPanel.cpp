/*
 * Builds the whole panel in code: a canvas with a box holding two columns, flash and hit, each
 * with a number, a Next button and a list of fields. The panel root carries GunFxDebug, which
 * receives the gun and the effect templates, and GunFxButtons, which passes clicks on to it and
 * then refreshes the text. MakeGunFxPanel must run before ToggleGunFxPanel can find anything.
 * Toggling changes only whether the root is active, so the panel is built once and reused.
 */
#include "content/DebugPanel.h"

#include <string>

#include "content/Bursts.h"
#include "gunship/GunFxDebug.h"
#include "platform/runtime/FieldText.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"

namespace content {

using engine::Color;
using engine::SceneObject;

namespace {

// The variants stepped through: colour, sparks, speed, size, life.
struct Variant {
  const char* name;
  Color color;
  int count;
  float speed, size, life;
};
// SetUpBurst takes these as upper limits for speed, size and life: FlashWarm's sparks start at
// speed 1.5 to 3 and size 0.15 to 0.25, and live 0.048 to 0.08 seconds, with room for 16
// particles.
constexpr Variant kFlashes[] = {
    {"FlashWarm", {1.0f, 0.9f, 0.5f, 1.0f}, 8, 3.0f, 0.25f, 0.08f},
    {"FlashWhite", {1.0f, 1.0f, 1.0f, 1.0f}, 14, 4.0f, 0.35f, 0.06f},
    {"FlashBlue", {0.5f, 0.75f, 1.0f, 1.0f}, 10, 2.5f, 0.3f, 0.1f},
};
constexpr Variant kHits[] = {
    {"HitSparks", {1.0f, 0.7f, 0.3f, 1.0f}, 12, 4.0f, 0.35f, 0.3f},
    {"HitDust", {0.7f, 0.65f, 0.55f, 1.0f}, 20, 2.5f, 0.6f, 0.5f},
    {"HitFire", {1.0f, 0.35f, 0.1f, 1.0f}, 24, 6.0f, 0.5f, 0.35f},
};

// The lambda copies v and at, since the template may be run after the caller's arguments are gone.
// The burst does not play on enable, so something has to play it.
engine::Template EffectTemplate(const Variant& v, engine::Vector3 at) {
  return {v.name, [v, at](SceneObject& root) {
            root.transform().SetLocalPosition(at);
            root.AddComponent<engine::ParticleEffect>(
                [&](engine::ParticleEffect& p) { SetUpBurst(p, v.color, v.count, v.speed, v.size, v.life, false); });
          }};
}

// Anchors and pivot are all at the top left corner, so x runs right and y must be negative to go
// down: {10, -52} lies 10 in and 52 below the parent's corner.
engine::RectTransform& Rect(SceneObject& o, engine::Vector2 position, engine::Vector2 size) {
  return o.AddComponent<engine::RectTransform>([&](engine::RectTransform& r) {
    r.AnchorMin = r.AnchorMax = r.Pivot = {0.0f, 1.0f};
    r.AnchoredPosition = position;
    r.SizeDelta = size;
  });
}

engine::TextLabel& DebugLabel(SceneObject& parent, const std::string& name, const std::string& text, engine::Vector2 at,
                              engine::Vector2 size, int fontSize = 24,
                              engine::TextAlignment align = engine::TextAlignment::MiddleCenter) {
  SceneObject& o = parent.scene().CreateObject(name, &parent.transform());
  Rect(o, at, size);
  return o.AddComponent<engine::TextLabel>([&](engine::TextLabel& t) {
    t.Text = text;
    t.FontSize = fontSize;
    t.Alignment = align;
  });
}

// The text is a child stretched over the button's rectangle, so it follows the button's size;
// wiring OnClick is left to the caller.
engine::Button& AddButton(SceneObject& parent, const std::string& name, const std::string& text, engine::Vector2 at) {
  SceneObject& o = parent.scene().CreateObject(name, &parent.transform());
  Rect(o, at, {150, 48});
  o.AddComponent<engine::Image>([](engine::Image& i) { i.Color = Color(0.2f, 0.45f, 0.8f, 1.0f); });
  auto& button = o.AddComponent<engine::Button>();
  SceneObject& label = parent.scene().CreateObject("Label", &o.transform());
  label.AddComponent<engine::RectTransform>([](engine::RectTransform& r) { r.StretchToParent(); });
  label.AddComponent<engine::TextLabel>([&](engine::TextLabel& t) {
    t.Text = text;
    t.FontSize = 24;
  });
  return button;
}

// Wires the panel's buttons to the debug component, and unwires them with it; under each list
// it shows the fields of the effect in use, read from the effect's own field list.
class GunFxButtons : public engine::Behaviour {
 public:
  engine::Ref<game::GunFxDebug> Debug;
  engine::Ref<engine::Button> Flash;
  engine::Ref<engine::Button> Hit;
  engine::Ref<engine::TextLabel> FlashFields;
  engine::Ref<engine::TextLabel> HitFields;

  void Fields(engine::FieldVisitor& v) override {
    v.Reference("Debug", Debug, engine::kRequired);
    v.Reference("Flash", Flash, engine::kRequired);
    v.Reference("Hit", Hit, engine::kRequired);
    v.Reference("FlashFields", FlashFields, engine::kRequired);
    v.Reference("HitFields", HitFields, engine::kRequired);
  }
  // After the debug component's own first frame (it was added first), which puts the effects in.
  void OnFirstFrame() override { ShowFields(); }

  // A button that is missing is skipped, leaving the other one working.
  void OnCreate() override {
    if (engine::Button* b = Flash.Get())
      _onFlashSubscription = b->OnClick.Listen(engine::Handler::Of<&GunFxButtons::OnFlash>(this), *b);
    if (engine::Button* b = Hit.Get())
      _onHitSubscription = b->OnClick.Listen(engine::Handler::Of<&GunFxButtons::OnHit>(this), *b);
  }
  void OnFlash() {
    // Step first, then show, so the text describes the new effect rather than the one just left.
    if (game::GunFxDebug* d = Debug.Get()) d->NextFlash();
    ShowFields();
  }
  void OnHit() {
    if (game::GunFxDebug* d = Debug.Get()) d->NextHit();
    ShowFields();
  }

 private:
  static void Show(const engine::Ref<engine::TextLabel>& label, engine::ParticleEffect* effect) {
    // The text is a snapshot: a field changed later shows only after the next click.
    if (engine::TextLabel* l = label.Get()) l->Text = effect ? engine::FieldTextOf(*effect) : "none";
  }
  void ShowFields() {
    game::GunFxDebug* d = Debug.Get();
    Show(FlashFields, d ? d->Flash() : nullptr);
    Show(HitFields, d ? d->Hit() : nullptr);
  }
  engine::Subscription _onFlashSubscription;
  engine::Subscription _onHitSubscription;
};

}  // namespace

void MakeGunFxPanel(engine::Scene& scene, game::GunshipController& gun) {
  SceneObject& panel = scene.CreateObject(kGunFxPanelName);
  panel.AddComponent<engine::Canvas>([](engine::Canvas& c) { c.SortOrder = 100; });
  SceneObject& box = scene.CreateObject("Box", &panel.transform());
  Rect(box, {12, -12}, {516, 440});
  box.AddComponent<engine::Image>([](engine::Image& i) { i.Color = Color(0.05f, 0.06f, 0.08f, 0.75f); });
  DebugLabel(box, "Title", "GUN EFFECTS (F3)", {10, -8}, {320, 34});
  DebugLabel(box, "FlashCaption", "Flash", {10, -52}, {100, 40});
  auto& flashNumber = DebugLabel(box, "FlashNumber", "1", {110, -52}, {40, 40});
  auto& flashButton = AddButton(box, "NextFlash", "Next", {170, -48});
  DebugLabel(box, "HitCaption", "Hit", {10, -110}, {100, 40});
  auto& hitNumber = DebugLabel(box, "HitNumber", "1", {110, -110}, {40, 40});
  auto& hitButton = AddButton(box, "NextHit", "Next", {170, -106});
  // The effects' fields, flash on the left, hit on the right.
  const auto topLeft = engine::TextAlignment::TopLeft;
  // Two columns of 248 starting at 10 and 262 end at 258 and 510, inside the box's width of 516;
  // the lists start 166 down and are 268 high, ending at 434 of 440.
  auto& flashFields = DebugLabel(box, "FlashFields", "", {10, -166}, {248, 268}, 15, topLeft);
  auto& hitFields = DebugLabel(box, "HitFields", "", {262, -166}, {248, 268}, 15, topLeft);

  engine::SceneObject* weapon = gun._weapon.Get();
  // Must be added before GunFxButtons: swapped round, the first field lists would be read before
  // this component has put its effects in.
  auto& debug = panel.AddComponent<game::GunFxDebug>([&](game::GunFxDebug& d) {
    d._gunshipController = gun;
    d._flashRoot = weapon;
    d._gunRoot = gun.sceneObject();
    d._flashNumberField = flashNumber;
    d._hitNumberField = hitNumber;
    // Flashes sit 1.4 along their parent's local z, hits at its origin.
    for (const Variant& v : kFlashes) d._flashTemplates.push_back(EffectTemplate(v, {0, 0, 1.4f}));
    for (const Variant& v : kHits) d._hitTemplates.push_back(EffectTemplate(v, {0, 0, 0}));
  });
  panel.AddComponent<GunFxButtons>([&](GunFxButtons& b) {
    b.Debug = debug;
    b.Flash = flashButton;
    b.Hit = hitButton;
    b.FlashFields = flashFields;
    b.HitFields = hitFields;
  });
  // Hidden until asked for: its effects replace the gun's only once it is first shown.
  panel.SetActive(false);
}

bool ToggleGunFxPanel(engine::Scene& scene) {
  // The panel starts inactive, so the search is told to include inactive objects.
  game::GunFxDebug* debug = scene.FindFirst<game::GunFxDebug>(true);
  if (!debug) return false;
  SceneObject& panel = debug->sceneObject();
  panel.SetActive(!panel.ActiveSelf());
  return true;
}

}  // namespace content
