#pragma once
// A pooled, animated message (with an optional coin icon): it plays its animation once where the
// counter effects pool put it, then switches its own scene object off.
#include <string>
#include <string_view>

#include "platform/animation/AnimationPlayer.h"
#include "platform/math/Color.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/SceneObject.h"
#include "platform/ui/TextLabel.h"

namespace game {

class TextEffect : public engine::Behaviour {
 public:
  // Set by the scene data.
  engine::Ref<engine::TextLabel> _text;
  engine::Ref<engine::SceneObject> _coins;
  // Canvas units a second the message drifts up while it shows (the interface lays out by
  // rectangle, so an animation of the transform would not move it); 0 keeps it still.
  float RiseSpeed = 0.0f;

  void Fields(engine::FieldVisitor& v) override;
  void CheckReferences(engine::SceneCheck& check) const override;
  void OnCreate() override;
  void Tick() override;

  std::string Text() const;
  void SetText(std::string_view text);
  bool IsPlaying() const;

  // Plays the animation's default clip and switches the object off when it has run (in scaled
  // time, so it stays on screen while the game is paused).
  void Show();
  void Show(const std::string& text, engine::Color color, bool addCoins);

  engine::Routine GetDeactivate(float delay);

 private:
  // Plays the default clip and returns its length; 0 when there is nothing to play.
  float PlayDefaultClip();

  engine::Ref<engine::AnimationPlayer> _animation;
};

}  // namespace game
