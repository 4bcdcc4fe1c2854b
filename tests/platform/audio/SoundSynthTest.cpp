// The synthesiser behind the game's made-in-code sounds.
#include "platform/audio/SoundSynth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using engine::SoundSynth;

// Returns the largest absolute sample in the half-open range from..to. The end is clamped to the
// buffer, so the default SIZE_MAX scans to the last sample, and an empty range gives 0.
float SynthPeak(const engine::AudioClip& clip, size_t from = 0, size_t to = SIZE_MAX) {
  float peak = 0.0f;
  const auto samples = clip.Samples();
  for (size_t i = from; i < std::min(to, samples.size()); ++i) peak = std::max(peak, std::abs(samples[i]));
  return peak;
}

SoundSynth::Voice Sine(float hz, float start, float length, float volume = 0.5f) {
  SoundSynth::Voice v;
  v.StartHz = hz;
  v.Start = start;
  v.Length = length;
  v.Volume = volume;
  return v;
}

TEST(SoundSynthTest, AToneHasItsPitchAndLengthAndAGlideEndsAtItsTarget) {
  SoundSynth steady(1.0f, false, 48000);
  steady.Add(Sine(1000.0f, 0.0f, 1.0f));
  auto clip = steady.Make("steady");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->FrameCount(), 48000u);
  EXPECT_EQ(clip->Name(), "steady");
  // Counts sign changes between neighbouring samples. A sine changes sign twice per cycle, so a
  // window should hold about 2 x Hz x seconds of them. The loop starts at from + 1 because each
  // step looks one sample back.
  auto crossings = [](const engine::AudioClip& c, size_t from, size_t to) {
    int n = 0;
    const auto s = c.Samples();
    for (size_t i = from + 1; i < to; ++i) n += (s[i - 1] < 0.0f) != (s[i] < 0.0f);
    return n;
  };
  // 2 x 1000 Hz x 1 s gives 2000; the small slack covers the ends of the window.
  EXPECT_NEAR(crossings(*clip, 0, 48000), 2000, 4);

  SoundSynth glide(1.0f, false, 48000);
  SoundSynth::Voice v = Sine(200.0f, 0.0f, 1.0f);
  v.EndHz = 800.0f;
  glide.Add(v);
  auto swept = glide.Make("glide");
  // The last tenth of a second sounds near 800 Hz, the first near 200 Hz.
  EXPECT_NEAR(crossings(*swept, 43200, 48000), 2 * 800 / 10, 12);
  // 4800 frames at 48000 Hz are a tenth of a second, so 200 Hz gives 40 crossings. The tolerance
  // leaves room for the pitch already rising inside the window.
  EXPECT_NEAR(crossings(*swept, 0, 4800), 2 * 200 / 10, 6);
}

TEST(SoundSynthTest, ALoopingBufferWrapsWhatRunsPastItsEndAndAPlainOneCutsIt) {
  for (bool loop : {false, true}) {
    SoundSynth s(1.0f, loop, 8000);
    // The note runs from 0.8 s to 1.3 s in a buffer of 1 s, so 0.3 s, or 2400 frames at 8000 Hz,
    // fall past the end. The 2000 frames measured below lie wholly inside that wrapped part.
    s.Add(Sine(440.0f, 0.8f, 0.5f));
    auto clip = s.Make("tail");
    EXPECT_EQ(clip->FrameCount(), 8000u);
    const float head = SynthPeak(*clip, 0, 2000);
    if (loop) {
      EXPECT_GT(head, 0.3f) << "the last 0.3 s of the note sound at the start";
    } else {
      // Without wrapping nothing sounds before frame 6400, so exact silence can be expected.
      EXPECT_EQ(head, 0.0f);
    }
  }
}

TEST(SoundSynthTest, ALoudMixIsScaledToThePeakAndAQuietOneIsLeftAlone) {
  SoundSynth loud(0.2f);
  // Four equal voices in step add up to a peak near 3.6, far over the 0.8 asked of Make.
  for (int i = 0; i < 4; ++i) loud.Add(Sine(300.0f, 0.0f, 0.2f, 0.9f));
  EXPECT_NEAR(SynthPeak(*loud.Make("loud", 0.8f)), 0.8f, 1e-4f);
  SoundSynth quiet(0.2f);
  quiet.Add(Sine(300.0f, 0.0f, 0.2f, 0.1f));
  // A peak of 0.1 is already under 0.8 and must not be raised to it. The tolerance is wider here
  // because no sample has to fall exactly on the crest of the wave.
  EXPECT_NEAR(SynthPeak(*quiet.Make("quiet", 0.8f)), 0.1f, 2e-3f);
}

TEST(SoundSynthTest, NoiseIsTheSameForTheSameSeedAndBadVoicesAreSkipped) {
  auto make = [](uint32_t seed) {
    SoundSynth s(0.1f, false, 8000, seed);
    SoundSynth::Voice v;
    v.Shape = SoundSynth::Wave::Noise;
    v.Length = 0.1f;
    v.Decay = 0.03f;
    v.LowPassHz = 2000.0f;
    s.Add(v);
    // Not a sound at all: nothing is mixed and nothing breaks.
    s.Add(Sine(-5.0f, 0.0f, 0.1f));
    s.Add(Sine(440.0f, 0.0f, std::nanf("")));
    // Starts at 5 s, long after the end of the 0.1 s buffer, which does not loop.
    s.Add(Sine(440.0f, 5.0f, 0.1f));
    return s.Make("noise");
  };
  auto a = make(3), b = make(3), c = make(4);
  ASSERT_EQ(a->FrameCount(), 800u);
  EXPECT_TRUE(std::equal(a->Samples().begin(), a->Samples().end(), b->Samples().begin()));
  EXPECT_FALSE(std::equal(a->Samples().begin(), a->Samples().end(), c->Samples().begin()));
  EXPECT_GT(SynthPeak(*a), 0.05f);
  EXPECT_LT(SynthPeak(*a, 700), SynthPeak(*a, 0, 100)) << "it decays";
  // A length out of range is clamped rather than refused.
  EXPECT_EQ(SoundSynth(-1.0f, false, 8000).FrameCount(), 8u);
}

}  // namespace
