// The OpenAL sound device, heard through loopback devices rendered into memory: where each voice's
// sources are in their clips, what the mix sounds like, and the clip buffers left on the device.
#include "platform/openal/OpenAlBackend.h"
#include "platform/openal/QuietStderr.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <functional>
#include <string>

#include <fcntl.h>
#include <unistd.h>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/base/Log.h"
#include "support/TestWorld.h"

namespace {

using engine::AudioClip;
using engine::LogCapture;
using engine::LogLevel;
using engine::OpenAlBackend;
using engine::Vector3;
using engine::VoiceId;

// OpenAL reads its driver list once, on its first call: tests never sound out loud, and the
// default device they open is the null one that plays to nowhere.
const bool kNullDriver = [] { return setenv("ALSOFT_DRIVERS", "null", 1) == 0; }();

// Devices and clips share this rate, so at pitch 1 a rendered frame moves a source on by one clip
// frame and the expected offsets are whole numbers worked out by hand.
constexpr int kRate = 48000;

struct Mix {
  std::vector<float> samples;  // interleaved stereo

  // The channel is 0 for left or 1 for right; starting there and stepping by 2 stays on one side
  // of the interleaved pairs.
  float Peak(int channel) const {
    float peak = 0.0f;
    for (size_t i = static_cast<size_t>(channel); i < samples.size(); i += 2)
      peak = std::max(peak, std::fabs(samples[i]));
    return peak;
  }
  float Peak() const { return std::max(Peak(0), Peak(1)); }
  // Sign changes of the left channel, ignoring tiny values around the fades.
  int Crossings() const {
    int count = 0;
    // The last sample large enough to have a clear sign, or 0 before the first one. Skipped
    // samples leave it alone, so a slow pass through zero counts once.
    float last = 0.0f;
    for (size_t i = 0; i < samples.size(); i += 2) {
      const float s = samples[i];
      if (std::fabs(s) < 1e-3f) continue;
      if (last != 0.0f && (s > 0.0f) != (last > 0.0f)) ++count;
      last = s;
    }
    return count;
  }
};

// Mixes the next frames of a loopback device. Such a device moves on only when it is rendered, so
// this call is also the tests' clock: a playing source advances by the frame count times its
// pitch, and what a test calls between two renders takes effect at that point in the sound.
Mix Render(OpenAlBackend& backend, int frames) {
  Mix mix;
  mix.samples.assign(static_cast<size_t>(frames) * 2, 1.0f);  // not zero, so "silent" means rendered
  EXPECT_TRUE(backend.Render(mix.samples.data(), frames));
  return mix;
}

float MaxDifference(const Mix& a, const Mix& b) {
  float most = 0.0f;
  for (size_t i = 0; i < std::min(a.samples.size(), b.samples.size()); ++i) {
    most = std::max(most, std::fabs(a.samples[i] - b.samples[i]));
  }
  return most;
}

std::shared_ptr<const AudioClip> Tone(float seconds, float frequency = 440.0f) {
  return AudioClip::Tone("tone", frequency, seconds, 0.5f, kRate);
}

class OpenAlBackendTest : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so the tests can use backend without a
  // check of their own. Each test gets a new device, so voice and buffer counts start from
  // nothing.
  void SetUp() override {
    ASSERT_TRUE(kNullDriver);
    backend = OpenAlBackend::OpenLoopback(kRate);
    ASSERT_NE(backend, nullptr);
  }
  std::shared_ptr<OpenAlBackend> backend;
};

TEST_F(OpenAlBackendTest, PitchShowsInTheSampleOffsetAndTheHeardFrequency) {
  const auto clip = Tone(1.0f);
  const VoiceId voice = backend->CreateVoice("rotor");
  backend->SetPitch(voice, 1.5f);
  backend->Play(voice, clip);
  const Mix half = Render(*backend, kRate / 2);

  const auto main = backend->MainChannel(voice);
  EXPECT_TRUE(main.playing);
  EXPECT_EQ(main.sampleOffset, 36000) << "0.5 s at pitch 1.5 is 0.75 s into the clip";
  EXPECT_GT(half.Peak(), 0.2f);
  // 440 Hz played 1.5 times faster is 660 Hz: two sign changes a cycle, 330 cycles in 0.5 s.
  EXPECT_NEAR(half.Crossings(), 660, 6);

  // The rest of the clip takes 0.25 s / 1.5 at this speed; then the source stops by itself.
  Render(*backend, kRate / 4);
  EXPECT_FALSE(backend->MainChannel(voice).playing);
  EXPECT_EQ(Render(*backend, 4800).Peak(), 0.0f);
}

