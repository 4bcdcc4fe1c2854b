// Audio sources and the listener against the headless recorder: what each play carries, how long
// a clip sounds on real time, and the switches that start and stop it.
#include "platform/audio/AudioSource.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioListener.h"
#include "platform/base/Time.h"
#include "platform/base/Log.h"
#include "support/TestWorld.h"

namespace {

using engine::AudioClip;
using engine::AudioListener;
using engine::AudioSource;
using engine::LogCapture;
using engine::LogLevel;
using engine::SceneObject;
using engine::Vector3;
using testing_support::TestWorld;

// Silent clips of a given length: the recorder only cares about names and lengths.
std::shared_ptr<const AudioClip> SourceClip(const std::string& name, float seconds) {
  // At 1000 samples a second one sample is one millisecond, so 0.49 s becomes 490 samples.
  // Rounding matters because a float product can land just under the whole number, and a plain
  // cast would then drop a sample.
  return AudioClip::Create(name, std::vector<float>(static_cast<size_t>(std::lround(seconds * 1000.0f))), 1, 1000);
}

// Each test gets its own world and with it a recorder, world.audio, in which plays and voices are
// looked up. Frames are stepped by hand, so how long a clip sounds can be checked to the frame.
class AudioSourceTest : public ::testing::Test {
 protected:
  // Spawns an object with one source on it and returns that source, which the scene owns. The
  // settings are applied in the component's setup callback, so they are in place when it is
  // enabled.
  AudioSource& Spawn(const std::string& name, const std::function<void(AudioSource&)>& init = {}) {
    SceneObject& o = world.Spawn(name, [&](SceneObject& s) {
      s.AddComponent<AudioSource>([&](AudioSource& a) {
        // The callback is optional, and calling an empty std::function would throw.
        if (init) init(a);
      });
    });
    return *o.GetComponent<AudioSource>();
  }

