#pragma once
// A sound in memory: interleaved float PCM (mono or stereo) at a sample rate, shared read-only
// between every source that plays it. Also a few small synthesisers for placeholder content.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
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

  // A clip whose samples are made the first time anyone reads them, by `make` (the clip they
  // come from), for sounds that may never be heard (headless there is no device). Its name,
  // layout and length are known at once. Reads from several threads make them once; the others
  // wait. Made samples of another length than `frames` are cut or padded with silence, with an
  // error logged.
  static std::shared_ptr<const AudioClip> Deferred(std::string name, size_t frames, int channels, int sampleRate,
                                                   std::function<std::shared_ptr<const AudioClip>()> make);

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
  // Makes a deferred clip's samples first.
  std::span<const float> Samples() const;
  // Whether its samples exist yet (always, but for a deferred clip nobody has read).
  bool SamplesMade() const { return made_.load(std::memory_order_acquire); }
  int Channels() const { return channels_; }
  int SampleRate() const { return sampleRate_; }
  // Sample frames (one sample per channel each).
  size_t FrameCount() const { return frames_; }
  // Seconds at pitch 1.
  float Length() const;

 private:
  AudioClip(std::string name, std::vector<float> samples, int channels, int sampleRate);

  void MakeSamples() const;

  std::string name_;
  mutable std::vector<float> samples_;
  int channels_;
  int sampleRate_;
  size_t frames_;
  // A deferred clip's maker, until it has run.
  mutable std::function<std::shared_ptr<const AudioClip>()> make_;
  mutable std::once_flag once_;
  mutable std::atomic<bool> made_{true};
};

}  // namespace engine
