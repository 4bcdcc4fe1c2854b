// An object's own noises: the rotating source pool, the random pitch and variant, how names are
// matched, and what an incomplete table or pool does.
#include "core/LocalAudio.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "support/TestWorld.h"

namespace {

using engine::AudioClip;
using engine::AudioSource;
using engine::LogCapture;
using engine::LogLevel;
using engine::SceneObject;
using game::AudioClipInfo;
using game::LocalAudio;
using testing_support::TestWorld;

// 100 samples at 1000 per second make a clip of a tenth of a second. Only the name matters to
// these tests, as it shows which variant was played.
std::shared_ptr<const AudioClip> LocalClip(const std::string& name) {
  return AudioClip::Create(name, std::vector<float>(100), 1, 1000);
}

// Gives each variant its own named clip under one entry. An empty list yields an entry that has a
// name but nothing to play.
AudioClipInfo Entry(const std::string& name, std::vector<std::string> variants) {
  AudioClipInfo info{name, {}};
  for (const auto& v : variants) info.Clips.push_back(LocalClip(v));
  return info;
}

class LocalAudioTest : public ::testing::Test {
 protected:
  // The default pitch range has equal ends, so a test that does not care about pitch gets exactly
  // 1. The clips are moved into the component inside the callback, so the parameter is spent
  // afterwards.
  LocalAudio& Spawn(int sources, std::vector<AudioClipInfo> clips, std::pair<float, float> pitch = {1.0f, 1.0f}) {
    SceneObject& o = world.Spawn("biker", [&](SceneObject& s) {
      s.AddComponent<LocalAudio>([&](LocalAudio& a) {
        a.SourcesNum = sources;
        a.Clips = std::move(clips);
        a.PitchRange = pitch;
      });
    });
    return *o.GetComponent<LocalAudio>();
  }

  // The pool, in creation order, as the object's children.
  static std::vector<AudioSource*> Pool(const LocalAudio& audio) {
    // Index i in this list is the source that takes turn i, which is what the cycling tests depend
    // on.
    std::vector<AudioSource*> pool;
    audio.sceneObject().GetComponentsInChildren(pool);
    return pool;
  }

  // Which pooled source each recorded play used.
  std::vector<int> SourcesUsed(const LocalAudio& audio) const {
    // Plays are matched to sources by voice. A play made by a source outside this pool gives -1,
    // so a test that spawns a second LocalAudio should clear the recorded plays first.
    const auto pool = Pool(audio);
    std::vector<int> used;
    for (const auto& play : world.audio->Plays()) {
      int index = -1;
      for (size_t i = 0; i < pool.size(); ++i) {
        if (pool[i]->Voice() == play.voice) index = static_cast<int>(i);
      }
      used.push_back(index);
    }
    return used;
  }