  TestWorld world;
};

TEST_F(AudioSourceTest, RecorderSeesEachPlayWithTheSettingsOfThatMoment) {
  AudioSource& source = Spawn("engine", [](AudioSource& a) {
    a.SetClip(SourceClip("rotor", 1.0f));
    a.SetVolume(0.8f);
    a.SetPitch(1.5f);
    a.SetLoop(true);
    a.SetSpatialBlend(0.25f);
  });
  // Stepped so that the frame number recorded with the play is 2 and cannot be mistaken for a
  // default of 0.
  world.Step(2);
  source.Play();
  source.PlayOneShot(SourceClip("shot", 0.1f), 0.5f);
  // Changed between the two shots on purpose. The earlier records must keep 1.5, which shows that
  // a play copies the settings when it is made and does not look them up later.
  source.SetPitch(0.75f);
  source.PlayOneShot(SourceClip("shot", 0.1f));

  const auto& plays = world.audio->Plays();
  ASSERT_EQ(plays.size(), 3u);
  EXPECT_EQ(plays[0].voice, source.Voice());
  EXPECT_EQ(plays[0].source, "engine");
  EXPECT_EQ(plays[0].clip, "rotor");
  EXPECT_FALSE(plays[0].oneShot);
  EXPECT_TRUE(plays[0].loop);
  EXPECT_FLOAT_EQ(plays[0].pitch, 1.5f);
  EXPECT_FLOAT_EQ(plays[0].volume, 0.8f);
  EXPECT_FLOAT_EQ(plays[0].volumeScale, 1.0f);
  EXPECT_FLOAT_EQ(plays[0].spatialBlend, 0.25f);
  EXPECT_EQ(plays[0].frame, 2u);

  EXPECT_EQ(plays[1].clip, "shot");
  EXPECT_TRUE(plays[1].oneShot);
  EXPECT_FALSE(plays[1].loop) << "one-shots never loop";
  EXPECT_FLOAT_EQ(plays[1].pitch, 1.5f);
  EXPECT_FLOAT_EQ(plays[1].volumeScale, 0.5f);
  EXPECT_FLOAT_EQ(plays[2].pitch, 0.75f) << "the source's pitch applies to its one-shots";

  EXPECT_TRUE(source.IsPlaying()) << "one-shots are layered; the main clip still sounds";
  world.audio->Clear();
  EXPECT_TRUE(world.audio->Plays().empty());
}

// Real seconds x pitch against the clip length, whatever the time scale says.
TEST_F(AudioSourceTest, MainClipSoundsForItsLengthOverPitchInRealTime) {
  struct Case {
    float pitch;
    float timeScale;
    // The clip takes 0.49 x 60 / pitch frames: 29.4 at pitch 1, 14.7 at pitch 2 and 58.8 at pitch
    // 0.5. Rounded down, that is the last frame on which it still sounds, and one more step ends
    // it. The same pitch at different time scales gives the same frame.
    int lastPlayingFrame;  // 0.49 s of clip at 60 frames a second
  } cases[] = {{1.0f, 1.0f, 29}, {1.0f, 0.0f, 29}, {2.0f, 0.0f, 14}, {0.5f, 1.0f, 58}, {0.5f, 0.25f, 58}};
  for (const Case& c : cases) {
    // Each case gets a new source; those of earlier cases stay in the scene but have already run
    // out.
    AudioSource& source = Spawn("s", [&](AudioSource& a) {
      a.SetClip(SourceClip("c", 0.49f));
      a.SetPitch(c.pitch);
    });
    engine::Time::SetTimeScale(c.timeScale);
    source.Play();
    world.Step(c.lastPlayingFrame);
    EXPECT_TRUE(source.IsPlaying()) << "pitch " << c.pitch << " scale " << c.timeScale;
    // Time is the position within the clip, not the seconds since Play: 14 frames at pitch 2 are
    // 14 / 60 x 2, about 0.467 s.
    EXPECT_NEAR(source.Time(), c.lastPlayingFrame / 60.0f * c.pitch, 1e-4f);
    world.Step();
    EXPECT_FALSE(source.IsPlaying()) << "pitch " << c.pitch << " scale " << c.timeScale;
    EXPECT_FLOAT_EQ(source.Time(), 0.0f);
  }
}

TEST_F(AudioSourceTest, PitchChangeMidPlayOnlySpeedsUpWhatIsLeft) {
  AudioSource& source = Spawn("s", [](AudioSource& a) { a.SetClip(SourceClip("c", 0.99f)); });
  source.Play();
  world.Step(30);  // 0.5 s heard
  // What has been heard must be fixed before the new pitch applies. Multiplying the whole 0.5 s by
  // the new pitch would give 1.0 s, beyond the 0.99 s clip, and end it at once.
  source.SetPitch(2.0f);
  EXPECT_NEAR(source.Time(), 0.5f, 1e-4f);
  world.Step(14);
  EXPECT_TRUE(source.IsPlaying()) << "the other 0.49 s take 14.7 frames at double speed";
  world.Step();
  EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, LoopSoundsUntilStoppedAndPlayRestartsFromTheTop) {
  AudioSource& source = Spawn("s", [](AudioSource& a) {
    a.SetClip(SourceClip("c", 0.25f));
    a.SetLoop(true);
  });
  const engine::VoiceId voice = source.Voice();
  source.Play();
  world.Step(20);  // 0.333 s: a third of the way into the second pass
  EXPECT_TRUE(source.IsPlaying());
  // The position is taken within the current pass: 0.333 - 0.25 leaves about 0.083 s.
  EXPECT_NEAR(source.Time(), 20.0f / 60.0f - 0.25f, 1e-4f);

  // Playing a source that already sounds starts its clip again from zero and is recorded as a new
  // play. The wrap at 0.25 s was not recorded, so the total is two.
  source.Play();
  EXPECT_FLOAT_EQ(source.Time(), 0.0f);
  EXPECT_EQ(world.audio->Plays().size(), 2u);
  world.Step(3);

  // Started just before the stop, so that a main clip and a layered one-shot are both sounding
  // when it comes.
  source.PlayOneShot(SourceClip("blip", 0.1f));
  source.Stop();
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_FLOAT_EQ(source.Time(), 0.0f);
  EXPECT_EQ(world.audio->FindVoice(voice)->stops, 1) << "one stop silences the main clip and the one-shots";
  world.Step(60);
  EXPECT_FALSE(source.IsPlaying()) << "stopped stays stopped";
}

TEST_F(AudioSourceTest, LoopSwitchedOffLetsTheCurrentPassFinish) {
  AudioSource& source = Spawn("s", [](AudioSource& a) {
    a.SetClip(SourceClip("c", 0.24f));
    a.SetLoop(true);
  });
  source.Play();
  world.Step(21);  // 0.35 s: 0.11 s into the second pass
  // 0.35 s have been heard in all, more than the clip's 0.24 s. Measuring that total against the
  // length would cut the sound here, so what counts is the position in the current pass.
  source.SetLoop(false);
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_NEAR(source.Time(), 0.11f, 1e-4f);
  world.Step(7);  // 0.117 s more: 0.227 s into the pass
  EXPECT_TRUE(source.IsPlaying());
  // 29 frames are 0.483 s, or 0.243 s into the second pass, just beyond its end at 0.24 s.
  world.Step(1);
  EXPECT_FALSE(source.IsPlaying());
  source.SetLoop(true);
  EXPECT_FALSE(source.IsPlaying()) << "an ended clip is not revived by looping";
}

TEST_F(AudioSourceTest, PlayOnEnablePlaysEachTimeItIsEnabledAndDisablingStops) {
  auto clip = SourceClip("jingle", 2.0f);
  AudioSource& quiet = Spawn("quiet", [&](AudioSource& a) { a.SetClip(clip); });
  EXPECT_FALSE(quiet.PlayOnEnable) << "off unless the scene asks";
  EXPECT_TRUE(world.audio->Plays().empty());

  SceneObject& later = world.Spawn("later", [&](SceneObject& s) {
    // Made inactive before the source is added; otherwise the source would be enabled on being
    // added and would play straight away.
    s.SetActive(false);
    s.AddComponent<AudioSource>([&](AudioSource& a) {
      a.SetClip(clip);
      a.PlayOnEnable = true;
    });
  });
  AudioSource& loud = *later.GetComponent<AudioSource>();
  EXPECT_TRUE(world.audio->Plays().empty()) << "inactive objects stay silent";
  later.SetActive(true);
  ASSERT_EQ(world.audio->Plays().size(), 1u);
  EXPECT_EQ(world.audio->Plays()[0].source, "later");
  EXPECT_TRUE(loud.IsPlaying());

  // Disabling ends the sound through a stop on the voice, and enabling plays the clip anew because
  // PlayOnEnable is still set. That makes the second record.
  loud.SetEnabled(false);
  EXPECT_FALSE(loud.IsPlaying());
  EXPECT_EQ(world.audio->FindVoice(loud.Voice())->stops, 1);
  loud.SetEnabled(true);
  EXPECT_EQ(world.audio->Plays().size(), 2u);
  EXPECT_TRUE(loud.IsPlaying());
}

TEST_F(AudioSourceTest, RefusesWhatItCannotPlayWithAWarning) {
  AudioSource& none = Spawn("none");
  AudioSource& off = Spawn("off", [](AudioSource& a) { a.SetClip(SourceClip("c", 1.0f)); });
  // Disabled after being given a good clip, so being disabled is the one reason left for refusing
  // its plays.
  off.SetEnabled(false);
  const std::function<void()> refused[] = {
      [&] { none.Play(); },
      [&] { none.PlayOneShot(nullptr); },
      [&] { none.PlayOneShot(SourceClip("c", 1.0f), -1.0f); },
      [&] { none.PlayOneShot(SourceClip("c", 1.0f), std::nanf("")); },
      [&] { off.Play(); },
      [&] { off.PlayOneShot(SourceClip("c", 1.0f)); },
  };
  // A fresh capture for each case shows that a refusal warns exactly once, so no case can hide
  // behind another's warning.
  for (size_t i = 0; i < std::size(refused); ++i) {
    LogCapture log;
    refused[i]();
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u) << "case " << i;
  }
  EXPECT_TRUE(world.audio->Plays().empty());
  EXPECT_FALSE(off.IsPlaying());