TEST_F(OpenAlBackendTest, StopAndAMutedListenerAreSilent) {
  const VoiceId voice = backend->CreateVoice("music");
  backend->SetLoop(voice, true);
  backend->Play(voice, Tone(0.5f));
  EXPECT_GT(Render(*backend, 4800).Peak(), 0.2f);

  backend->SetListenerVolume(0.0f);
  Render(*backend, 1024);  // lets the gain ramp down
  EXPECT_EQ(Render(*backend, 4800).Peak(), 0.0f);
  EXPECT_TRUE(backend->MainChannel(voice).playing) << "muting does not stop anything";
  backend->SetListenerVolume(1.0f);
  Render(*backend, 1024);
  EXPECT_GT(Render(*backend, 4800).Peak(), 0.2f);

  // Adds a second sound so that Stop has to end the one-shots as well as the looping clip.
  backend->PlayOneShot(voice, Tone(0.5f, 880.0f), 1.0f);
  backend->Stop(voice);
  Render(*backend, 1024);
  EXPECT_EQ(Render(*backend, 4800).Peak(), 0.0f);
  EXPECT_FALSE(backend->MainChannel(voice).playing);
  for (const auto& shot : backend->OneShotChannels(voice)) EXPECT_FALSE(shot.playing);
}

TEST_F(OpenAlBackendTest, OneShotsLayerOverTheMainClipAndStealTheOldestWhenAllAreBusy) {
  const VoiceId voice = backend->CreateVoice("gun");
  backend->SetLoop(voice, true);
  backend->Play(voice, Tone(0.25f));
  Render(*backend, 1000);
  // This is 48000 frames long, so no one-shot can run out within the few thousand frames rendered
  // here and free its source by itself.
  const auto shot = Tone(1.0f, 660.0f);
  // Starting them 1000 frames apart gives each source its own offset: after the loop the four
  // stand at 4000, 3000, 2000 and 1000, oldest first.
  for (int i = 0; i < OpenAlBackend::kOneShotSources; ++i) {
    backend->PlayOneShot(voice, shot, 1.0f);
    Render(*backend, 1000);
  }
  auto shots = backend->OneShotChannels(voice);
  ASSERT_EQ(shots.size(), static_cast<size_t>(OpenAlBackend::kOneShotSources));
  EXPECT_TRUE(backend->MainChannel(voice).playing);
  for (int i = 0; i < OpenAlBackend::kOneShotSources; ++i) {
    EXPECT_TRUE(shots[static_cast<size_t>(i)].playing) << "one-shot " << i;
    EXPECT_EQ(shots[static_cast<size_t>(i)].sampleOffset, 1000 * (OpenAlBackend::kOneShotSources - i))
        << "one-shot " << i;
  }

  // All four busy: the fifth restarts the first, the others carry on.
  backend->PlayOneShot(voice, shot, 1.0f);
  Render(*backend, 500);
  shots = backend->OneShotChannels(voice);
  // Source 0 held the oldest shot and starts again from 0. Source 1 was at 3000 and moves on by
  // the same 500 frames.
  EXPECT_EQ(shots[0].sampleOffset, 500);
  EXPECT_EQ(shots[1].sampleOffset, 3500);
  EXPECT_TRUE(backend->MainChannel(voice).playing);
}

