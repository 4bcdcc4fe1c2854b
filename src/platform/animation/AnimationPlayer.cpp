/*
 * Keeps a list of clips and drives at most one of them over time. Play picks a clip by name,
 * rewinds the clock and samples; Tick adds frame time and samples again until a one-shot clip
 * reaches its length. The state is an index into the list, -1 when stopped, plus the unwrapped
 * time. Sampling needs a valid index, so a finishing clip clears it only after its last sample.
 */
#include "platform/animation/AnimationPlayer.h"

#include <string>

#include "platform/base/Time.h"
#include "platform/base/Log.h"

namespace engine {

int AnimationPlayer::Find(std::string_view name) const {
  for (size_t i = 0; i < clips_.size(); ++i) {
    if (clips_[i].Name == name) return static_cast<int>(i);
  }
  return -1;
}

void AnimationPlayer::AddClip(AnimationClip clip) {
  // The negated comparison catches NaN along with negative lengths.
  if (!(clip.Length >= 0.0f)) {
    Log::Warning("AnimationPlayer on \"" + sceneObject().Name + "\": clip \"" + clip.Name + "\" has length " +
                 std::to_string(clip.Length) + "; using 0");
    clip.Length = 0.0f;
  }
  const int existing = Find(clip.Name);
  if (existing >= 0) {
    // Replacing in place keeps current_ valid; if this clip is playing, it carries on at the same
    // time with the new curves.
    clips_[static_cast<size_t>(existing)] = std::move(clip);
  } else {
    clips_.push_back(std::move(clip));
  }
}

float AnimationPlayer::ClipLength(std::string_view name) const {
  const int i = Find(name);
  return i >= 0 ? clips_[static_cast<size_t>(i)].Length : 0.0f;
}

bool AnimationPlayer::Play() {
  if (!DefaultClip.empty()) return Play(DefaultClip);
  if (clips_.empty()) {
    Log::Warning("AnimationPlayer on \"" + sceneObject().Name + "\" has no clip to play");
    return false;
  }
  return Play(clips_.front().Name);
}

bool AnimationPlayer::Play(std::string_view name) {
  const int i = Find(name);
  if (i < 0) {
    Log::Warning("AnimationPlayer on \"" + sceneObject().Name + "\" has no clip \"" + std::string(name) + "\"");
    return false;
  }
  current_ = i;
  time_ = 0.0f;
  SampleCurrent();
  // A zero-length one-shot has already shown its only pose, so Play returns true while IsPlaying
  // is false.
  if (clips_[static_cast<size_t>(i)].WrapMode == AnimationClip::Wrap::Once &&
      clips_[static_cast<size_t>(i)].Length <= 0.0f) {
    current_ = -1;  // nothing to wait for
  }
  return true;
}

void AnimationPlayer::Stop() { current_ = -1; }

bool AnimationPlayer::IsPlaying(std::string_view name) const {
  return current_ >= 0 && clips_[static_cast<size_t>(current_)].Name == name;
}

std::string_view AnimationPlayer::CurrentClip() const {
  return current_ >= 0 ? std::string_view(clips_[static_cast<size_t>(current_)].Name) : std::string_view();
}

void AnimationPlayer::OnEnable() {
  if (PlayOnEnable && !clips_.empty()) Play();
}

void AnimationPlayer::OnDisable() { Stop(); }

void AnimationPlayer::Tick() {
  if (current_ < 0) return;
  const float dt = Time::DeltaTime();
  if (!(dt > 0.0f)) return;
  const AnimationClip& clip = clips_[static_cast<size_t>(current_)];
  time_ += dt;
  if (clip.WrapMode == AnimationClip::Wrap::Once && time_ >= clip.Length) {
    // Clamped so the final pose is exact: at length 1.0, time 0.98 plus a step of 0.05 gives 1.03
    // but samples at 1.0.
    time_ = clip.Length;
    SampleCurrent();
    current_ = -1;
    return;
  }
  SampleCurrent();
}

void AnimationPlayer::SampleCurrent() {
  const AnimationClip& clip = clips_[static_cast<size_t>(current_)];
  const float t = clip.WrapMode == AnimationClip::Wrap::Loop ? Mathf::Repeat(time_, clip.Length) : time_;
  clip.Sample(sceneObject(), t);
}

}  // namespace engine
