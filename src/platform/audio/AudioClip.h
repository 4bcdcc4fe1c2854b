#pragma once
// A sound in memory: interleaved float PCM (mono or stereo) at a sample rate, shared read-only
// between every source that plays it. Also a few small synthesisers for placeholder content.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
 public:
  static constexpr int kMaxSampleRate = 384000;
  // Synthesised clips are placeholders; anything longer is surely a unit mistake.
  static constexpr float kMaxSynthSeconds = 60.0f;
  static constexpr int kDefaultSampleRate = 44100;

  // Null, with an error logged, when `channels` is not 1 or 2 or the sample rate is out of
  // range. A trailing partial frame is completed with silence (and a warning) rather than cut.
  static std::shared_ptr<const AudioClip> Create(std::string name, std::vector<float> samples, int channels,
                                                 int sampleRate);

  // A sine tone with 5 ms fades at both ends, so it starts and stops without a click.
  static std::shared_ptr<const AudioClip> Tone(std::string name, float frequency, float seconds, float amplitude = 0.5f,
                                               int sampleRate = kDefaultSampleRate);
  // White noise under an exponential decay (amplitude falls by 1/e every `decaySeconds`);
  // the seed makes it the same every run and leaves the game's random stream alone.
  static std::shared_ptr<const AudioClip> NoiseBurst(std::string name, float seconds, float decaySeconds,
                                                     float amplitude = 0.5f, uint32_t seed = 1,
                                                     int sampleRate = kDefaultSampleRate);
  // A 10 ms decaying square blip, for buttons.
  static std::shared_ptr<const AudioClip> Click(std::string name, float amplitude = 0.5f,
                                                int sampleRate = kDefaultSampleRate);

  const std::string& Name() const { return name_; }
  std::span<const float> Samples() const { return samples_; }
  int Channels() const { return channels_; }
  int SampleRate() const { return sampleRate_; }
  // Sample frames (one sample per channel each).
  size_t FrameCount() const { return samples_.size() / static_cast<size_t>(channels_); }
  // Seconds at pitch 1.
  float Length() const;

 private:
  AudioClip(std::string name, std::vector<float> samples, int channels, int sampleRate);

  std::string name_;
  std::vector<float> samples_;
  int channels_;
  int sampleRate_;
};

}  // namespace engine