TEST_F(OpenAlBackendTest, LayeredSoundsAddUpAtVolumeTimesScale) {
  // The same sounds on separate devices, alone and together: the mix is their sum.
  auto mainOnly = OpenAlBackend::OpenLoopback(kRate);
  auto shotOnly = OpenAlBackend::OpenLoopback(kRate);
  const auto music = Tone(0.5f, 300.0f);
  const auto shot = Tone(0.5f, 1200.0f);
  // Uses the same voice volume and one-shot scale on each device, so the three mixes differ only
  // in which sounds are playing.
  auto start = [&](OpenAlBackend& b, bool withMain, bool withShot) {
    const VoiceId v = b.CreateVoice("v");
    b.SetVolume(v, 0.8f);
    if (withMain) b.Play(v, music);
    if (withShot) b.PlayOneShot(v, shot, 0.5f);
    return v;
  };
  const VoiceId both = start(*backend, true, true);
  start(*mainOnly, true, false);
  start(*shotOnly, false, true);
  const Mix a = Render(*mainOnly, 4800), b = Render(*shotOnly, 4800), sum = Render(*backend, 4800);
  Mix added = a;
  for (size_t i = 0; i < added.samples.size(); ++i) added.samples[i] += b.samples[i];
  EXPECT_LT(MaxDifference(sum, added), 1e-5f);
  // A silent one-shot would let the sum match without testing anything.
  EXPECT_GT(b.Peak(), 0.05f);

  EXPECT_FLOAT_EQ(backend->MainChannel(both).gain, 0.8f);
  // A one-shot's gain is the voice volume times its own scale, 0.8 * 0.5. After the change to 0.5
  // below it is 0.25, so the scale has to outlast the call that started the shot.
  EXPECT_FLOAT_EQ(backend->OneShotChannels(both)[0].gain, 0.4f);
  // Lowering the voice volume lowers its one-shots with it.
  backend->SetVolume(both, 0.5f);
  EXPECT_FLOAT_EQ(backend->OneShotChannels(both)[0].gain, 0.25f);
  // A scale above 1 is heard above the voice volume rather than clamped to it.
  const VoiceId loud = backend->CreateVoice("loud");
  backend->SetVolume(loud, 0.5f);
  backend->PlayOneShot(loud, shot, 3.0f);
  EXPECT_FLOAT_EQ(backend->OneShotChannels(loud)[0].gain, 1.5f);
}

TEST_F(OpenAlBackendTest, PitchZeroHoldsTheVoiceWhereItIs) {
  const VoiceId voice = backend->CreateVoice("v");
  backend->Play(voice, Tone(1.0f));
  backend->PlayOneShot(voice, Tone(1.0f), 1.0f);
  Render(*backend, 4800);
  backend->SetPitch(voice, 0.0f);
  // Uses up the fade after the pause. The offsets below still read 4800, so these frames do not
  // move the clip.
  Render(*backend, 1024);
  EXPECT_EQ(Render(*backend, 4800).Peak(), 0.0f);
  EXPECT_TRUE(backend->MainChannel(voice).paused);
  EXPECT_EQ(backend->MainChannel(voice).sampleOffset, 4800);
  EXPECT_EQ(backend->OneShotChannels(voice)[0].sampleOffset, 4800);

  // A play while held waits at its start.
  backend->PlayOneShot(voice, Tone(1.0f), 1.0f);
  Render(*backend, 480);
  // The first source is still taken by the held one-shot, so this one goes to the second.
  EXPECT_TRUE(backend->OneShotChannels(voice)[1].paused);
  EXPECT_EQ(backend->OneShotChannels(voice)[1].sampleOffset, 0);

  backend->SetPitch(voice, 2.0f);
  Render(*backend, 480);
  EXPECT_TRUE(backend->MainChannel(voice).playing);
  // 480 frames at pitch 2 cover 960 clip frames, added to the 4800 where the main clip was held.
  // The waiting one-shot begins from 0.
  EXPECT_EQ(backend->MainChannel(voice).sampleOffset, 4800 + 960);
  EXPECT_EQ(backend->OneShotChannels(voice)[1].sampleOffset, 960);
}

TEST_F(OpenAlBackendTest, LoopingMainClipRunsOnUntilLoopingIsSwitchedOff) {
  const VoiceId voice = backend->CreateVoice("v");
  backend->SetLoop(voice, true);
  backend->Play(voice, Tone(0.1f));  // 4800 frames
  // Two full passes of 4800 and 2400 frames of a third.
  Render(*backend, 12000);
  EXPECT_TRUE(backend->MainChannel(voice).playing);
  EXPECT_EQ(backend->MainChannel(voice).sampleOffset, 2400);
  backend->SetLoop(voice, false);
  // Reaches frame 4400 of 4800. The next 500 frames carry it past the end, where it now stops
  // instead of starting over.
  Render(*backend, 2000);
  EXPECT_TRUE(backend->MainChannel(voice).playing) << "the pass in progress finishes";
  Render(*backend, 500);
  EXPECT_FALSE(backend->MainChannel(voice).playing);
}

