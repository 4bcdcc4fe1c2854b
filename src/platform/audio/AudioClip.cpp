/*
 * Builds clips from given samples or from small formulas, and fills deferred clips on first read.
 * Every clip goes through Create, which checks channels and rate before the constructor divides by
 * the channel count. The synthesisers check their arguments with CheckSynth, size a mono buffer
 * with FramesFor, fill it and hand it to Create. A deferred clip leaves Create empty and is then
 * given its length and maker; the first Samples call runs the maker under once_, and made_ lets
 * later reads skip that step.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/base/Log.h"

namespace engine {
namespace {

// Checks what every synthesiser shares; on failure logs why and returns false.
bool CheckSynth(const std::string& name, const char* what, float seconds, float amplitude, int sampleRate) {
  // Written as a negated range test so that NaN, which fails both comparisons, is refused as well.
  if (!(seconds > 0.0f && seconds <= AudioClip::kMaxSynthSeconds)) {
    Log::Error(std::string(what) + " \"" + name + "\": length must be in (0, " +
               std::to_string(AudioClip::kMaxSynthSeconds) + "] seconds, got " + std::to_string(seconds));
    return false;
  }
  if (!(amplitude >= 0.0f && amplitude <= 1.0f)) {
    Log::Error(std::string(what) + " \"" + name + "\": amplitude must be in [0, 1], got " + std::to_string(amplitude));
    return false;
  }
  if (sampleRate <= 0 || sampleRate > AudioClip::kMaxSampleRate) {
    Log::Error(std::string(what) + " \"" + name + "\": sample rate out of range: " + std::to_string(sampleRate));
    return false;
  }
  return true;
}

// Rounds in double and gives at least one frame: 0.01 s at 44100 Hz is 441 frames, while 0.00001 s
// would round to 0 and becomes 1.
size_t FramesFor(float seconds, int sampleRate) {
  return std::max<size_t>(1, static_cast<size_t>(std::lround(static_cast<double>(seconds) * sampleRate)));
}

}  // namespace

// The frame count reads samples_, not the moved-from parameter, so samples_ must stay declared
// before frames_. The division needs a non-zero channel count.
AudioClip::AudioClip(std::string name, std::vector<float> samples, int channels, int sampleRate)
    : name_(std::move(name)),
      samples_(std::move(samples)),
      channels_(channels),
      sampleRate_(sampleRate),
      frames_(samples_.size() / static_cast<size_t>(channels)) {}

std::shared_ptr<const AudioClip> AudioClip::Deferred(std::string name, size_t frames, int channels, int sampleRate,
                                                     std::function<std::shared_ptr<const AudioClip>()> make) {
  auto clip = Create(std::move(name), {}, channels, sampleRate);
  // Without a maker the clip stays an ordinary empty one with zero frames, whatever `frames` says.
  if (!clip || !make) return clip;
  auto* deferred = const_cast<AudioClip*>(clip.get());  // not shared with anyone yet
  deferred->frames_ = frames;
  deferred->make_ = std::move(make);
  deferred->made_.store(false, std::memory_order_release);
  return clip;
}

std::span<const float> AudioClip::Samples() const {
  // The acquire load pairs with the release store in MakeSamples: a thread that reads true also
  // sees the finished samples_. Threads that read false meet at once_, where one does the work and
  // the others wait.
  if (!made_.load(std::memory_order_acquire)) std::call_once(once_, [this] { MakeSamples(); });
  return samples_;
}

void AudioClip::MakeSamples() const {
  const std::shared_ptr<const AudioClip> made = make_();
  // Frees whatever the maker captured. It comes before the use count is read, so a clip held only
  // by the maker's capture can still be moved from instead of copied.
  make_ = nullptr;
  const size_t count = frames_ * static_cast<size_t>(channels_);
  // A null result or another channel count leaves samples_ empty, and the length check below then
  // turns the whole clip into silence.
  if (made && made->channels_ == channels_) {
    // Going through Samples makes the source clip's own samples first, should it be deferred too.
    const std::span<const float> from = made->Samples();
    // Nobody else holds the made clip: its samples become these without a copy.
    if (made.use_count() == 1) {
      samples_ = std::move(const_cast<AudioClip&>(*made).samples_);
    } else {
      samples_.assign(from.begin(), from.end());
    }
  }
  // Keeps the promise that samples_ holds frames_ x channels_ values. With 100 stereo frames due,
  // 150 made samples gain 50 zeros and 230 lose the last 30.
  if (samples_.size() != count) {
    Log::Error("Audio clip \"" + name_ + "\": made " + std::to_string(samples_.size()) + " samples where " +
               std::to_string(count) + " were due; cut or padded with silence");
    samples_.resize(count, 0.0f);
  }
  made_.store(true, std::memory_order_release);
}

std::shared_ptr<const AudioClip> AudioClip::Create(std::string name, std::vector<float> samples, int channels,
                                                   int sampleRate) {
  if (channels != 1 && channels != 2) {
    Log::Error("Audio clip \"" + name + "\": channels must be 1 or 2, got " + std::to_string(channels));
    return nullptr;
  }
  if (sampleRate <= 0 || sampleRate > kMaxSampleRate) {
    Log::Error("Audio clip \"" + name + "\": sample rate out of range: " + std::to_string(sampleRate));
    return nullptr;
  }
  // Only stereo can get here, and it can lack just one sample: 5 samples become 6, which is 3
  // frames.
  if (samples.size() % static_cast<size_t>(channels) != 0) {
    Log::Warning("Audio clip \"" + name + "\": " + std::to_string(samples.size()) +
                 " samples do not fill whole stereo frames; padded the last frame with silence");
    samples.push_back(0.0f);
  }
  // The constructor is private, so std::make_shared could not reach it.
  return std::shared_ptr<const AudioClip>(new AudioClip(std::move(name), std::move(samples), channels, sampleRate));
}

float AudioClip::Length() const { return static_cast<float>(static_cast<double>(FrameCount()) / sampleRate_); }

std::shared_ptr<const AudioClip> AudioClip::Tone(std::string name, float frequency, float seconds, float amplitude,
                                                 int sampleRate) {
  if (!CheckSynth(name, "Tone", seconds, amplitude, sampleRate)) return nullptr;
  // At or above half the sample rate a sine folds back to a lower pitch; at 44100 Hz the limit is
  // 22050 Hz.
  if (!(frequency > 0.0f && frequency < static_cast<float>(sampleRate) * 0.5f)) {
    Log::Error("Tone \"" + name + "\": frequency must be in (0, half the sample rate), got " +
               std::to_string(frequency));
    return nullptr;
  }
  const size_t frames = FramesFor(seconds, sampleRate);
  // At 44100 Hz this is 220.5 frames. The floor of 1 stops very low rates from making the fade
  // shorter than a frame.
  const double fadeFrames = std::max(1.0, 0.005 * sampleRate);
  std::vector<float> samples(frames);
  const double step = 2.0 * std::numbers::pi * frequency / sampleRate;
  for (size_t i = 0; i < frames; ++i) {
    const double fromEnd = static_cast<double>(frames - 1 - i);
    // The smaller of the rise and the fall wins, so the first and last samples are zero. A tone
    // shorter than both fades never reaches full amplitude: 101 frames at 44100 Hz peak at 50 /
    // 220.5, about 0.23 of it.
    const double fade = std::min({1.0, static_cast<double>(i) / fadeFrames, fromEnd / fadeFrames});
    samples[i] = static_cast<float>(amplitude * fade * std::sin(step * static_cast<double>(i)));
  }
  return Create(std::move(name), std::move(samples), 1, sampleRate);
}

std::shared_ptr<const AudioClip> AudioClip::NoiseBurst(std::string name, float seconds, float decaySeconds,
                                                       float amplitude, uint32_t seed, int sampleRate) {
  if (!CheckSynth(name, "Noise burst", seconds, amplitude, sampleRate)) return nullptr;
  if (!(decaySeconds > 0.0f)) {
    Log::Error("Noise burst \"" + name + "\": decay must be positive, got " + std::to_string(decaySeconds));
    return nullptr;
  }
  const size_t frames = FramesFor(seconds, sampleRate);
  std::vector<float> samples(frames);
  uint32_t state = seed ? seed : 1;  // xorshift32 never leaves zero
  // The per-frame factor that multiplies up to 1/e over `decaySeconds`: 0.1 s at 44100 Hz is 4410
  // frames of about 0.99977 each.
  const double fall = std::exp(-1.0 / (static_cast<double>(decaySeconds) * sampleRate));
  double envelope = amplitude;
  for (size_t i = 0; i < frames; ++i) {
    // The shifts and their order define the sequence; changing them changes the sound of every
    // seed.
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    const double white = static_cast<double>(state) / 2147483647.5 - 1.0;  // [-1, 1]
    samples[i] = static_cast<float>(envelope * white);
    envelope *= fall;
  }
  return Create(std::move(name), std::move(samples), 1, sampleRate);
}

std::shared_ptr<const AudioClip> AudioClip::Click(std::string name, float amplitude, int sampleRate) {
  constexpr float kSeconds = 0.01f;
  if (!CheckSynth(name, "Click", kSeconds, amplitude, sampleRate)) return nullptr;
  const size_t frames = FramesFor(kSeconds, sampleRate);
  // 44100 / 2000 gives 22 frames per half period, about 1002 Hz. The floor of 1 keeps rates below
  // 2000 from dividing by zero in the loop.
  const size_t halfPeriod = std::max<size_t>(1, static_cast<size_t>(sampleRate / 2000));  // ~1 kHz square
  std::vector<float> samples(frames);
  for (size_t i = 0; i < frames; ++i) {
    // Falls in a straight line from 1 to 1 / frames, so the last of 441 samples is at about 0.002
    // of the amplitude.
    const float envelope = 1.0f - static_cast<float>(i) / static_cast<float>(frames);
    samples[i] = amplitude * envelope * ((i / halfPeriod) % 2 == 0 ? 1.0f : -1.0f);
  }
  return Create(std::move(name), std::move(samples), 1, sampleRate);
}

}  // namespace engine
