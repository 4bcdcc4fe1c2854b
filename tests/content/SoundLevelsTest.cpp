// The music and effects levels in front of the sound back end: the music's voice follows the
// music level, every other voice the effects level, at once and for voices made later; under the
// pause every effect is held where it is while the music plays on.
#include "content/SoundLevels.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/AudioRecorder.h"

namespace content {
namespace {

TEST(SoundLevelsTest, EachVoiceSoundsAtItsOwnVolumeTimesItsLevel) {
  auto recorder = std::make_shared<engine::AudioRecorder>();
  SoundLevels levels(recorder);
  SoundLevels::Set(0.5f, 0.25f);
  const engine::VoiceId music = levels.CreateVoice(SoundLevels::kMusicVoiceName);
  const engine::VoiceId shot = levels.CreateVoice("shot");
  levels.SetVolume(music, 0.8f);
  levels.SetVolume(shot, 1.0f);
  EXPECT_FLOAT_EQ(recorder->FindVoice(music)->volume, 0.4f);
  EXPECT_FLOAT_EQ(recorder->FindVoice(shot)->volume, 0.25f);

  SoundLevels::Set(1.0f, 0.0f);  // applied to what sounds now
  EXPECT_FLOAT_EQ(recorder->FindVoice(music)->volume, 0.8f);
  EXPECT_FLOAT_EQ(recorder->FindVoice(shot)->volume, 0.0f);

  SoundLevels::Set(std::nanf(""), 2.0f);  // NaN counts as full, too much as full
  EXPECT_FLOAT_EQ(SoundLevels::Music(), 1.0f);
  EXPECT_FLOAT_EQ(SoundLevels::Effects(), 1.0f);
  levels.DestroyVoice(shot);
  SoundLevels::Set(1.0f, 1.0f);
}

TEST(SoundLevelsTest, HeldEffectsWaitAtTheirPitchAndAMenuClickStillSounds) {
  auto recorder = std::make_shared<engine::AudioRecorder>();
  SoundLevels levels(recorder);
  const auto clip = engine::AudioClip::Click("click");
  const engine::VoiceId music = levels.CreateVoice(SoundLevels::kMusicVoiceName);
  const engine::VoiceId loot = levels.CreateVoice("loot");
  const engine::VoiceId click = levels.CreateVoice("click");
  levels.SetPitch(loot, 1.5f);
  levels.SetPitch(music, 0.9f);

  SoundLevels::Hold(true);
  EXPECT_TRUE(SoundLevels::Held());
  EXPECT_EQ(recorder->FindVoice(loot)->pitch, 0.0f) << "held where it is";
  EXPECT_EQ(recorder->FindVoice(click)->pitch, 0.0f);
  EXPECT_EQ(recorder->FindVoice(music)->pitch, 0.9f) << "the music plays on";
  levels.SetPitch(loot, 1.25f);  // asked while held: kept for later
  EXPECT_EQ(recorder->FindVoice(loot)->pitch, 0.0f);
  levels.PlayOneShot(click, clip, 1.0f);
  ASSERT_EQ(recorder->Plays().size(), 1u);
  EXPECT_EQ(recorder->Plays()[0].pitch, 1.0f) << "a sound started under the pause is heard";
  const engine::VoiceId later = levels.CreateVoice("later");
  EXPECT_EQ(recorder->FindVoice(later)->pitch, 1.0f);
  levels.SetPitch(loot, -1.0f);  // refused by the back end, and not kept

  SoundLevels::Hold(false);
  EXPECT_FALSE(SoundLevels::Held());
  EXPECT_EQ(recorder->FindVoice(loot)->pitch, 1.25f) << "goes on at the pitch last asked for";
  EXPECT_EQ(recorder->FindVoice(click)->pitch, 1.0f);
  EXPECT_EQ(recorder->FindVoice(music)->pitch, 0.9f);
}

}  // namespace
}  // namespace content
