// The global sound player: each call restarts its own source, the sound switch silences plays
// but not the music stop, and the scene instance is found again after it is replaced.
#include "core/AudioManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime/SceneCheck.h"
#include "platform/base/Log.h"
#include "support/TestWorld.h"

namespace {

using engine::AudioClip;
using engine::AudioSource;
using engine::LogCapture;
using engine::LogLevel;
using engine::SceneObject;
using game::AudioManager;
using testing_support::TestWorld;

// Holds one table row per sound: the clip name plus member pointers to the manager's source field
// and play method. Loops can then wire up and trigger every sound on whichever manager they are
// given, without naming the members again.
struct Sound {
  const char* clip;
  engine::Ref<AudioSource> AudioManager::*field;
  void (AudioManager::*play)();
};

// The order matters, because the first test plays the table from top to bottom and compares the
// result with a literal list of names. It also relies on the music being row 0, and SpawnManager
// makes only the row named "music" loop.
const Sound kSounds[] = {
    {"music", &AudioManager::BackgroundMusic, &AudioManager::PlayBackgroundMusic},
    {"token", &AudioManager::TokenSound, &AudioManager::PlayTokenSound},
    {"score", &AudioManager::ScoreSound, &AudioManager::PlayScoreSound},
    {"death", &AudioManager::DeathSound, &AudioManager::PlayDeathSound},
    {"click", &AudioManager::ButtonClickSound, &AudioManager::PlayButtonClickSound},
    {"skin", &AudioManager::SkinSwitchSound, &AudioManager::PlaySkinSwitchSound},
};

class AudioManagerTest : public ::testing::Test {
 protected:
  // A manager with one child source per sound, each holding a two-second clip named after it.
  AudioManager& SpawnManager(const std::string& name = "Audio") {
    SceneObject& root = world.Spawn(name, [](SceneObject& o) {
      AudioManager& manager = o.AddComponent<AudioManager>();
      for (const Sound& sound : kSounds) {
        SceneObject& child = o.scene().CreateObject(sound.clip, &o.transform());
        AudioSource& source = child.AddComponent<AudioSource>([&](AudioSource& s) {
          // 2000 samples in one channel at 1000 per second last two seconds, long enough for a
          // sound to be still playing after the half-second step below.
          s.SetClip(AudioClip::Create(sound.clip, std::vector<float>(2000), 1, 1000));
          s.SetLoop(std::string(sound.clip) == "music");
        });
        // The member pointer picks the field of this row, so each manager refers to its own child
        // source and two managers in one scene share none.
        manager.*sound.field = source;
      }
    });
    return *root.GetComponent<AudioManager>();
  }

  std::vector<std::string> PlayedClips() const {
    std::vector<std::string> out;
    for (const auto& play : world.audio->Plays()) out.emplace_back(play.clip);
    return out;
  }

  TestWorld world;
};

TEST_F(AudioManagerTest, EachCallStartsItsOwnSourceFromTheTop) {
  AudioManager& manager = SpawnManager();
  EXPECT_TRUE(manager.SoundIsOn);
  EXPECT_TRUE(world.audio->Plays().empty()) << "nothing sounds before it is asked";
  for (const Sound& sound : kSounds) (manager.*sound.play)();
  EXPECT_EQ(PlayedClips(), (std::vector<std::string>{"music", "token", "score", "death", "click", "skin"}));
  for (const auto& play : world.audio->Plays()) EXPECT_FALSE(play.oneShot) << play.clip;
  // Index 0 is the music, since plays are recorded in the order of the table.
  EXPECT_TRUE(world.audio->Plays()[0].loop) << "the music loops as the scene set it";

  // Thirty steps of 1/60 s make 0.5 s, so the token clip is a quarter of the way through when it
  // is asked to play again.
  world.Step(30);
  AudioSource& token = *manager.TokenSound;
  EXPECT_NEAR(token.Time(), 0.5f, 1e-3f);
  manager.PlayTokenSound();
  EXPECT_FLOAT_EQ(token.Time(), 0.0f) << "a sound already playing restarts";
  EXPECT_EQ(PlayedClips().back(), "token");
}

TEST_F(AudioManagerTest, SoundOffSilencesEveryPlayButTheMusicStillStops) {
  AudioManager& manager = SpawnManager();
  manager.PlayBackgroundMusic();
  AudioSource& music = *manager.BackgroundMusic;
  ASSERT_TRUE(music.IsPlaying());

  manager.SoundIsOn = false;
  // Drops the play made while sound was on, so an empty list further down speaks only for the
  // silenced calls.
  world.audio->Clear();
  {
    LogCapture log;
    for (const Sound& sound : kSounds) (manager.*sound.play)();
    EXPECT_TRUE(log.Entries().empty());
  }
  EXPECT_TRUE(world.audio->Plays().empty());
  EXPECT_TRUE(music.IsPlaying()) << "switching sound off does not itself stop the music";

  manager.StopBackgroundMusic();
  EXPECT_FALSE(music.IsPlaying());
  // Exactly one stop on the voice shows that the silenced calls in the loop did not stop the music
  // on their way.
  EXPECT_EQ(world.audio->FindVoice(music.Voice())->stops, 1);
}

TEST_F(AudioManagerTest, InstanceIsCachedAndFoundAgainOnceItIsGone) {
  EXPECT_EQ(AudioManager::Instance(), nullptr) << "a scene without one";
  AudioManager& first = SpawnManager("first");
  SpawnManager("second");
  // With two managers in the scene the earlier one is returned, and asking twice checks that the
  // answer stays the same.
  EXPECT_EQ(AudioManager::Instance(), &first);
  EXPECT_EQ(AudioManager::Instance(), &first);

  // No step is run between the destroy and the next lookup, so the old manager may still be in the
  // scene while it is going away. The lookup has to pass over it and reach "second".
  world.scene().Destroy(first.sceneObject());
  AudioManager* next = AudioManager::Instance();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->sceneObject().Name, "second") << "a dying instance is not handed out";

  // The request is carried out by the following step. This test scene has nothing that rebuilds
  // it, so no manager is left until "third" is spawned.
  world.scene().RequestReload();
  world.Step();
  EXPECT_EQ(AudioManager::Instance(), nullptr);
  AudioManager& third = SpawnManager("third");
  EXPECT_EQ(AudioManager::Instance(), &third);
}

TEST_F(AudioManagerTest, AMissingOrDestroyedSourceIsCheckedAtLoadAndSkippedQuietly) {
  AudioManager& manager = SpawnManager();
  // One reference is emptied and the other is left pointing at an object that gets destroyed,
  // because the scene check words these two problems differently.
  manager.ScoreSound.Reset();
  world.scene().Destroy(manager.BackgroundMusic->sceneObject());
  world.Step();

  engine::SceneCheck check;
  check.RunOn(manager.sceneObject());
  std::vector<std::string> found;
  for (const auto& r : check.Reports()) found.push_back(r.Field + " " + r.Problem);
  EXPECT_EQ(found, (std::vector<std::string>{"AudioManager.BackgroundMusic points at a destroyed object",
                                             "AudioManager.ScoreSound is not set"}));

  LogCapture log;
  manager.PlayScoreSound();
  manager.PlayBackgroundMusic();
  manager.StopBackgroundMusic();
  manager.PlayDeathSound();
  EXPECT_TRUE(log.Entries().empty()) << "nothing is shown while playing";
  // Of the three play calls only the death sound has a live source, so it is the single recorded
  // play.
  EXPECT_EQ(PlayedClips(), std::vector<std::string>{"death"}) << "the others still work";
}

}  // namespace
