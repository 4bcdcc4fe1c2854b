#pragma once
// Plays named animation clips on its object and the object's descendants, one at a time. Play
// samples the clip at its start at once; each tick then advances it by scaled frame time and
// samples again. A clip that plays once holds its last pose and stops at its length; a looping
// clip runs until stopped or replaced.
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimationClip.h"
#include "platform/runtime/Component.h"

namespace engine {

class AnimationPlayer : public Behaviour {
 public:
  // The clip Play() plays; empty means the first clip added.
  std::string DefaultClip;
  bool PlayOnEnable = true;

  // Adds a clip, replacing one of the same name.
  void AddClip(AnimationClip clip);
  bool HasClip(std::string_view name) const { return Find(name) >= 0; }
  // Length in seconds, or 0 for a clip this player does not have.
  float ClipLength(std::string_view name) const;

  // Plays the default clip from its start. False (with a warning) when there is none.
  bool Play();
  // Plays the named clip from its start. False (with a warning) for an unknown name.
  bool Play(std::string_view name);
  // Stops where it is; the pose stays.
  void Stop();
  bool IsPlaying() const { return current_ >= 0; }
  bool IsPlaying(std::string_view name) const;
  // The playing clip's name ("" when stopped) and its time in seconds.
  std::string_view CurrentClip() const;
  float CurrentTime() const { return time_; }

  void OnEnable() override;
  void OnDisable() override;
  void Tick() override;

 private:
  int Find(std::string_view name) const;
  void SampleCurrent();

  std::vector<AnimationClip> clips_;
  int current_ = -1;
  float time_ = 0.0f;
};

}  // namespace engine
