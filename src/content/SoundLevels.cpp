/*
 * Sits between the game's audio sources and the wrapped back end, passing calls on while
 * remembering each voice's asked volume and pitch. The volume sent down is the asked one times the
 * music or effects level, and a hold sends pitch 0 in place of the asked pitch. Levels and hold
 * live in one process-wide record that also lists the living instances, so a static call reaches
 * the voices of all of them.
 */
#include "content/SoundLevels.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace content {
namespace {

struct Levels {
  float music = 1.0f;
  float effects = 1.0f;
  bool held = false;
  // Plain pointers: the constructor adds each instance and the destructor takes it out, so the
  // static calls never walk over a dead one.
  std::vector<SoundLevels*> alive;
};

Levels& levels() {
  static Levels l;
  return l;
}

// NaN is tested first because std::clamp would hand it back unchanged: its comparisons with NaN
// are all false.
float Level(float v) { return std::isnan(v) ? 1.0f : std::clamp(v, 0.0f, 1.0f); }

}  // namespace

SoundLevels::SoundLevels(std::shared_ptr<engine::AudioBackend> inner) : inner_(std::move(inner)) {
  levels().alive.push_back(this);
}

SoundLevels::~SoundLevels() { std::erase(levels().alive, this); }

void SoundLevels::Set(float music, float effects) {
  levels().music = Level(music);
  levels().effects = Level(effects);
  for (SoundLevels* s : levels().alive) s->Reapply();
}

void SoundLevels::Hold(bool held) {
  // Repeating the current state does nothing, so a voice that Play let go during the hold is not
  // silenced again by a second Hold(true).
  if (held == levels().held) return;
  levels().held = held;
  for (SoundLevels* s : levels().alive) s->ApplyHold();
}

bool SoundLevels::Held() { return levels().held; }

void SoundLevels::ApplyHold() {
  for (auto& [id, v] : voices_) {
    if (v.music) continue;
    if (levels().held && !v.held) {
      v.held = true;
      inner_->SetPitch(id, 0.0f);
    } else if (!levels().held && v.held) {
      LetGo(id, v);
    }
  }
}

void SoundLevels::LetGo(engine::VoiceId id, Voice& v) {
  v.held = false;
  // Restores the last pitch asked for, including one that SetPitch only noted during the hold.
  inner_->SetPitch(id, v.pitch);
}

float SoundLevels::Music() { return levels().music; }
float SoundLevels::Effects() { return levels().effects; }

float SoundLevels::LevelOf(const Voice& v) const { return v.music ? levels().music : levels().effects; }

void SoundLevels::Reapply() {
  // Reckoned from the asked volume, not the last one sent, so repeated changes do not pile up: 0.8
  // asked at level 0.5 gives 0.4, and 0.8 again at level 1.
  for (const auto& [id, v] : voices_) inner_->SetVolume(id, v.volume * LevelOf(v));
}

engine::VoiceId SoundLevels::CreateVoice(std::string_view name) {
  const engine::VoiceId id = inner_->CreateVoice(name);
  Voice v;
  // Decided once, by the name at creation; later calls know the voice only by its id.
  v.music = name == kMusicVoiceName;
  voices_[id] = v;
  inner_->SetVolume(id, v.volume * LevelOf(v));
  return id;
}

void SoundLevels::DestroyVoice(engine::VoiceId voice) {
  voices_.erase(voice);
  inner_->DestroyVoice(voice);
}

void SoundLevels::Play(engine::VoiceId voice, const std::shared_ptr<const engine::AudioClip>& clip) {
  if (auto it = voices_.find(voice); it != voices_.end() && it->second.held) LetGo(voice, it->second);
  inner_->Play(voice, clip);
}

void SoundLevels::PlayOneShot(engine::VoiceId voice, const std::shared_ptr<const engine::AudioClip>& clip,
                              float volumeScale) {
  if (auto it = voices_.find(voice); it != voices_.end() && it->second.held) LetGo(voice, it->second);
  inner_->PlayOneShot(voice, clip, volumeScale);
}

void SoundLevels::Stop(engine::VoiceId voice) { inner_->Stop(voice); }
void SoundLevels::SetPitch(engine::VoiceId voice, float pitch) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) {
    inner_->SetPitch(voice, pitch);
    return;
  }
  // Written as a negation so that NaN fails it along with negative pitches. The remembered pitch
  // keeps its last good value for LetGo.
  if (!(pitch >= 0.0f) || !std::isfinite(pitch)) {
    inner_->SetPitch(voice, pitch);  // refused there, with a warning
    return;
  }
  it->second.pitch = pitch;
  if (!it->second.held) inner_->SetPitch(voice, pitch);
}

void SoundLevels::SetVolume(engine::VoiceId voice, float volume) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) {
    inner_->SetVolume(voice, volume);
    return;
  }
  it->second.volume = volume;
  inner_->SetVolume(voice, volume * LevelOf(it->second));
}

void SoundLevels::SetLoop(engine::VoiceId voice, bool loop) { inner_->SetLoop(voice, loop); }
void SoundLevels::SetSpatialBlend(engine::VoiceId voice, float blend) { inner_->SetSpatialBlend(voice, blend); }
void SoundLevels::SetPosition(engine::VoiceId voice, engine::Vector3 position) { inner_->SetPosition(voice, position); }
void SoundLevels::SetListenerVolume(float volume) { inner_->SetListenerVolume(volume); }
void SoundLevels::SetListenerPosition(engine::Vector3 position) { inner_->SetListenerPosition(position); }

}  // namespace content
