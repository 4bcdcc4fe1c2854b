/*
 * Maps trigger names to clip names and forwards a fired trigger to the AnimationPlayer on the same
 * object. AddTrigger keeps names unique, so SetTrigger finds at most one match. The player is
 * looked up on each call, and nothing is queued.
 */
#include "platform/animation/Animator.h"

#include "platform/animation/AnimationPlayer.h"
#include "platform/base/Log.h"

namespace engine {

void Animator::AddTrigger(std::string triggerName, std::string clipName) {
  for (Trigger& t : triggers_) {
    if (t.name == triggerName) {
      t.clip = std::move(clipName);
      return;
    }
  }
  triggers_.push_back({std::move(triggerName), std::move(clipName)});
}

bool Animator::HasTrigger(std::string_view name) const {
  for (const Trigger& t : triggers_) {
    if (t.name == name) return true;
  }
  return false;
}

bool Animator::SetTrigger(std::string_view name) {
  const Trigger* trigger = nullptr;
  for (const Trigger& t : triggers_) {
    if (t.name == name) trigger = &t;
  }
  if (!trigger) {
    Log::Warning("Animator on \"" + sceneObject().Name + "\" has no trigger \"" + std::string(name) + "\"");
    return false;
  }
  AnimationPlayer* player = GetComponent<AnimationPlayer>();
  if (!player) {
    Log::Warning("Animator on \"" + sceneObject().Name + "\" has no AnimationPlayer to play trigger \"" +
                 std::string(name) + "\"");
    return false;
  }
  // The clip name is first checked here: an unknown one makes Play warn and return false.
  return player->Play(trigger->clip);
}

}  // namespace engine
