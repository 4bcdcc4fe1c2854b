// The stage's mix as a player hears it: the real stage played through the sound levels into an
// OpenAL loopback device, the music alone against the gun's shot, a hit and a biker's blast alone,
// each heard from where the camera is.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "content/SoundLevels.h"
#include "content/StageMusic.h"
#include "content/StageScene.h"
#include "core/LocalAudio.h"
#include "enemies/EnemiesController.h"
#include "enemies/Enemy.h"
#include "enemies/Turret.h"
#include "gunship/GunshipController.h"
#include "platform/audio/Audio.h"
#include "platform/input/Input.h"
#include "platform/openal/OpenAlBackend.h"
#include "platform/ui/Button.h"
#include "track/Obstacle.h"
#include "support/TestWorld.h"

namespace {

// Tests never sound out loud: OpenAL's only driver is the null one (read on its first call).
const bool kMixNullDriver = [] { return setenv("ALSOFT_DRIVERS", "null", 1) == 0; }();

constexpr int kMixRate = 48000;
constexpr int kFrameSamples = kMixRate / 60;  // one game frame of sound
constexpr int kWindow = kMixRate / 20;        // 50 ms, about how long the ear takes to judge a level

float Decibels(float ratio) { return 20.0f * std::log10(std::max(ratio, 1e-9f)); }

// The mono sum's root-mean-square level over [from, to) frames of interleaved stereo.
float Rms(const std::vector<float>& stereo, size_t from, size_t to) {
  to = std::min(to, stereo.size() / 2);
  if (to <= from) return 0.0f;
  double sum = 0.0;
  for (size_t i = from; i < to; ++i) {
    const double m = 0.5 * (stereo[2 * i] + stereo[2 * i + 1]);
    sum += m * m;
  }
  return static_cast<float>(std::sqrt(sum / static_cast<double>(to - from)));
}

// The loudest 50 ms of a stretch.
float LoudestWindow(const std::vector<float>& stereo, size_t from, size_t to) {
  float most = 0.0f;
  for (size_t at = from; at + kWindow <= std::min(to, stereo.size() / 2); at += kWindow / 4)
    most = std::max(most, Rms(stereo, at, at + kWindow));
  return most;
}

// The stage, heard: every frame it steps, one frame of the mix is rendered and kept.
struct HeardStage {
  std::shared_ptr<engine::OpenAlBackend> device = engine::OpenAlBackend::OpenLoopback(kMixRate);
  testing_support::TestWorld world;
  content::Stage stage;
  std::vector<float> heard;  // interleaved stereo

  explicit HeardStage(float music, float effects) {
    if (!device) return;
    engine::Audio::Use(std::make_shared<content::SoundLevels>(device));
    world.world.LoadScene("Stage", [&](engine::Scene& s) { stage = content::BuildStage(s); });
    // Heard alone: no roadside turret or crusher kills a biker (and blasts) while a sound is measured.
    if (engine::SceneObject* roadside = world.scene().Find("Roadside")) roadside->SetActive(false);
    content::SoundLevels::Set(music, effects);  // over the stored levels the stage has applied
    // The car's turret is held: the bikers it would shoot down would blast at moments of their
    // own, into the stretches where one sound is to be heard alone.
    std::vector<game::Turret*> turrets;
    world.scene().FindAll(turrets);
    for (game::Turret* t : turrets) t->SetEnabled(false);
    Step(5);
    EXPECT_TRUE(stage.StartButton->Click());
    Step(3);
  }
  ~HeardStage() {
    content::SoundLevels::Set(1.0f, 1.0f);
    engine::Audio::Use(world.audio);
  }
  size_t Now() const { return heard.size() / 2; }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      world.Step();
      const size_t at = heard.size();
      heard.resize(at + 2 * kFrameSamples);
      device->Render(heard.data() + at, kFrameSamples);
    }
  }
  // Renders `seconds` of sound after `play`, and returns the stretch's loudest 50 ms.
  float Loudest(float seconds) {
    const size_t from = Now();
    Step(static_cast<int>(seconds * 60.0f));
    return LoudestWindow(heard, from, Now());
  }
  game::Enemy* ABiker() {
    for (const auto& e : stage.Enemies->Enemies) {
      if (e && e->sceneObject().ActiveSelf() && !e->Exploded() && e->BikeModelParent->ActiveSelf()) return e.Get();
    }
    return nullptr;
  }
};

