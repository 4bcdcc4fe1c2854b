/*
 * Adds voices frame by frame into one mono buffer, sized once in the constructor, then copies it
 * out as a clip. Make leaves the mix as it was, so more voices can be added afterwards. The noise
 * state runs on from one voice to the next, so the order of the Add calls decides what each noise
 * voice sounds like.
 */
#include "platform/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

SoundSynth::SoundSynth(float seconds, bool loop, int sampleRate, uint32_t noiseSeed)
    : sampleRate_(std::clamp(sampleRate, 8000, AudioClip::kMaxSampleRate)),
      loop_(loop),
      noise_(noiseSeed ? noiseSeed : 1) {
  mix_.assign(FramesFor(seconds, sampleRate_), 0.0f);
}

size_t SoundSynth::FramesFor(float seconds, int sampleRate) {
  // A NaN or infinite length gets the minimum, which is still 8 frames at the lowest rate, so the
  // buffer is not empty.
  const float s = std::isfinite(seconds) ? std::clamp(seconds, 0.001f, AudioClip::kMaxSynthSeconds) : 0.001f;
  const int rate = std::clamp(sampleRate, 8000, AudioClip::kMaxSampleRate);
  return static_cast<size_t>(std::lround(static_cast<double>(s) * rate));
}

// Twelve steps double the frequency: 12 gives 880 Hz and -12 gives 220 Hz.
float SoundSynth::NoteHz(int semitone) { return 440.0f * std::pow(2.0f, static_cast<float>(semitone) / 12.0f); }

float SoundSynth::NextNoise() {
  noise_ ^= noise_ << 13;
  noise_ ^= noise_ >> 17;
  noise_ ^= noise_ << 5;
  return static_cast<float>(static_cast<double>(noise_) / 2147483647.5 - 1.0);
}

void SoundSynth::Add(const Voice& v) {
  if (mix_.empty() || !(v.Length > 0.0f) || !std::isfinite(v.Length) || !std::isfinite(v.Start) ||
      !(v.StartHz > 0.0f) || !std::isfinite(v.Volume)) {
    return;
  }
  const double rate = sampleRate_;
  const auto frames = static_cast<long>(std::lround(v.Length * rate));
  const auto first = static_cast<long>(std::lround(v.Start * rate));
  const long size = static_cast<long>(mix_.size());
  const double endHz = v.EndHz > 0.0f ? v.EndHz : v.StartHz;
  // The change in log pitch per frame, so equal times cover equal intervals: a glide from 440 to
  // 880 Hz passes about 622 Hz halfway.
  const double glide = std::log(endHz / v.StartHz) / static_cast<double>(std::max<long>(frames, 1));
  const double attack = std::max(1.0, v.Attack * rate);
  const double fall = v.Decay > 0.0f ? std::exp(-1.0 / (v.Decay * rate)) : 1.0;
  // The fade-out lasts 10 ms, or half the voice if that is shorter: 176 frames at 44100 Hz fade
  // over 88.
  const double release = std::min<double>(0.01 * rate, static_cast<double>(frames) * 0.5);
  // A coefficient of 1 makes the filter follow the wave exactly, which switches it off.
  const double lowPass = v.LowPassHz > 0.0f ? 1.0 - std::exp(-2.0 * std::numbers::pi * v.LowPassHz / rate) : 1.0;
  double phase = 0.0;
  double decay = 1.0;
  double filtered = 0.0;
  for (long i = 0; i < frames; ++i) {
    long at = first + i;
    if (at < 0) continue;
    if (at >= size) {
      if (!loop_) break;
      // In a buffer of 1000 frames, frame 1005 lands on 5; a voice longer than the buffer is
      // layered over itself.
      at %= size;
    }
    const double hz = v.StartHz * std::exp(glide * static_cast<double>(i));
    // Summed step by step so the wave stays continuous while the pitch glides, then wrapped to [0,
    // 1), the range the shapes below expect.
    phase += hz / rate;
    phase -= std::floor(phase);
    double wave = 0.0;
    switch (v.Shape) {
      case Wave::Sine: wave = std::sin(2.0 * std::numbers::pi * phase); break;
      case Wave::Square: wave = phase < 0.5 ? 1.0 : -1.0; break;
      case Wave::Triangle: wave = 4.0 * std::abs(phase - 0.5) - 1.0; break;
      case Wave::Saw: wave = 2.0 * phase - 1.0; break;
      case Wave::Noise: wave = NextNoise(); break;
    }
    filtered += lowPass * (wave - filtered);
    double envelope = std::min(1.0, static_cast<double>(i) / attack);
    if (static_cast<double>(i) >= attack) decay *= fall;
    envelope *= decay;
    // Reaches zero on the voice's last frame, so it ends without a click even when there is no
    // decay.
    envelope *= std::min(1.0, static_cast<double>(frames - 1 - i) / std::max(release, 1.0));
    mix_[static_cast<size_t>(at)] += static_cast<float>(v.Volume * envelope * filtered);
  }
}

std::shared_ptr<const AudioClip> SoundSynth::Make(std::string name, float peak) const {
  float loudest = 0.0f;
  for (float s : mix_) loudest = std::max(loudest, std::abs(s));
  const float target = std::clamp(peak, 0.0f, 1.0f);
  // A mix peaking at 1.8 with a target of 0.9 is halved; one peaking at 0.4 is left alone.
  const float scale = loudest > target && loudest > 0.0f ? target / loudest : 1.0f;
  std::vector<float> samples(mix_);
  for (float& s : samples) s *= scale;
  return AudioClip::Create(std::move(name), std::move(samples), 1, sampleRate_);
}

}  // namespace engine