  LogCapture log;
  // A negative or NaN pitch is refused and the old value stays, unlike volume and blend below,
  // which are pulled to the nearest end of 0 to 1.
  none.SetPitch(-1.0f);
  none.SetPitch(std::nanf(""));
  EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
  EXPECT_FLOAT_EQ(none.Pitch(), 1.0f) << "kept";
  none.SetVolume(1.5f);
  none.SetSpatialBlend(-0.5f);
  EXPECT_FLOAT_EQ(none.Volume(), 1.0f);
  EXPECT_FLOAT_EQ(none.SpatialBlend(), 0.0f);
  // The voice in the recorder is checked as well as the source, since a refused or clamped value
  // must not reach the back end in its raw form.
  const auto* voice = world.audio->FindVoice(none.Voice());
  ASSERT_NE(voice, nullptr);
  EXPECT_FLOAT_EQ(voice->pitch, 1.0f);
  EXPECT_FLOAT_EQ(voice->volume, 1.0f);
  EXPECT_EQ(log.Count(LogLevel::Warning), 2u) << "clamping is quiet";
}

TEST_F(AudioSourceTest, VoiceLivesWithTheSourceInTheBackEndItWasMadeIn) {
  // Keeps a hold on the first recorder, so it can still be read after another has been put in use.
  auto first = world.audio;
  SceneObject& o = world.Spawn("old", [](SceneObject& s) {
    s.AddComponent<AudioSource>([](AudioSource& a) { a.SetClip(SourceClip("c", 1.0f)); });
  });
  AudioSource& old = *o.GetComponent<AudioSource>();
  EXPECT_EQ(first->LiveVoiceCount(), 1u);

  auto second = std::make_shared<engine::AudioRecorder>();
  // Sources made from here on get their voices from the second recorder. The old source stays with
  // the first, where its voice lives, and its plays go on landing there.
  engine::Audio::Use(second);
  EXPECT_EQ(engine::Audio::Recorder(), second);
  AudioSource& fresh = Spawn("new", [](AudioSource& a) { a.SetClip(SourceClip("c", 1.0f)); });
  old.Play();
  fresh.Play();
  ASSERT_EQ(first->Plays().size(), 1u);
  EXPECT_EQ(first->Plays()[0].source, "old");
  ASSERT_EQ(second->Plays().size(), 1u);
  EXPECT_EQ(second->Plays()[0].source, "new");

  world.scene().Destroy(o);
  // The destroyed object's voice is checked after a frame, once the removal has been carried out.
  // The other back end's voice must be unaffected.
  world.Step();
  EXPECT_EQ(first->LiveVoiceCount(), 0u);
  EXPECT_EQ(second->LiveVoiceCount(), 1u);
  // A reload is a request, so it too needs a frame before the scene is unloaded and its voices are
  // given back.
  world.world.ActiveScene().RequestReload();
  world.Step();
  EXPECT_EQ(second->LiveVoiceCount(), 0u) << "unloading the scene frees every voice";
}