// The shot, a hit and a biker's blast, each alone, against the run's music alone, both heard
// from the camera: every one stands well over the music, so a player hears the gun.
TEST(StageMixTest, ShotsHitsAndBlastsSoundClearlyOverTheMusic) {
  ASSERT_TRUE(kMixNullDriver);
  float musicLevel = 0.0f, musicLoudest = 0.0f;
  {
    HeardStage music(1.0f, 0.0f);
    ASSERT_NE(music.device, nullptr);
    music.Step(30);
    const size_t from = music.Now();
    music.Step(180);
    musicLevel = Rms(music.heard, from, music.Now());
    musicLoudest = LoudestWindow(music.heard, from, music.Now());
  }
  ASSERT_GT(musicLevel, 0.01f) << "the run's music plays";

  HeardStage effects(0.0f, 1.0f);
  effects.Step(30);
  auto* gun = effects.stage.Gun->GetComponent<game::LocalAudio>();
  ASSERT_NE(gun, nullptr);
  // Each over its own length only, so a blast or a turret that happens to sound then is not
  // taken for it.
  gun->PlayClip("shot");
  const float shot = effects.Loudest(0.1f);
  effects.Step(12);
  gun->PlayClip("enemyHit");
  const float hit = effects.Loudest(0.1f);
  game::Enemy* biker = effects.ABiker();
  ASSERT_NE(biker, nullptr);
  biker->TakeDamage(1.0e6f);
  const float blast = effects.Loudest(1.2f);

  struct Case {
    const char* name;
    float level;
    float overMusicDb;  // at least, against the music's level
  };
  for (const Case& c : {Case{"shot", shot, 8.0f}, Case{"hit", hit, 6.0f}, Case{"blast", blast, 12.0f}}) {
    SCOPED_TRACE(c.name);
    const float over = Decibels(c.level / musicLevel);
    std::printf(
        "mix: %-5s loudest 50 ms %.4f, %+.1f dB over the music's level (%.4f), %+.1f dB over its loudest 50 ms\n",
        c.name, c.level, over, musicLevel, Decibels(c.level / musicLoudest));
    EXPECT_GE(over, c.overMusicDb);
    EXPECT_GT(c.level, musicLoudest) << "over even the music's loudest beat";
  }
  EXPECT_GT(blast, 1.4f * std::max(shot, hit)) << "a blast is the loudest thing on the stage";
}

// Holding the trigger in play: the effects of five seconds of fire (shots, hits, blasts) against
// the music of the same five seconds, the same run heard twice.
TEST(StageMixTest, FiveSecondsOfFireStandOverTheMusicOfTheSameSeconds) {
  ASSERT_TRUE(kMixNullDriver);
  auto play = [](float music, float effects) {
    HeardStage run(music, effects);
    EXPECT_NE(run.device, nullptr);
    if (!run.device) return std::vector<float>{};
    engine::Input::PressFinger(0, {270, 400});
    run.Step(300);
    engine::Input::ReleaseFinger(0);
    return run.heard;
  };
  const std::vector<float> music = play(1.0f, 0.0f);
  const std::vector<float> effects = play(0.0f, 1.0f);
  ASSERT_EQ(music.size(), effects.size());
  const size_t from = 8 * kFrameSamples, to = music.size() / 2;
  const float musicLevel = Rms(music, from, to), effectsLevel = Rms(effects, from, to);
  ASSERT_GT(musicLevel, 0.01f);
  const float over = Decibels(effectsLevel / musicLevel);
  std::printf("mix: 5 s of fire %.4f against the music's %.4f: %+.1f dB\n", effectsLevel, musicLevel, over);
  EXPECT_GE(over, 6.0f);
}

