#pragma once
// A component that sounds clips through one voice of the audio back end: a main clip that plays or
// loops, and one-shots layered over it. Playback runs on real time, so pausing the game (time
// scale 0) does not pause its sounds; the game mutes through the listener volume instead.
#include <memory>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/math/Vector3.h"
#include "platform/runtime/Component.h"

namespace engine {

class AudioSource : public Behaviour {
 public:
  // Starts the main clip each time the source becomes enabled, its creation included. Off by
  // default: the game starts nearly every sound from code, and a source that sounds on its own
  // should say so in the scene data.
  bool PlayOnEnable = false;

  const std::shared_ptr<const AudioClip>& Clip() const { return clip_; }
  // Used by the next Play; what is sounding now carries on.
  void SetClip(std::shared_ptr<const AudioClip> clip) { clip_ = std::move(clip); }
  float Volume() const { return volume_; }
  void SetVolume(float volume);  // clamped to [0, 1]
  float Pitch() const { return pitch_; }
  // A speed factor, default 1, applied at once to the main clip and every one-shot still
  // sounding. Negative or NaN values are refused with a warning and the pitch kept.
  void SetPitch(float pitch);
  bool Loop() const { return loop_; }
  // Switching loop off while looping lets the current pass run to the end of the clip.
  void SetLoop(bool loop);
  float SpatialBlend() const { return spatialBlend_; }
  void SetSpatialBlend(float blend);  // 0 flat, 1 fully positional; clamped to [0, 1]

  // Starts the main clip from its beginning, restarting it if it sounds. Needs a clip and an
  // enabled source; otherwise logs a warning and does nothing.
  void Play();
  // Layers `clip` once over whatever the source sounds, at Volume() x `volumeScale` and the
  // source's pitch. Does not touch the main clip or IsPlaying.
  void PlayOneShot(const std::shared_ptr<const AudioClip>& clip, float volumeScale = 1.0f);
  // Stops the main clip and every one-shot.
  void Stop();
  // Whether the main clip still sounds: real time since Play x pitch is under the clip length
  // (a looping clip sounds until stopped).
  bool IsPlaying() const;
  // Seconds into the main clip while it sounds; 0 otherwise.
  float Time() const;

  // The back-end voice, 0 before creation and after destruction.
  VoiceId Voice() const { return voice_; }

  void OnCreate() override;
  void OnEnable() override;
  void Tick() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  bool CanPlay(const char* call) const;
  // Clip-seconds since the main clip started; grows past the length when it has ended.
  double Position() const;
  // Restarts the position count from now, keeping the position, before a speed or loop change.
  void Rebase();
  void SyncPosition(bool force);

  std::shared_ptr<AudioBackend> backend_;  // the one this source's voice lives in
  VoiceId voice_ = 0;
  std::shared_ptr<const AudioClip> clip_;
  std::shared_ptr<const AudioClip> playing_;  // the main clip sounding, or null
  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  float spatialBlend_ = 0.0f;
  bool loop_ = false;
  double basePosition_ = 0.0;  // clip-seconds at baseTime_
  double baseTime_ = 0.0;      // real seconds
  Vector3 pushedPosition_;
};

}  // namespace engine
