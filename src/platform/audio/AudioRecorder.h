#pragma once
// The headless audio back end: plays nothing and writes down every play and every voice's
// settings, so tests can read what would have been heard. An app run, which never reads them,
// makes one that keeps no plays, so its memory stays flat however long it plays.
#include <cstdint>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioPlay.h"

namespace engine {

class AudioRecorder final : public AudioBackend {
 public:
  enum class Keep { Plays, Nothing };

  explicit AudioRecorder(Keep keep = Keep::Plays) : keep_(keep) {}

  struct Voice {
    std::string_view name;
    float pitch = 1.0f;
    float volume = 1.0f;
    bool loop = false;
    float spatialBlend = 0.0f;
    Vector3 position;
    int stops = 0;  // Stop calls received
  };

  VoiceId CreateVoice(std::string_view name) override;
  void DestroyVoice(VoiceId voice) override;
  void Play(VoiceId voice, const std::shared_ptr<const AudioClip>& clip) override;
  void PlayOneShot(VoiceId voice, const std::shared_ptr<const AudioClip>& clip, float volumeScale) override;
  void Stop(VoiceId voice) override;
  void SetPitch(VoiceId voice, float pitch) override;
  void SetVolume(VoiceId voice, float volume) override;
  void SetLoop(VoiceId voice, bool loop) override;
  void SetSpatialBlend(VoiceId voice, float blend) override;
  void SetPosition(VoiceId voice, Vector3 position) override;
  void SetListenerVolume(float volume) override { listenerVolume_ = volume; }
  void SetListenerPosition(Vector3 position) override { listenerPosition_ = position; }

  // Empty when made with Keep::Nothing.
  const std::vector<AudioPlay>& Plays() const { return plays_; }
  // Forgets the plays; voices and listener stay as they are.
  void Clear() { plays_.clear(); }

  // A live voice's settings; null once destroyed or for an id never handed out.
  const Voice* FindVoice(VoiceId voice) const;
  size_t LiveVoiceCount() const { return voices_.size(); }
  float ListenerVolume() const { return listenerVolume_; }
  Vector3 ListenerPosition() const { return listenerPosition_; }

 private:
  Voice* Live(VoiceId voice, const char* call);
  void Record(VoiceId voice, const AudioClip* clip, bool oneShot, float volumeScale);
  // The one stored copy of a voice or clip name; allocates only the first time a name is seen.
  std::string_view Intern(std::string_view name);

  Keep keep_;
  std::set<std::string, std::less<>> names_;  // nodes never move, so views into them stay valid
  std::unordered_map<VoiceId, Voice> voices_;
  std::vector<AudioPlay> plays_;
  VoiceId nextVoice_ = 1;
  float listenerVolume_ = 1.0f;
  Vector3 listenerPosition_;
};

}  // namespace engine
