#pragma once
// A small synthesiser for sounds made in code: voices (a waveform with a pitch glide, an attack,
// a hold or an exponential decay, and an optional low-pass) mixed into one mono buffer, which
// becomes a clip. A looping buffer wraps what runs past its end back to its start, so music
// made of bars loops without a seam. Noise is seeded, so a sound is the same on every run and
// the game's random stream is left alone.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace engine {

class SoundSynth {
 public:
  enum class Wave { Sine, Square, Triangle, Saw, Noise };

  struct Voice {
    Wave Shape = Wave::Sine;
    float StartHz = 440.0f;
    float EndHz = 0.0f;     // the pitch glides (exponentially) to this over the length; 0 holds
    float Start = 0.0f;     // seconds into the buffer
    float Length = 0.1f;    // seconds
    float Attack = 0.004f;  // seconds to full volume
    float Decay = 0.0f;     // seconds per 1/e fall after the attack; 0 holds, then fades out in 10 ms
    float Volume = 0.5f;
    float LowPassHz = 0.0f;  // one-pole low-pass on the voice; 0 leaves it bright
  };

  // A buffer of `seconds` (within AudioClip::kMaxSynthSeconds). Lengths outside that range
  // are clamped, so a table of sounds never fails to build.
  explicit SoundSynth(float seconds, bool loop = false, int sampleRate = AudioClip::kDefaultSampleRate,
                      uint32_t noiseSeed = 1);

  // Mixes one voice in; a voice outside the buffer (or past it, unless looping) is cut.
  void Add(const Voice& voice);
  // A musical note: `semitone` steps from A4 (440 Hz).
  static float NoteHz(int semitone);

  size_t FrameCount() const { return mix_.size(); }
  // The frames a buffer of `seconds` at `sampleRate` holds, without making it.
  static size_t FramesFor(float seconds, int sampleRate = AudioClip::kDefaultSampleRate);
  int SampleRate() const { return sampleRate_; }
  // The mix as a mono clip, scaled down to `peak` when it is louder (never up).
  std::shared_ptr<const AudioClip> Make(std::string name, float peak = 0.9f) const;

 private:
  float NextNoise();

  std::vector<float> mix_;
  int sampleRate_;
  bool loop_;
  uint32_t noise_;
};

}  // namespace engine