TEST_F(OpenAlBackendTest, SpatialBlendScalesTheOffsetFromTheListener) {
  // Each case on its own device, one voice with a one-second tone; compared by the rendered mix.
  struct Case {
    float blend;
    Vector3 position;
    Vector3 listener;
  };
  // The voice is placed before Play, so the mix holds no move from an earlier position and two
  // mixes can be compared sample by sample.
  auto render = [](const Case& c) {
    auto b = OpenAlBackend::OpenLoopback(kRate);
    b->SetListenerPosition(c.listener);
    const VoiceId v = b->CreateVoice("v");
    b->SetSpatialBlend(v, c.blend);
    b->SetPosition(v, c.position);
    b->Play(v, Tone(1.0f));
    return Render(*b, 4800);
  };
  const Mix flat = render({0.0f, {40, 0, 0}, {}});
  const Mix atEars = render({1.0f, {0, 0, 0}, {}});
  const Mix right = render({1.0f, {10, 0, 0}, {}});
  const Mix left = render({1.0f, {-10, 0, 0}, {}});

  EXPECT_LT(MaxDifference(flat, atEars), 1e-6f) << "flat sounds as if at the ears, wherever it is";
  EXPECT_NEAR(flat.Peak(0), flat.Peak(1), 1e-6f);
  EXPECT_GT(right.Peak(1), 2.0f * right.Peak(0)) << "+x is to the right";
  EXPECT_GT(left.Peak(0), 2.0f * left.Peak(1));
  EXPECT_LT(right.Peak(), 0.5f * flat.Peak()) << "ten units away is quieter";

  // Half blended at 20 away sounds like fully positioned at 10, and follows the listener.
  EXPECT_LT(MaxDifference(render({0.5f, {20, 0, 0}, {}}), right), 1e-6f);
  // The offset from the listener is (25 - 5, 3 - 3, -7 + 7) = (20, 0, 0), and half of it is the
  // (10, 0, 0) of the right-hand case.
  EXPECT_LT(MaxDifference(render({0.5f, {25, 3, -7}, {5, 3, -7}}), right), 1e-6f);
  // Engine +z is in front: ahead and behind both sound centred.
  const Mix ahead = render({1.0f, {0, 0, 10}, {}});
  EXPECT_NEAR(ahead.Peak(0), ahead.Peak(1), 1e-4f);
}

TEST_F(OpenAlBackendTest, ClipBuffersAreSharedAndFreedOnceTheClipIsGone) {
  auto first = Tone(0.05f);
  std::weak_ptr<const AudioClip> firstWatch = first;
  const VoiceId a = backend->CreateVoice("a");
  const VoiceId b = backend->CreateVoice("b");
  backend->Play(a, first);
  backend->PlayOneShot(b, first, 1.0f);
  // Two voices and two kinds of source, but one clip, so one buffer.
  EXPECT_EQ(backend->BufferCount(), 1u);

  first.reset();
  EXPECT_FALSE(firstWatch.expired()) << "sources still sounding it hold it";
  Render(*backend, 4800);  // both have finished
  backend->Play(a, Tone(0.05f, 880.0f));
  // Voice b has not been used since its one-shot ended, yet its hold on the clip is gone once a
  // plays something new.
  EXPECT_TRUE(firstWatch.expired());
  EXPECT_EQ(backend->BufferCount(), 1u);

  // Stopping and freeing the voice lets the last clip go too.
  auto last = Tone(0.5f);
  backend->Play(b, last);
  // The two voices let go in different ways: a is stopped first, while b is destroyed in the
  // middle of its clip.
  backend->Stop(a);
  backend->DestroyVoice(b);
  last.reset();
  backend->DestroyVoice(a);
  EXPECT_EQ(backend->BufferCount(), 0u);
  EXPECT_EQ(backend->LiveVoiceCount(), 0u);
}

