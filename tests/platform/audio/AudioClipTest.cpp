// Audio clips: what a clip refuses or repairs, and the shape of the synthesised placeholders.
#include "platform/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/Log.h"

namespace {

using engine::AudioClip;
using engine::LogCapture;
using engine::LogLevel;

// Largest absolute sample in the half-open range [from, to), or 0 for an empty one. The bounds are
// sample indices and are not checked against the clip. Callers pass frame counts, which works
// because their clips are mono, with one sample to a frame.
float ClipPeak(const AudioClip& clip, size_t from, size_t to) {
  float peak = 0.0f;
  for (size_t i = from; i < to; ++i) peak = std::max(peak, std::fabs(clip.Samples()[i]));
  return peak;
}

TEST(AudioClipTest, LengthCountsFramesNotSamples) {
  // 8000 samples in two channels make 4000 frames, and 4000 frames at 8000 a second last 0.5 s.
  // Counting samples would give a full second.
  auto stereo = AudioClip::Create("stereo", std::vector<float>(8000, 0.1f), 2, 8000);
  ASSERT_TRUE(stereo);
  EXPECT_EQ(stereo->Name(), "stereo");
  EXPECT_EQ(stereo->FrameCount(), 4000u);
  EXPECT_FLOAT_EQ(stereo->Length(), 0.5f);
  EXPECT_EQ(stereo->Samples().size(), 8000u);
}

TEST(AudioClipTest, RefusesImpossibleLayoutsAndPadsAHalfFrame) {
  struct Case {
    int channels;
    int sampleRate;
  } refused[] = {{0, 44100}, {3, 44100}, {-1, 44100}, {1, 0}, {2, -8000}, {1, AudioClip::kMaxSampleRate + 1}};
  for (const Case& c : refused) {
    // A fresh capture for each case ties the single expected error to that case.
    LogCapture log;
    EXPECT_FALSE(AudioClip::Create("bad", {0.0f, 0.0f}, c.channels, c.sampleRate))
        << c.channels << " channels at " << c.sampleRate;
    ASSERT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_NE(log.Messages(LogLevel::Error)[0].find("\"bad\""), std::string::npos) << "names the clip";
  }

  LogCapture log;
  // Three samples in two channels are one and a half frames. One zero is added, making four
  // samples and two whole frames, so the last real sample is not lost.
  auto padded = AudioClip::Create("odd", {0.5f, -0.5f, 0.25f}, 2, 100);
  ASSERT_TRUE(padded);
  EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
  ASSERT_EQ(padded->Samples().size(), 4u);
  EXPECT_FLOAT_EQ(padded->Samples()[2], 0.25f) << "the odd sample is kept";
  EXPECT_FLOAT_EQ(padded->Samples()[3], 0.0f);
  EXPECT_EQ(padded->FrameCount(), 2u);
}

TEST(AudioClipTest, ToneHasItsLengthAmplitudeAndSoftEdges) {
  auto tone = AudioClip::Tone("beep", 440.0f, 0.25f, 0.5f, 8000);
  ASSERT_TRUE(tone);
  EXPECT_EQ(tone->Channels(), 1);
  EXPECT_EQ(tone->FrameCount(), 2000u);
  // A 440 Hz wave has about 18 samples to a cycle at this rate, so a sample can fall slightly
  // beside the crest; hence a tolerance and not an exact peak.
  EXPECT_NEAR(ClipPeak(*tone, 0, tone->FrameCount()), 0.5f, 0.01f);
  EXPECT_FLOAT_EQ(tone->Samples().front(), 0.0f);
  EXPECT_FLOAT_EQ(tone->Samples().back(), 0.0f);
  // A straight ramp would be a quarter of the way up after 10 samples, about 0.125, so 0.2 leaves
  // some room while an unfaded tone would reach 0.5.
  EXPECT_LT(ClipPeak(*tone, 0, 10), 0.2f) << "fades in over 5 ms (40 samples)";
}

TEST(AudioClipTest, NoiseBurstDecaysAndRepeatsForASeed) {
  auto a = AudioClip::NoiseBurst("boom", 0.5f, 0.1f, 0.8f, 7, 8000);
  auto b = AudioClip::NoiseBurst("boom", 0.5f, 0.1f, 0.8f, 7, 8000);
  // Differs from the other two in the seed alone, so unequal samples can come from nothing else.
  auto c = AudioClip::NoiseBurst("boom", 0.5f, 0.1f, 0.8f, 8, 8000);
  ASSERT_TRUE(a && b && c);
  EXPECT_FLOAT_EQ(a->Length(), 0.5f);
  EXPECT_TRUE(std::ranges::equal(a->Samples(), b->Samples()));
  EXPECT_FALSE(std::ranges::equal(a->Samples(), c->Samples()));
  // A tenth is 400 samples, or 0.05 s, which is half a decay time: the head is still loud, while
  // the last tenth begins 4.5 decay times in.
  const size_t tenth = a->FrameCount() / 10;
  const float head = ClipPeak(*a, 0, tenth);
  EXPECT_GT(head, 0.5f);
  EXPECT_LE(head, 0.8f);
  // Five decay times in: e^-4.5 or less of the start.
  EXPECT_LT(ClipPeak(*a, a->FrameCount() - tenth, a->FrameCount()), 0.8f * 0.012f);
}

TEST(AudioClipTest, ClickIsShortAndStartsLoud) {
  auto click = AudioClip::Click("click", 0.4f, 8000);
  ASSERT_TRUE(click);
  EXPECT_FLOAT_EQ(click->Length(), 0.01f);
  // The absolute value is taken because the first sample may have either sign.
  EXPECT_FLOAT_EQ(std::fabs(click->Samples()[0]), 0.4f);
}

TEST(AudioClipTest, SynthesisersRefuseNonsenseWithAnError) {
  // Held as functions so that each call runs inside its own log capture below, and not while the
  // table is built.
  const std::function<std::shared_ptr<const AudioClip>()> bad[] = {
      [] { return AudioClip::Tone("t", 440.0f, 0.0f); },
      [] { return AudioClip::Tone("t", 440.0f, std::nanf("")); },
      [] { return AudioClip::Tone("t", 440.0f, AudioClip::kMaxSynthSeconds * 2.0f); },
      [] { return AudioClip::Tone("t", 0.0f, 1.0f); },
      [] { return AudioClip::Tone("t", 5000.0f, 1.0f, 0.5f, 8000); },  // above half the rate
      [] { return AudioClip::Tone("t", 440.0f, 1.0f, 1.5f); },
      [] { return AudioClip::NoiseBurst("n", 1.0f, 0.0f); },
      [] { return AudioClip::NoiseBurst("n", -1.0f, 0.1f); },
      [] { return AudioClip::Click("c", 0.5f, 0); },
  };
  for (size_t i = 0; i < std::size(bad); ++i) {
    LogCapture log;
    EXPECT_FALSE(bad[i]()) << "case " << i;
    EXPECT_EQ(log.Count(LogLevel::Error), 1u) << "case " << i;
  }
}

TEST(AudioClipTest, ADeferredClipKnowsItsLengthAndMakesItsSamplesOnceWhenFirstRead) {
  // Atomic because the maker runs on whichever reader thread gets there first.
  std::atomic<int> makes = 0;
  // 4000 frames at 8000 a second are declared up front, which is how the length is known before
  // the samples exist. The made clip's own name is not taken over.
  auto clip = AudioClip::Deferred("later", 4000, 1, 8000, [&makes] {
    ++makes;
    return AudioClip::Tone("made", 440.0f, 0.5f, 0.5f, 8000);
  });
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->Name(), "later");
  EXPECT_FLOAT_EQ(clip->Length(), 0.5f);
  EXPECT_FALSE(clip->SamplesMade());
  EXPECT_EQ(makes, 0) << "nothing is made before a read";
  // Four readers at once: one makes them, the others wait for the same samples.
  std::vector<const float*> seen(4);
  std::vector<std::thread> readers;
  // The index is captured by value because the loop goes on changing it while threads start. Each
  // thread writes its own slot, and the joins below come before the slots are read.
  for (size_t i = 0; i < seen.size(); ++i) readers.emplace_back([&, i] { seen[i] = clip->Samples().data(); });
  for (std::thread& t : readers) t.join();
  EXPECT_EQ(makes, 1);
  EXPECT_TRUE(clip->SamplesMade());
  // Equal pointers show that the readers shared one buffer, which equal contents alone would not.
  for (const float* data : seen) EXPECT_EQ(data, clip->Samples().data());
  auto tone = AudioClip::Tone("made", 440.0f, 0.5f, 0.5f, 8000);
  EXPECT_TRUE(std::ranges::equal(clip->Samples(), tone->Samples()));
}