TEST_F(AudioSourceTest, SpatialSourcesAndTheListenerFollowTheirObjects) {
  SceneObject& ears = world.Spawn("camera", [](SceneObject& s) { s.AddComponent<AudioListener>(); });
  AudioSource& near = Spawn("near", [](AudioSource& a) { a.SetSpatialBlend(1.0f); });
  world.Step();
  near.transform().SetPosition({3.0f, 0.0f, 4.0f});
  ears.transform().SetPosition({0.0f, 10.0f, 0.0f});
  // Positions reach the back end during a frame, so a move can be read there after the next step.
  // The source and the listener are put in different places so that a mix-up would show.
  world.Step();
  EXPECT_EQ(world.audio->FindVoice(near.Voice())->position, Vector3(3.0f, 0.0f, 4.0f));
  EXPECT_EQ(world.audio->ListenerPosition(), Vector3(0.0f, 10.0f, 0.0f));
}

TEST_F(AudioSourceTest, AFlatSourceMadePositionalLaterFollowsItsObjectFromThen) {
  // Left at the default blend, which is flat.
  AudioSource& flat = Spawn("flat", [](AudioSource&) {});
  world.Step(3);
  flat.transform().SetPosition({1.0f, 2.0f, 3.0f});
  world.Step();
  EXPECT_EQ(world.audio->FindVoice(flat.Voice())->position, Vector3::Zero()) << "a flat sound is not placed";
  // A partial blend is enough to make the source positional. It must then pick up where the object
  // already stands, since the object does not move again before the next check.
  flat.SetSpatialBlend(0.5f);
  world.Step();
  EXPECT_EQ(world.audio->FindVoice(flat.Voice())->position, Vector3(1.0f, 2.0f, 3.0f));
  // A second move shows that the source keeps following its object and was not merely placed once
  // when the blend changed.
  flat.transform().SetPosition({4.0f, 5.0f, 6.0f});
  world.Step();
  EXPECT_EQ(world.audio->FindVoice(flat.Voice())->position, Vector3(4.0f, 5.0f, 6.0f));
}