TEST_F(OpenAlBackendTest, SixteenBitBuffersSoundLikeFloatOnes) {
  auto pcm16 = OpenAlBackend::OpenLoopback(kRate, OpenAlBackend::BufferFormat::Int16);
  ASSERT_NE(pcm16, nullptr);
  EXPECT_EQ(backend->Buffers(), OpenAlBackend::BufferFormat::Float32);
  // A stereo clip with a loud left and a quiet, inverted right.
  std::vector<float> samples;
  for (int i = 0; i < 4800; ++i) {
    const float s = std::sin(static_cast<float>(i) * 0.05f);
    samples.push_back(0.9f * s);
    samples.push_back(-0.2f * s);
  }
  const auto clip = AudioClip::Create("stereo", samples, 2, kRate);
  for (OpenAlBackend* b : {backend.get(), pcm16.get()}) b->Play(b->CreateVoice("v"), clip);
  const Mix asFloat = Render(*backend, 2400), as16 = Render(*pcm16, 2400);
  // Different levels on the two sides show that a stereo clip keeps its channels and is not mixed
  // down.
  EXPECT_GT(asFloat.Peak(0), 0.8f);
  EXPECT_NEAR(asFloat.Peak(1), 0.2f, 0.02f);
  // One 16-bit step is 1 / 32768, about 3e-5, so the limit allows for rounding but not for a wrong
  // scale.
  EXPECT_LT(MaxDifference(asFloat, as16), 1e-3f);
}

TEST_F(OpenAlBackendTest, BadCallsAreRefusedWithAWarningAndChangeNothing) {
  const VoiceId voice = backend->CreateVoice("v");
  backend->SetPitch(voice, 1.25f);
  backend->SetVolume(voice, 0.5f);
  backend->Play(voice, Tone(1.0f));
  LogCapture log;
  backend->SetPitch(voice, -1.0f);
  backend->SetPitch(voice, std::nanf(""));
  backend->SetVolume(voice, std::nanf(""));
  backend->PlayOneShot(voice, Tone(0.1f), -0.5f);
  backend->PlayOneShot(voice, nullptr, 1.0f);
  backend->Play(voice, nullptr);
  backend->Play(voice + 100, Tone(0.1f));
  backend->SetPitch(voice + 100, 1.0f);
  backend->DestroyVoice(voice + 100);
  std::vector<float> out(8);
  EXPECT_FALSE(backend->Render(out.data(), -1));
  // One for each refused call: three bad settings, three bad plays, three calls on an unknown
  // voice and the negative frame count.
  EXPECT_EQ(log.Count(LogLevel::Warning), 10u);

  Render(*backend, 4800);
  const auto main = backend->MainChannel(voice);
  EXPECT_TRUE(main.playing);
  EXPECT_EQ(main.sampleOffset, 6000) << "still at pitch 1.25";
  EXPECT_FLOAT_EQ(main.gain, 0.5f);
  for (const auto& shot : backend->OneShotChannels(voice)) EXPECT_FALSE(shot.exists);

  // An empty clip plays nothing but still replaces what the main channel played.
  backend->Play(voice, AudioClip::Create("empty", {}, 1, kRate));
  EXPECT_FALSE(backend->MainChannel(voice).playing);
  EXPECT_EQ(log.Count(LogLevel::Warning), 10u);
}