TEST(AudioClipTest, ADeferredClipKeepsItsDeclaredLengthWhenTheMadeOneDiffers) {
  struct Case {
    size_t made;  // samples the maker gives; 0: none at all
  } cases[] = {{3000}, {5000}, {0}};
  for (const Case& c : cases) {
    LogCapture log;
    auto clip = AudioClip::Deferred("wrong", 4000, 1, 8000, [&c] {
      return c.made ? AudioClip::Create("made", std::vector<float>(c.made, 0.25f), 1, 8000) : nullptr;
    });
    // This first read runs the maker and logs the mismatch, so it has to come before the error is
    // counted.
    ASSERT_EQ(clip->Samples().size(), 4000u) << c.made;
    EXPECT_FLOAT_EQ(clip->Length(), 0.5f);
    // 5000 samples are cut to 4000, 3000 gain 1000 zeros, and no clip at all gives 4000 zeros. The
    // declared length wins because it may already have been relied on.
    EXPECT_FLOAT_EQ(clip->Samples().back(), c.made > 4000 ? 0.25f : 0.0f) << "cut, or padded with silence";
    // The samples have been read more than once by now, yet the error was logged a single time.
    ASSERT_EQ(log.Count(LogLevel::Error), 1u) << c.made;
    EXPECT_NE(log.Messages(LogLevel::Error)[0].find("\"wrong\""), std::string::npos);
  }
}

}  // namespace
