#pragma once
// Named triggers that start clips on the AnimationPlayer of the same object: the scene wires
// "Jump" to a clip, the game only says SetTrigger("Jump"). A trigger plays its clip at once.
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/Component.h"

namespace engine {

class AnimationPlayer;

class Animator : public Behaviour {
 public:
  // Adds or rewires a trigger.
  void AddTrigger(std::string triggerName, std::string clipName);
  bool HasTrigger(std::string_view name) const;
  // Plays the trigger's clip on the sibling player. An unknown trigger, or a missing player,
  // is reported once per call and plays nothing; returns whether a clip started.
  bool SetTrigger(std::string_view name);

 private:
  struct Trigger {
    std::string name;
    std::string clip;
  };
  std::vector<Trigger> triggers_;
};

}  // namespace engine