// A blast ducks the music for a moment: the blast against the music of the same second (the same
// run heard twice: the music with the effects at -60 dB, so the duck still happens, and the effects
// alone) and the music back where it was a little later.
TEST(StageMixTest, ABlastDucksTheMusicUnderItForAMoment) {
  ASSERT_TRUE(kMixNullDriver);
  struct Heard {
    std::vector<float> sound;
    size_t blastAt = 0;
    float duckAfter = 0.0f;
  };
  auto play = [](float music, float effects) {
    Heard h;
    HeardStage run(music, effects);
    EXPECT_NE(run.device, nullptr);
    if (!run.device) return h;
    run.Step(60);
    game::Enemy* biker = run.ABiker();
    EXPECT_NE(biker, nullptr);
    if (!biker) return h;
    h.blastAt = run.Now();
    biker->TakeDamage(1.0e6f);
    run.Step(150);
    h.sound = run.heard;
    auto* tune = run.world.scene().FindFirst<content::StageMusic>();
    h.duckAfter = tune ? tune->Duck() : 0.0f;
    return h;
  };
  const Heard music = play(1.0f, 1.0e-3f);
  const Heard effects = play(0.0f, 1.0f);
  ASSERT_EQ(music.sound.size(), effects.sound.size());
  ASSERT_EQ(music.blastAt, effects.blastAt);
  const size_t at = music.blastAt, second = static_cast<size_t>(kMixRate);
  const float before = Rms(music.sound, at - second, at);
  const size_t loudPart = second * 2 / 5;  // the blast's loud part, about one beat of the music
  const float under = LoudestWindow(music.sound, at, at + loudPart);
  const float dipped = Rms(music.sound, at, at + loudPart);
  const float blast = LoudestWindow(effects.sound, at, at + loudPart);
  const float after = Rms(music.sound, at + 3 * second / 2, at + 5 * second / 2);
  std::printf(
      "mix: blast %.4f over the music's loudest 50 ms under it %.4f: %+.1f dB; music %.4f before, %.4f under "
      "the blast (%+.1f dB), %.4f after\n",
      blast, under, Decibels(blast / under), before, dipped, Decibels(dipped / before), after);
  EXPECT_GE(Decibels(blast / under), 6.0f) << "the blast stands over even the music's loudest beat";
  EXPECT_LT(Decibels(dipped / before), -3.0f) << "the music dips under it";
  EXPECT_NEAR(Decibels(after / before), 0.0f, 1.5f) << "and comes back";
  EXPECT_EQ(music.duckAfter, 1.0f);
}

// The duck follows every biker's blast, a ram into the car as well as a kill, and a row's.
TEST(StageMixTest, EveryBlastDucksTheMusicShotDownRammedHomeOrARow) {
  testing_support::TestWorld world;
  content::Stage stage;
  world.world.LoadScene("Stage", [&](engine::Scene& s) { stage = content::BuildStage(s); });
  world.Step(5);
  ASSERT_TRUE(stage.StartButton->Click());
  world.Step(3);
  auto* music = world.scene().FindFirst<content::StageMusic>();
  ASSERT_NE(music, nullptr);
  auto aBiker = [&]() -> game::Enemy* {
    for (const auto& e : stage.Enemies->Enemies) {
      if (e && e->sceneObject().ActiveSelf() && !e->Exploded() && e->BikeModelParent->ActiveSelf()) return e.Get();
    }
    return nullptr;
  };
  struct Case {
    const char* name;
    std::function<void(game::Enemy&)> blast;
  };
  const Case cases[] = {
      {"shot down", [](game::Enemy& e) { e.TakeDamage(1.0e6f); }},
      {"rammed home", [](game::Enemy& e) { e.Explode(false, true); }},
      {"a row", [](game::Enemy&) { game::Obstacle::OnExploded.Raise(nullptr, {}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Bikers ram the car on their own now and then: wait for the music to be back first.
    ASSERT_TRUE(world.StepUntil([&] { return music->Duck() == 1.0f && aBiker(); }, 300));
    world.Step();  // a biker back from the pool rides a frame before it is blown up
    ASSERT_NE(aBiker(), nullptr);
    ASSERT_EQ(music->Duck(), 1.0f);
    c.blast(*aBiker());
    world.Step(2);
    EXPECT_LT(music->Duck(), 0.6f);
  }
}

}  // namespace