  TestWorld world;
};

TEST_F(LocalAudioTest, CreationMakesAQuietPoolOfChildSources) {
  SceneObject& o = world.Spawn("gun", [](SceneObject& s) {
    // Set before the component is added, so the pool's child objects can be checked to sit where
    // their owner is and not at the origin.
    s.transform().SetPosition({1.0f, 2.0f, 3.0f});
    s.AddComponent<LocalAudio>([](LocalAudio& a) {
      a.SourcesNum = 3;
      a._volume = 0.3f;
      a.SpatialBlend = 0.6f;
    });
  });
  const auto pool = Pool(*o.GetComponent<LocalAudio>());
  ASSERT_EQ(pool.size(), 3u);
  // A set drops duplicates, so three entries at the end mean that no two sources share an object.
  std::set<engine::SceneObject*> owners;
  for (AudioSource* source : pool) {
    EXPECT_EQ(source->transform().Parent(), &o.transform());
    EXPECT_EQ(source->transform().Position(), engine::Vector3(1.0f, 2.0f, 3.0f));
    EXPECT_FALSE(source->PlayOnEnable);
    EXPECT_FLOAT_EQ(source->Volume(), 0.3f);
    EXPECT_FLOAT_EQ(source->SpatialBlend(), 0.6f);
    owners.insert(&source->sceneObject());
  }
  EXPECT_EQ(owners.size(), 3u) << "one object per source";
  EXPECT_TRUE(world.audio->Plays().empty());

  // Spawn sets neither volume nor blend, so the values below are the component's own defaults.
  LocalAudio& defaults = Spawn(1, {});
  ASSERT_EQ(Pool(defaults).size(), 1u);
  EXPECT_FLOAT_EQ(Pool(defaults)[0]->Volume(), 0.5f);
  EXPECT_FLOAT_EQ(Pool(defaults)[0]->SpatialBlend(), 0.15f);
}

TEST_F(LocalAudioTest, PlaysCycleThroughThePoolAsOneShots) {
  // Each case lists the source expected for each play. With three sources the fourth play wraps
  // round to source 0; with one source every play uses it again.
  struct Case {
    int sources;
    std::vector<int> expected;
  } cases[] = {{1, {0, 0, 0, 0}}, {3, {0, 1, 2, 0}}, {2, {0, 1, 0, 1, 0}}};
  for (const Case& c : cases) {
    // Plays from the previous case belong to another pool and would show up as -1 in the list.
    world.audio->Clear();
    LocalAudio& audio = Spawn(c.sources, {Entry("shot", {"shot1"})});
    for (size_t i = 0; i < c.expected.size(); ++i) audio.PlayClip("shot");
    EXPECT_EQ(SourcesUsed(audio), c.expected) << c.sources << " sources";
    for (const auto& play : world.audio->Plays()) {
      EXPECT_TRUE(play.oneShot);
      EXPECT_EQ(play.clip, "shot1");
    }
  }
}

TEST_F(LocalAudioTest, PitchIsDrawnFromTheRangeAndStaysWithItsSource) {
  LocalAudio& fixed = Spawn(2, {Entry("shot", {"a"})});
  for (int i = 0; i < 6; ++i) fixed.PlayClip("shot");
  for (const auto& play : world.audio->Plays()) EXPECT_FLOAT_EQ(play.pitch, 1.0f);

  world.audio->Clear();
  LocalAudio& varied = Spawn(3, {Entry("shot", {"a"})}, {0.8f, 1.2f});
  std::set<float> pitches;
  for (int i = 0; i < 30; ++i) varied.PlayClip("shot");
  for (const auto& play : world.audio->Plays()) {
    EXPECT_GE(play.pitch, 0.8f);
    EXPECT_LE(play.pitch, 1.2f);
    pitches.insert(play.pitch);
  }
  // Thirty draws from a continuous range should nearly all differ. The lower bound of 20 leaves
  // room for a few equal values, which the set would merge.
  EXPECT_GT(pitches.size(), 20u) << "the pitch varies from play to play";
  // Each source keeps the pitch of the last play it made.
  const auto pool = Pool(varied);
  const auto& plays = world.audio->Plays();
  for (size_t i = 0; i < pool.size(); ++i) {
    // Each source made ten of the 30 plays, and the last three, numbers 27 to 29, fell to sources
    // 0 to 2 in that order. This holds because 30 is a multiple of 3; another number of plays
    // would shift the match.
    EXPECT_FLOAT_EQ(world.audio->FindVoice(pool[i]->Voice())->pitch, plays[plays.size() - 3 + i].pitch);
  }
}

TEST_F(LocalAudioTest, VariantsArePickedAtRandomAndTheFirstEntryOfANameWins) {
  // The second entry repeats the name, and its clip must never be heard because the lookup stops
  // at the first match.
  LocalAudio& audio = Spawn(2, {Entry("boom", {"boom1", "boom2", "boom3"}), Entry("boom", {"other"})});
  std::set<std::string> heard;
  // If the three variants are equally likely, the chance of missing one in 60 plays is below one
  // in a billion, so the random choice does not make the test flaky.
  for (int i = 0; i < 60; ++i) audio.PlayClip("boom");
  for (const auto& play : world.audio->Plays()) heard.emplace(play.clip);
  EXPECT_EQ(heard, (std::set<std::string>{"boom1", "boom2", "boom3"}));
}

TEST_F(LocalAudioTest, NamesMatchExactlyAndAMissIsLoggedWithTheName) {
  LocalAudio& audio = Spawn(3, {Entry("shot", {"a"}), Entry("enemyHit", {"b"})});
  // Covers an empty name, different letter case, a trailing space and a name that is not in the
  // table. The log capture is made anew for each, so every miss must give exactly one error.
  for (const std::string name : {"", "Shot", "SHOT", "shot ", "enemyhit", "ammo"}) {
    LogCapture log;
    audio.PlayClip(name);
    EXPECT_EQ(log.Messages(LogLevel::Error), std::vector<std::string>{"No audio clip found with name " + name})
        << "'" << name << "'";
  }
  EXPECT_TRUE(world.audio->Plays().empty());
  audio.PlayClip("enemyHit");
  // Six misses came before this play, yet it still gets source 0.
  EXPECT_EQ(SourcesUsed(audio), std::vector<int>{0}) << "a miss does not use up a source";
}

// What the scene check says about one LocalAudio, as "field problem" lines.
std::vector<std::string> CheckOf(const LocalAudio& audio) {
  engine::SceneCheck check;
  check.RunOn(audio.sceneObject());
  std::vector<std::string> found;
  for (const auto& r : check.Reports()) found.push_back(r.Field + " " + r.Problem);
  return found;
}

TEST_F(LocalAudioTest, AnEntryWithoutClipsIsCheckedAtLoadAndPlaysNothing) {
  LocalAudio& audio = Spawn(2, {Entry("health", {}), Entry("ammo", {"ammo1"})});
  EXPECT_EQ(CheckOf(audio), std::vector<std::string>{"LocalAudio.Clips[\"health\"] has no clips"});
  LogCapture log;
  // Three plays without a clip must not move the turn on. If they did, with two sources the ammo
  // sound would land on source 1 instead of 0.
  for (int i = 0; i < 3; ++i) audio.PlayClip("health");
  audio.PlayClip("ammo");
  EXPECT_TRUE(log.Entries().empty()) << "nothing is shown while playing";
  EXPECT_EQ(SourcesUsed(audio), std::vector<int>{0});
}

TEST_F(LocalAudioTest, AnEmptyPoolIsCheckedAtLoadAndPlaysNothing) {
  // A negative number of sources is treated like zero: no child source is made, and the check
  // gives the same message.
  for (int sources : {0, -2}) {
    LogCapture log;
    LocalAudio& audio = Spawn(sources, {Entry("shot", {"a"})});
    EXPECT_EQ(CheckOf(audio), std::vector<std::string>{"LocalAudio.SourcesNum is below 1"}) << sources;
    EXPECT_TRUE(Pool(audio).empty());
    for (int i = 0; i < 3; ++i) audio.PlayClip("shot");
    EXPECT_TRUE(log.Entries().empty()) << sources;
    // The missing name is reported even though there is no source to play on, so an empty pool
    // does not hide a wrong name.
    audio.PlayClip("missing");
    EXPECT_EQ(log.Messages(LogLevel::Error), std::vector<std::string>{"No audio clip found with name missing"})
        << "an unknown name is still reported";
  }
  EXPECT_TRUE(world.audio->Plays().empty());
}

TEST_F(LocalAudioTest, ADestroyedPooledSourceIsSkippedWithoutACrash) {
  LocalAudio& audio = Spawn(2, {Entry("shot", {"a"})});
  // The destroyed source keeps its place in the rotation. Four plays take turns 0, 1, 0, 1, and
  // the two that fall on source 0 make no sound.
  world.scene().Destroy(Pool(audio)[0]->sceneObject());
  world.Step();
  LogCapture log;
  for (int i = 0; i < 4; ++i) audio.PlayClip("shot");
  // Two turns hit the destroyed source but only one error is logged, so a broken pool does not
  // fill the log.
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
  EXPECT_EQ(world.audio->Plays().size(), 2u) << "the surviving source still plays its turns";
}

TEST_F(LocalAudioTest, AnOversizedPoolIsCutWithAWarning) {
  LogCapture log;
  // The table is empty because only the pool size is tested. The request is cut to the limit
  // instead of being refused, so the object still gets a working pool.
  LocalAudio& audio = Spawn(1000, {});
  EXPECT_EQ(Pool(audio).size(), static_cast<size_t>(LocalAudio::kMaxSources));
  EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
}

}  // namespace