TEST_F(AudioSourceTest, ListenerVolumeIsClampedRecordedAndHandedToANewBackEnd) {
  AudioSource& source = Spawn("s", [](AudioSource& a) { a.SetClip(SourceClip("c", 1.0f)); });
  // The listener's volume is set through the class and not through an object, so no listener has
  // to exist in the scene.
  AudioListener::SetVolume(0.25f);
  EXPECT_FLOAT_EQ(world.audio->ListenerVolume(), 0.25f);
  source.Play();
  AudioListener::SetVolume(0.0f);
  // A play at zero volume is still recorded. The two records also show that each keeps the
  // listener volume of its own moment.
  source.PlayOneShot(SourceClip("d", 1.0f));
  ASSERT_EQ(world.audio->Plays().size(), 2u);
  EXPECT_FLOAT_EQ(world.audio->Plays()[0].listenerVolume, 0.25f);
  EXPECT_FLOAT_EQ(world.audio->Plays()[1].listenerVolume, 0.0f);

  // Too loud a value is clamped to 1, while the NaN below cannot be clamped: it is reported and
  // the 0.5 set before it stays.
  AudioListener::SetVolume(3.0f);
  EXPECT_FLOAT_EQ(AudioListener::Volume(), 1.0f);
  AudioListener::SetVolume(0.5f);
  {
    LogCapture log;
    AudioListener::SetVolume(std::nanf(""));
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
  }
  EXPECT_FLOAT_EQ(AudioListener::Volume(), 0.5f);

  // A new recorder knows nothing of earlier calls, so putting it in use has to pass on the current
  // volume; without that, sound would jump back to full when the back end changes.
  auto next = std::make_shared<engine::AudioRecorder>();
  engine::Audio::Use(next);
  EXPECT_FLOAT_EQ(next->ListenerVolume(), 0.5f);
  engine::Audio::Use(nullptr);
  ASSERT_NE(engine::Audio::Recorder(), nullptr) << "null falls back to a fresh recorder";
  EXPECT_NE(engine::Audio::Recorder(), next);

  // The volume is shared by the whole program and would carry over from one test to the next if
  // making a world did not reset it. It still stands at 0.5 at this point.
  TestWorld another;
  EXPECT_FLOAT_EQ(AudioListener::Volume(), 1.0f) << "each test world starts at full volume";
}

}  // namespace
