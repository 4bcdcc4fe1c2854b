// The music and effects levels in front of the sound back end: the music's voice follows the
// music level, every other voice the effects level, at once and for voices made later.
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

}  // namespace
}  // namespace content