TEST(OpenAlDeviceTest, TheDefaultDeviceOpensAndAMissingOneWarnsOnce) {
  ASSERT_TRUE(kNullDriver);
  {
    // The inner scope ends this capture before the next one starts, so the counts for the failed
    // and the good open stay separate.
    LogCapture log;
    EXPECT_EQ(OpenAlBackend::Open("no such device"), nullptr);
    ASSERT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_NE(log.Messages(LogLevel::Warning)[0].find("plays silent"), std::string::npos);
    EXPECT_EQ(log.Entries().size(), 1u);
  }
  LogCapture log;
  auto device = OpenAlBackend::Open();
  ASSERT_NE(device, nullptr) << "the null driver always has a device";
  EXPECT_FALSE(device->IsLoopback());
  EXPECT_GT(device->SampleRate(), 0);
  const VoiceId voice = device->CreateVoice("v");
  device->Play(voice, Tone(1.0f));
  EXPECT_TRUE(device->MainChannel(voice).playing);
  std::vector<float> out(8);
  EXPECT_FALSE(device->Render(out.data(), 4)) << "a real device mixes on its own";
  EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST(OpenAlDeviceTest, AnAudioSourceSoundsThroughTheDevice) {
  testing_support::TestWorld world;
  auto backend = OpenAlBackend::OpenLoopback(kRate);
  ASSERT_NE(backend, nullptr);
  // Sets the backend that audio sources use from here on. It reaches beyond this test's own
  // objects, so it is set back to null at the end.
  engine::Audio::Use(backend);
  const auto clip = Tone(1.0f);
  engine::SceneObject& object = world.Spawn("engine", [&](engine::SceneObject& o) {
    o.AddComponent<engine::AudioSource>([&](engine::AudioSource& s) {
      s.SetClip(clip);
      s.SetPitch(1.5f);
      s.SetVolume(0.5f);
    });
  });
  auto& source = *object.GetComponent<engine::AudioSource>();
  source.Play();
  source.PlayOneShot(Tone(0.5f, 880.0f), 0.5f);
  const Mix heard = Render(*backend, kRate / 4);
  EXPECT_GT(heard.Peak(), 0.1f);
  EXPECT_EQ(backend->MainChannel(source.Voice()).sampleOffset, 18000);
  EXPECT_FLOAT_EQ(backend->MainChannel(source.Voice()).gain, 0.5f);
  const auto shots = backend->OneShotChannels(source.Voice());
  EXPECT_TRUE(shots[0].playing);
  EXPECT_EQ(shots[0].sampleOffset, 18000) << "one-shots take the source's pitch";
  EXPECT_FLOAT_EQ(shots[0].gain, 0.25f);

  engine::AudioListener::SetVolume(0.0f);
  Render(*backend, 1024);
  EXPECT_EQ(Render(*backend, 4800).Peak(), 0.0f);
  // The listener volume is set through a static call, not on an object of this test, so it is put
  // back by hand.
  engine::AudioListener::SetVolume(1.0f);

  world.scene().Destroy(object);
  // The voice count is read after a full step, which gives the destroyed object its chance to
  // release the voice.
  world.Step();
  EXPECT_EQ(backend->LiveVoiceCount(), 0u);
  engine::Audio::Use(nullptr);
}

}  // namespace

namespace {

// What reaches file descriptor 2 while `write` runs, caught in a temporary file.
std::string CaughtStderr(const std::function<void()>& write) {
  // Pushes out text buffered earlier, so it goes to the real standard error and not into the file.
  std::fflush(stderr);
  // mkstemp writes the chosen name over the X characters, so this has to be a writable array.
  char path[] = "/tmp/convoy-stderr-XXXXXX";
  const int file = mkstemp(path);
  // Keeps a second handle on the real standard error, the way back once dup2 has replaced
  // descriptor 2.
  const int saved = dup(2);
  dup2(file, 2);
  write();
  // Must come before the descriptor is put back, or text still buffered would miss the file.
  std::fflush(stderr);
  dup2(saved, 2);
  close(saved);
  std::string caught;
  char buffer[256];
  // Descriptor 2 shared its position with file, so after the writes it stands at the end and has
  // to be rewound.
  lseek(file, 0, SEEK_SET);
  for (ssize_t n; (n = read(file, buffer, sizeof buffer)) > 0;) caught.append(buffer, static_cast<size_t>(n));
  close(file);
  unlink(path);
  return caught;
}

TEST(QuietStderrTest, WhatTheLibrariesPrintWhileQuietIsDroppedAndStandardErrorComesBack) {
  const std::string caught = CaughtStderr([] {
    std::fputs("before\n", stderr);
    {
      engine::QuietStderr quiet;
      EXPECT_TRUE(quiet.Active());
      // Goes through the stdio stream, while the write below goes straight to descriptor 2; both
      // routes have to be quiet.
      std::fputs("ALSA lib pcm.c: Unknown PCM default\n", stderr);
      const char raw[] = "AL lib: (EE) could not open\n";
      // The call must still report full success: the text is dropped, not refused. sizeof raw
      // counts the closing null, which is left out.
      EXPECT_EQ(::write(2, raw, sizeof raw - 1), static_cast<ssize_t>(sizeof raw - 1));
    }
    std::fputs("after\n", stderr);
  });
  EXPECT_EQ(caught, "before\nafter\n");
}

}  // namespace
