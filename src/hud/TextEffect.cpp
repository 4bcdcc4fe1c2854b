/*
 * Plays a message's animation and switches its object off after the length of the clip. Both Show
 * overloads start the clip through PlayDefaultClip and pass its length to GetDeactivate, while
 * Tick drifts the label upwards.
 */
#include "hud/TextEffect.h"

#include "platform/runtime/Fields.h"
#include "platform/base/Time.h"
#include "platform/runtime/SceneCheck.h"
#include "platform/ui/RectTransform.h"

namespace game {

void TextEffect::OnCreate() { _animation = GetComponent<engine::AnimationPlayer>(); }

void TextEffect::Tick() {
  if (RiseSpeed == 0.0f) return;
  // Scaled by frame time, so the drift does not depend on frame rate: 60 units a second over 0.02
  // seconds moves 1.2.
  if (auto* rect = GetComponent<engine::RectTransform>())
    rect->AnchoredPosition.y += RiseSpeed * engine::Time::DeltaTime();
}

std::string TextEffect::Text() const {
  const engine::TextLabel* label = _text.Get();
  return label ? label->Text : std::string();
}

void TextEffect::SetText(std::string_view text) {
  if (engine::TextLabel* label = _text.Get()) label->Text = std::string(text);
}

bool TextEffect::IsPlaying() const {
  const engine::AnimationPlayer* animation = _animation.Get();
  return animation && animation->IsPlaying();
}

float TextEffect::PlayDefaultClip() {
  engine::AnimationPlayer* animation = _animation.Get();
  // With no player or nothing to play the length is 0, so Show still goes on to switch the object
  // off.
  if (!animation || !animation->Play()) return 0.0f;
  // The player names the clip it is playing, whether the default was named or taken as the first.
  return animation->ClipLength(animation->CurrentClip());
}

void TextEffect::Show() {
  const float length = PlayDefaultClip();
  StartRoutine(GetDeactivate(length));
}

void TextEffect::Show(const std::string& text, engine::Color color, bool addCoins) {
  if (engine::TextLabel* label = _text.Get()) {
    label->Text = text;
    label->Color = color;
  }
  const float length = PlayDefaultClip();
  // Set both ways because labels are reused: an icon left on by a loot message would otherwise
  // appear beside the next enemy's.
  if (engine::SceneObject* coins = _coins.Get()) coins->SetActive(addCoins);
  StartRoutine(GetDeactivate(length));
}

engine::Routine TextEffect::GetDeactivate(float delay) {
  co_await engine::WaitSeconds{delay};
  sceneObject().SetActive(false);
}

void TextEffect::Fields(engine::FieldVisitor& v) { v.Reference("_text", _text, engine::kRequired); }

// The player is found on this object in OnCreate rather than assigned as a field, so its presence
// is checked here.
void TextEffect::CheckReferences(engine::SceneCheck& check) const {
  check.Require(GetComponent<engine::AnimationPlayer>() != nullptr, "AnimationPlayer", "is not on its object");
}

}  // namespace game
