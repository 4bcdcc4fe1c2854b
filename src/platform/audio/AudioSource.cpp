/*
 * Works out the main clip's position from the clock instead of asking the back end: basePosition_
 * plus the real time since baseTime_ times pitch_. Settings are kept here and forwarded while a
 * voice exists, so they can be set before OnCreate, which makes the voice and sends them all.
 * Pitch and loop changes call Rebase first, since they change what the elapsed time means.
 * Disabling stops the sound, and destroying gives the voice back.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/audio/Audio.h"
#include "platform/runtime/SceneObject.h"
#include "platform/base/Time.h"
#include "platform/base/Log.h"

namespace engine {
namespace {

double Now() { return engine::Time::UnscaledTime(); }

}  // namespace

void AudioSource::SetVolume(float volume) {
  if (std::isnan(volume)) {
    Log::Warning("AudioSource on \"" + sceneObject().Name + "\": volume NaN refused");
    return;
  }
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  if (voice_) backend_->SetVolume(voice_, volume_);
}

void AudioSource::SetPitch(float pitch) {
  // The negated test catches NaN as well. Zero is allowed and freezes the position, so the clip
  // still counts as playing.
  if (!(pitch >= 0.0f)) {
    Log::Warning("AudioSource on \"" + sceneObject().Name + "\": pitch " + std::to_string(pitch) +
                 " refused (it must be 0 or more); keeping " + std::to_string(pitch_));
    return;
  }
  // Must run while pitch_ is still the old speed. After 2 s at pitch 1, a change to 2 gives
  // position 4 one second later; without this it would be 6.
  Rebase();
  pitch_ = pitch;
  if (voice_) backend_->SetPitch(voice_, pitch_);
}

void AudioSource::SetLoop(bool loop) {
  if (loop == loop_) return;
  Rebase();
  // The pass in progress is what is left to hear once looping stops.
  if (!loop && playing_) {
    const double length = playing_->Length();
    // A 3 s clip looped to position 7.5 goes back to 1.5 and has 1.5 s left; left at 7.5 it would
    // count as ended at once. The length test avoids fmod by zero, which gives NaN.
    basePosition_ = length > 0.0 ? std::fmod(basePosition_, length) : 0.0;
  }
  loop_ = loop;
  if (voice_) backend_->SetLoop(voice_, loop_);
}

void AudioSource::SetSpatialBlend(float blend) {
  if (std::isnan(blend)) {
    Log::Warning("AudioSource on \"" + sceneObject().Name + "\": spatial blend NaN refused");
    return;
  }
  spatialBlend_ = std::clamp(blend, 0.0f, 1.0f);
  if (voice_) backend_->SetSpatialBlend(voice_, spatialBlend_);
  // Tick puts a flat source to sleep, so it has to be woken for its position to be followed again.
  if (spatialBlend_ > 0.0f) Wake();
}

bool AudioSource::CanPlay(const char* call) const {
  // A non-zero voice_ also means backend_ is set, which the callers rely on.
  if (voice_ && IsActiveAndEnabled()) return true;
  Log::Warning(std::string("AudioSource on \"") + sceneObject().Name + "\": " + call +
               " ignored, the source is not active and enabled");
  return false;
}

void AudioSource::Play() {
  if (!CanPlay("Play")) return;
  if (!clip_) {
    Log::Warning("AudioSource on \"" + sceneObject().Name + "\": Play ignored, it has no clip");
    return;
  }
  // The source may have moved since the last push, and a flat one is not followed by Tick, so the
  // position goes out before the sound starts.
  SyncPosition(false);
  // A reference of its own, so a later SetClip does not change the length this play is measured
  // against.
  playing_ = clip_;
  basePosition_ = 0.0;
  baseTime_ = Now();
  backend_->Play(voice_, playing_);
}

void AudioSource::PlayOneShot(const std::shared_ptr<const AudioClip>& clip, float volumeScale) {
  if (!CanPlay("PlayOneShot")) return;
  if (!clip) {
    Log::Warning("AudioSource on \"" + sceneObject().Name + "\": PlayOneShot ignored, no clip given");
    return;
  }
  if (!(volumeScale >= 0.0f)) {
    Log::Warning("AudioSource on \"" + sceneObject().Name + "\": PlayOneShot of \"" + clip->Name() +
                 "\" ignored, volume scale " + std::to_string(volumeScale) + " is not 0 or more");
    return;
  }
  SyncPosition(false);
  backend_->PlayOneShot(voice_, clip, volumeScale);
}

void AudioSource::Stop() {
  playing_.reset();
  basePosition_ = 0.0;
  if (voice_) backend_->Stop(voice_);
}

double AudioSource::Position() const { return basePosition_ + (Now() - baseTime_) * static_cast<double>(pitch_); }

void AudioSource::Rebase() {
  if (!playing_) return;
  if (!IsPlaying()) {
    playing_.reset();  // it ended on its own; a later change must not revive it
    return;
  }
  // The position must be taken before baseTime_ moves, or the time elapsed so far would be lost.
  basePosition_ = Position();
  baseTime_ = Now();
}

bool AudioSource::IsPlaying() const {
  if (!playing_) return false;
  if (loop_) return true;
  return Position() < static_cast<double>(playing_->Length());
}

float AudioSource::Time() const {
  if (!IsPlaying()) return 0.0f;
  const double length = playing_->Length();
  const double position = Position();
  // A looping clip's position keeps growing, so it is folded into the current pass: 7.5 in a 3 s
  // clip reads 1.5.
  return static_cast<float>(length > 0.0 ? std::fmod(position, length) : 0.0);
}

void AudioSource::SyncPosition(bool force) {
  const Vector3 position = transform().Position();
  if (!force && position == pushedPosition_) return;
  pushedPosition_ = position;
  backend_->SetPosition(voice_, position);
}

void AudioSource::OnCreate() {
  backend_ = Audio::SharedBackend();
  voice_ = backend_->CreateVoice(sceneObject().Name);
  backend_->SetVolume(voice_, volume_);
  backend_->SetPitch(voice_, pitch_);
  backend_->SetLoop(voice_, loop_);
  backend_->SetSpatialBlend(voice_, spatialBlend_);
  // Forced, because the new voice has no position yet even if pushedPosition_ happens to match.
  SyncPosition(true);
}

void AudioSource::OnEnable() {
  if (PlayOnEnable) Play();
}

void AudioSource::Tick() {
  // Flat sounds do not care where they are: one sleeps until it is made positional.
  if (spatialBlend_ > 0.0f) {
    SyncPosition(false);
  } else {
    Sleep();
  }
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() {
  // Does nothing if no voice was made or it is already gone. The shared backend_ is released only
  // after the voice is destroyed in it.
  if (!voice_) return;
  backend_->DestroyVoice(voice_);
  voice_ = 0;
  backend_.reset();
}

}  // namespace engine
