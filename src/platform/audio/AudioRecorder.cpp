/*
 * Keeps a table of live voices whose settings the setters overwrite, and turns each play into an
 * AudioPlay that copies those settings as they are at that moment. Record and the setters look the
 * voice up through Live, which warns and returns null for an unknown id, so such a call changes
 * nothing. Names are views into names_, so a recorded play stays readable after its voice is
 * destroyed.
 */
#include "platform/audio/AudioRecorder.h"

#include "platform/base/Time.h"
#include "platform/base/Log.h"

namespace engine {

VoiceId AudioRecorder::CreateVoice(std::string_view name) {
  // Ids count up from 1 and are not handed out again after a destroy, so a stale id finds no
  // voice.
  const VoiceId id = nextVoice_++;
  voices_[id].name = Intern(name);
  return id;
}

void AudioRecorder::DestroyVoice(VoiceId voice) {
  if (voices_.erase(voice) == 0) Log::Warning("Audio recorder: destroying unknown voice " + std::to_string(voice));
}

AudioRecorder::Voice* AudioRecorder::Live(VoiceId voice, const char* call) {
  auto it = voices_.find(voice);
  if (it != voices_.end()) return &it->second;
  // A device back end would fail here too; say so instead of recording a ghost.
  Log::Warning(std::string("Audio recorder: ") + call + " on unknown voice " + std::to_string(voice));
  return nullptr;
}

std::string_view AudioRecorder::Intern(std::string_view name) {
  // The set's transparent comparator finds a view without building a string for it.
  auto it = names_.find(name);
  if (it == names_.end()) it = names_.emplace(name).first;
  return *it;
}

void AudioRecorder::Record(VoiceId voice, const AudioClip* clip, bool oneShot, float volumeScale) {
  Voice* v = Live(voice, oneShot ? "PlayOneShot" : "Play");
  // The lookup comes first, so a bad voice id is warned about even when no plays are kept.
  if (!v || keep_ == Keep::Nothing) return;
  AudioPlay play;
  play.voice = voice;
  play.source = v->name;
  // A null clip is still recorded, under an empty name.
  play.clip = clip ? Intern(clip->Name()) : std::string_view();
  play.pitch = v->pitch;
  play.volume = v->volume;
  play.volumeScale = volumeScale;
  play.oneShot = oneShot;
  play.loop = oneShot ? false : v->loop;
  play.spatialBlend = v->spatialBlend;
  play.listenerVolume = listenerVolume_;
  play.frame = Time::FrameCount();
  plays_.push_back(play);
}

void AudioRecorder::Play(VoiceId voice, const std::shared_ptr<const AudioClip>& clip) {
  Record(voice, clip.get(), false, 1.0f);
}

void AudioRecorder::PlayOneShot(VoiceId voice, const std::shared_ptr<const AudioClip>& clip, float volumeScale) {
  Record(voice, clip.get(), true, volumeScale);
}

void AudioRecorder::Stop(VoiceId voice) {
  // Just counted; plays already recorded stay in the list.
  if (Voice* v = Live(voice, "Stop")) ++v->stops;
}

void AudioRecorder::SetPitch(VoiceId voice, float pitch) {
  if (Voice* v = Live(voice, "SetPitch")) v->pitch = pitch;
}

void AudioRecorder::SetVolume(VoiceId voice, float volume) {
  if (Voice* v = Live(voice, "SetVolume")) v->volume = volume;
}

void AudioRecorder::SetLoop(VoiceId voice, bool loop) {
  if (Voice* v = Live(voice, "SetLoop")) v->loop = loop;
}

void AudioRecorder::SetSpatialBlend(VoiceId voice, float blend) {
  if (Voice* v = Live(voice, "SetSpatialBlend")) v->spatialBlend = blend;
}

void AudioRecorder::SetPosition(VoiceId voice, Vector3 position) {
  if (Voice* v = Live(voice, "SetPosition")) v->position = position;
}

// Unlike Live it does not warn, so it can be used to ask whether a voice still exists.
const AudioRecorder::Voice* AudioRecorder::FindVoice(VoiceId voice) const {
  auto it = voices_.find(voice);
  return it == voices_.end() ? nullptr : &it->second;
}

}  // namespace engine
