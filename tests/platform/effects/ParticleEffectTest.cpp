// Particle effects driven through the frame loop: bursts, lifetimes, playback state, spaces,
// determinism and pause.
#include "platform/effects/ParticleEffect.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/base/Time.h"
#include "platform/base/Log.h"
#include "platform/services/Random.h"
#include "support/TestWorld.h"

namespace {

using engine::Color;
using engine::ParticleEffect;
using engine::Vector3;
using testing_support::TestWorld;

// Spawns an object with one effect that is quiet by default: no automatic play and no steady rate,
// so a test sees only the emission it asks for. The caller's setup runs after these defaults and
// can override them, and both are in place before the effect is enabled. The world owns the
// result, so the reference must not outlive it.
ParticleEffect& SpawnEffect(TestWorld& world, const std::function<void(ParticleEffect&)>& setup) {
  ParticleEffect* made = nullptr;
  world.Spawn("effect", [&](engine::SceneObject& o) {
    made = &o.AddComponent<ParticleEffect>([&](ParticleEffect& e) {
      e.PlayOnEnable = false;
      e.RateOverTime = 0.0f;
      setup(e);
    });
  });
  return *made;
}

TEST(ParticleEffectTest, BurstsEmitTheirCountAtTheirTimeUpToTheBuffer) {
  TestWorld world;
  ParticleEffect& e = SpawnEffect(world, [](ParticleEffect& p) {
    p.Duration = 1.0f;
    p.Looping = false;
    p.StartLifetime = 10.0f;
    p.Bursts = {{0.0f, 7}, {0.5f, 3}};
  });
  world.Step(3);
  EXPECT_EQ(e.ParticleCount(), 0) << "nothing before Play";
  e.Play();
  world.Step();
  EXPECT_EQ(e.ParticleCount(), 7);
  world.Step(27);  // 0.467 s into the cycle
  EXPECT_EQ(e.ParticleCount(), 7);
  // 33 frames of 1/60 s make 0.55 s, past the second burst at 0.5 s, which adds 3 to the 7.
  world.Step(5);
  EXPECT_EQ(e.ParticleCount(), 10);
  // 93 frames make 1.55 s, well past the 1 s cycle, while the 10 s lifetime keeps all ten
  // particles alive.
  world.Step(60);
  EXPECT_EQ(e.ParticleCount(), 10) << "a cycle that does not loop bursts once";
  EXPECT_FALSE(e.IsEmitting());
  EXPECT_TRUE(e.IsPlaying()) << "its particles still live";

  // A burst of 50 into a buffer of 4 fills the buffer and the rest are dropped, not queued.
  ParticleEffect& small = SpawnEffect(world, [](ParticleEffect& p) {
    p.MaxParticles = 4;
    p.StartLifetime = 10.0f;
    p.Bursts = {{0.0f, 50}};
  });
  small.Play();
  world.Step();
  EXPECT_EQ(small.ParticleCount(), 4);
}

TEST(ParticleEffectTest, LoopingCyclesRepeatTheirBursts) {
  TestWorld world;
  ParticleEffect& e = SpawnEffect(world, [](ParticleEffect& p) {
    p.Duration = 0.5f;
    p.StartLifetime = 10.0f;
    // The long lifetime means no particle dies during the test, so the count is 4 times the number
    // of cycles begun: 4, 8, then 12.
    p.Bursts = {{0.0f, 4}};
  });
  e.Play();
  world.Step();
  EXPECT_EQ(e.ParticleCount(), 4);
  world.Step(35);  // past 0.5 s
  EXPECT_EQ(e.ParticleCount(), 8);
  world.Step(30);  // past 1.0 s
  EXPECT_EQ(e.ParticleCount(), 12);
  EXPECT_TRUE(e.IsEmitting());
}

TEST(ParticleEffectTest, StopLetsParticlesLiveOutTheirLifetimeAndPlayingEndsWithTheLast) {
  TestWorld world;
  ParticleEffect& e = SpawnEffect(world, [](ParticleEffect& p) {
    p.RateOverTime = 60.0f;
    p.StartLifetime = 0.5f;
  });
  EXPECT_FALSE(e.IsPlaying());
  e.Play();
  EXPECT_TRUE(e.IsPlaying());
  world.Step(60);
  const int steady = e.ParticleCount();
  // 60 per second living 0.5 s settle at 30, when as many die each frame as are born.
  EXPECT_NEAR(steady, 30, 2) << "rate x lifetime";
  for (const auto& p : e.Particles()) EXPECT_LT(p.age, p.lifetime);

  e.Stop();
  EXPECT_FALSE(e.IsEmitting());
  EXPECT_TRUE(e.IsPlaying());
  // 15 frames are 0.25 s, half a lifetime, so the older ones are gone and the younger still fly.
  world.Step(15);
  EXPECT_GT(e.ParticleCount(), 0);
  EXPECT_LT(e.ParticleCount(), steady) << "no new ones after Stop";
  EXPECT_TRUE(e.IsPlaying());
  // 32 frames since Stop are 0.53 s, longer than the 0.5 s that the last particle born could live.
  world.Step(17);
  EXPECT_EQ(e.ParticleCount(), 0);
  EXPECT_FALSE(e.IsPlaying());

  e.Play();
  world.Step(10);
  ASSERT_GT(e.ParticleCount(), 0);
  e.Stop(true);
  EXPECT_EQ(e.ParticleCount(), 0);
  EXPECT_FALSE(e.IsPlaying()) << "a clearing stop ends playing at once";
}

TEST(ParticleEffectTest, AOneShotEffectEndsByItselfAndDeactivationClearsIt) {
  TestWorld world;
  ParticleEffect& e = SpawnEffect(world, [](ParticleEffect& p) {
    p.PlayOnEnable = true;
    p.Duration = 0.25f;
    p.Looping = false;
    p.RateOverTime = 40.0f;
    p.StartLifetime = 0.25f;
  });
  EXPECT_TRUE(e.IsPlaying()) << "plays when enabled";
  // The three waits stand at 10, 18 and 34 frames, or 0.17 s, 0.3 s and 0.57 s. Emission ends at
  // 0.25 s and the last particles die by about 0.5 s, so they fall during emission, between the
  // two ends, and after both.
  world.Step(10);
  EXPECT_TRUE(e.IsEmitting());
  world.Step(8);
  EXPECT_FALSE(e.IsEmitting());
  EXPECT_TRUE(e.IsPlaying());
  world.Step(16);
  EXPECT_FALSE(e.IsPlaying());

  e.Play();
  world.Step(5);
  ASSERT_GT(e.ParticleCount(), 0);
  // Unlike Stop(), deactivation drops the live particles at once. Activation then starts the
  // effect afresh because PlayOnEnable is set.
  e.sceneObject().SetActive(false);
  EXPECT_EQ(e.ParticleCount(), 0);
  EXPECT_FALSE(e.IsPlaying());
  e.sceneObject().SetActive(true);
  EXPECT_TRUE(e.IsEmitting()) << "plays again when enabled again";
}

TEST(ParticleEffectTest, EmissionSwitchedOffEmitsNothingWhileTheCycleRuns) {
  TestWorld world;
  ParticleEffect& e = SpawnEffect(world, [](ParticleEffect& p) {
    p.RateOverTime = 60.0f;
    p.Bursts = {{0.0f, 5}};
  });
  e.SetEmission(false);
  e.Play();
  world.Step(30);
  EXPECT_EQ(e.ParticleCount(), 0);
  EXPECT_TRUE(e.IsPlaying());
  e.SetEmission(true);
  // Half a second at 60 per second gives 30. Neither the burst of 5 at time 0 nor the particles
  // withheld while emission was off are made up for.
  world.Step(30);
  EXPECT_NEAR(e.ParticleCount(), 30, 2);
}

// Records every particle's full state after `frames` frames of a fresh world.
std::vector<ParticleEffect::Particle> RunRandomEffect(uint32_t seed, int frames) {
  TestWorld world;
  ParticleEffect& e = SpawnEffect(world, [&](ParticleEffect& p) {
    p.RandomSeed = seed;
    p.RateOverTime = 50.0f;
    p.StartLifetime = {0.5f, 2.0f};
    p.StartSpeed = {1.0f, 4.0f};
    p.StartSize = {0.1f, 0.3f};
    p.StartColor = {Color::Red, Color::Blue};
    p.EmitShape = ParticleEffect::Shape::Sphere;
    p.Radius = 0.5f;
  });
  e.Play();
  world.Step(frames);
  // Copied out because the world, and the effect with it, is destroyed on return.
  return {e.Particles().begin(), e.Particles().end()};
}

// Compares the particles index by index, so order counts too. Ages, lifetimes and sizes must be
// equal without tolerance, as a replay has to repeat the run and not merely resemble it.
bool SameParticles(const std::vector<ParticleEffect::Particle>& a, const std::vector<ParticleEffect::Particle>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (!(a[i].position == b[i].position) || !(a[i].velocity == b[i].velocity) || a[i].age != b[i].age ||
        a[i].lifetime != b[i].lifetime || a[i].size != b[i].size || !(a[i].color == b[i].color)) {
      return false;
    }
  }
  return true;
}

TEST(ParticleEffectTest, TheSameSeedReplaysExactlyAndADifferentOneDoesNot) {
  const auto first = RunRandomEffect(0, 90);  // seed drawn from the game's seeded source
  const auto again = RunRandomEffect(0, 90);
  // Two empty runs would also compare equal, so enough particles must exist first. 90 frames at 50
  // per second emit about 75, some of which have died by then.
  ASSERT_GT(first.size(), 20u);
  EXPECT_TRUE(SameParticles(first, again));
  EXPECT_TRUE(SameParticles(RunRandomEffect(77, 90), RunRandomEffect(77, 90)));
  EXPECT_FALSE(SameParticles(RunRandomEffect(77, 90), RunRandomEffect(78, 90)));

  // The starting values lie outside the 0.5 to 2 range on the wrong side, so the first particle
  // replaces both.
  float minLife = 10.0f, maxLife = 0.0f;
  for (const auto& p : first) {
    minLife = std::min(minLife, p.lifetime);
    maxLife = std::max(maxLife, p.lifetime);
    EXPECT_GE(p.lifetime, 0.5f);
    EXPECT_LE(p.lifetime, 2.0f);
  }
  EXPECT_LT(minLife, maxLife) << "a range gives varied values";
}

TEST(ParticleEffectTest, SimulatingLeavesTheGamesRandomNumbersAlone) {
  TestWorld world;
  ParticleEffect& e = SpawnEffect(world, [](ParticleEffect& p) {
    p.RandomSeed = 5;
    p.RateOverTime = 100.0f;
    p.StartSpeed = {1.0f, 3.0f};
  });
  e.Play();
  // Taken after Play, so that only the stepping is measured. The speed range makes the simulation
  // need random values, and these must not come from the game's shared generator.
  const auto before = engine::Random::GetState();
  world.Step(30);
  ASSERT_GT(e.ParticleCount(), 0);
  EXPECT_EQ(engine::Random::GetState(), before);
}

TEST(ParticleEffectTest, NothingMovesAgesOrEmitsAtTimeScaleZero) {
  TestWorld world;
  ParticleEffect& e = SpawnEffect(world, [](ParticleEffect& p) {
    p.RateOverTime = 30.0f;
    p.StartSpeed = 3.0f;
    p.Bursts = {{0.0f, 3}};
  });
  e.Play();
  world.Step(20);
  // A copy, so that the frames stepped below cannot alter what they are compared with.
  const std::vector<ParticleEffect::Particle> before(e.Particles().begin(), e.Particles().end());
  const float playback = e.PlaybackTime();
  engine::Time::SetTimeScale(0.0f);
  world.Step(60);
  EXPECT_TRUE(SameParticles(before, {e.Particles().begin(), e.Particles().end()}));
  EXPECT_EQ(e.PlaybackTime(), playback);

  // Played while time already stands still: even a burst due at time 0 needs a frame in which time
  // advances. The scale is then set back to 1, and a single frame releases it.
  ParticleEffect& paused = SpawnEffect(world, [](ParticleEffect& p) { p.Bursts = {{0.0f, 3}}; });
  paused.Play();
  world.Step(10);
  EXPECT_EQ(paused.ParticleCount(), 0) << "a burst waits for time to pass";
  engine::Time::SetTimeScale(1.0f);
  world.Step();
  EXPECT_EQ(paused.ParticleCount(), 3);
}

TEST(ParticleEffectTest, LocalParticlesFollowTheEmitterAndWorldParticlesStayBehind) {
  TestWorld world;
  // A point shape and zero speed leave a particle where it was born, so a change in its world
  // position can only come from the emitter's move.
  auto make = [&](ParticleEffect::Space space) -> ParticleEffect& {
    return SpawnEffect(world, [&](ParticleEffect& p) {
      p.SimulationSpace = space;
      p.EmitShape = ParticleEffect::Shape::Point;
      p.StartSpeed = 0.0f;
      p.StartLifetime = 10.0f;
      p.Bursts = {{0.0f, 1}};
    });
  };
  ParticleEffect& local = make(ParticleEffect::Space::Local);
  ParticleEffect& inWorld = make(ParticleEffect::Space::World);
  for (ParticleEffect* e : {&local, &inWorld}) {
    e->transform().SetPosition({1.0f, 2.0f, 3.0f});
    e->Play();
  }
  world.Step();
  for (ParticleEffect* e : {&local, &inWorld}) {
    ASSERT_EQ(e->ParticleCount(), 1);
    EXPECT_EQ(e->WorldPosition(0), (Vector3{1.0f, 2.0f, 3.0f})) << "born at the emitter";
    // Moves the emitter 10 along x after the birth. The local particle is carried from 1 to 11,
    // the world one stays at 1.
    e->transform().SetPosition({11.0f, 2.0f, 3.0f});
  }
  world.Step();
  EXPECT_NEAR(local.WorldPosition(0).x, 11.0f, 1e-5f);
  EXPECT_NEAR(inWorld.WorldPosition(0).x, 1.0f, 1e-5f);
}

TEST(ParticleEffectTest, ConeDirectionsStayWithinTheAngleOfTheEmittersForward) {
  TestWorld world;
  // Angle 0 is the limiting case in which each particle must fly along the axis itself.
  for (float angle : {0.0f, 30.0f}) {
    SCOPED_TRACE(angle);
    ParticleEffect& e = SpawnEffect(world, [&](ParticleEffect& p) {
      p.SimulationSpace = ParticleEffect::Space::World;
      p.EmitShape = ParticleEffect::Shape::Cone;
      p.Angle = angle;
      p.StartSpeed = 2.0f;
      p.StartLifetime = 10.0f;
      p.Bursts = {{0.0f, 200}};
    });
    e.transform().SetEulerAngles({0.0f, 90.0f, 0.0f});  // forward is +x
    e.Play();
    world.Step();
    ASSERT_EQ(e.ParticleCount(), 200);
    float widest = 0.0f;
    for (const auto& p : e.Particles()) {
      EXPECT_NEAR(p.velocity.Magnitude(), 2.0f, 1e-4f);
      widest = std::max(widest, Vector3::Angle(p.velocity, e.transform().Forward()));
    }
    // The tenth of a degree allows for rounding in the angle computation.
    EXPECT_LE(widest, angle + 0.1f);
    if (angle > 0.0f) {
      // For 30 degrees at least one of the 200 particles must lie beyond 24. Angle 0 has no spread
      // to test, hence the condition.
      EXPECT_GT(widest, angle * 0.8f) << "the cone is used, not just its axis";
    }
  }
}

TEST(ParticleEffectTest, ColourAndSizeOverLifetimeScaleTheStartValuesByAge) {
  TestWorld world;
  ParticleEffect& e = SpawnEffect(world, [](ParticleEffect& p) {
    p.StartLifetime = 1.0f;
    p.StartSize = 2.0f;
    p.StartColor = Color(0.5f, 1.0f, 1.0f, 1.0f);
    p.ColorOverLifetime = engine::Gradient(Color::White, Color(1.0f, 0.0f, 1.0f, 0.0f));
    p.SizeOverLifetime = engine::Curve::Linear(0.0f, 0.5f, 1.0f, 2.5f);
    p.Bursts = {{0.0f, 1}};
  });
  e.Play();
  world.Step(1);
  ASSERT_EQ(e.ParticleCount(), 1);
  // The start size 2 times the curve's first value 0.5 gives 1.
  EXPECT_NEAR(e.Particles()[0].size, 1.0f, 1e-3f) << "born at the curve's start";
  world.Step(30);  // emitted in frame 1, half a second old now
  ASSERT_EQ(e.ParticleCount(), 1);
  // Halfway between the gradient's ends the factor is (1, 0.5, 1, 0.5). Multiplied by the start
  // colour (0.5, 1, 1, 1) it gives 0.5 for red, green and alpha.
  const Color c = e.Particles()[0].color;
  EXPECT_NEAR(c.r, 0.5f, 1e-3f);
  EXPECT_NEAR(c.g, 0.5f, 1e-2f);
  EXPECT_NEAR(c.a, 0.5f, 1e-2f);
  // The curve is at 1.5 halfway from 0.5 to 2.5, and 2 x 1.5 is 3. Scaling last frame's size
  // instead of startSize would multiply the factors together frame after frame.
  EXPECT_NEAR(e.Particles()[0].size, 3.0f, 0.05f);
  EXPECT_NEAR(e.Particles()[0].startSize, 2.0f, 1e-6f) << "the start size is kept, not compounded";
}

TEST(ParticleEffectTest, BadSettingsAreReportedAndPlayingStaysSafe) {
  TestWorld world;
  // Capturing begins before the effect is spawned, so warnings given while it is set up count too.
  engine::LogCapture log;
  ParticleEffect& e = SpawnEffect(world, [](ParticleEffect& p) {
    p.MaxParticles = -5;
    p.Duration = 0.0f;
    p.RateOverTime = 100.0f;
  });
  e.Play();
  world.Step(30);  // a zero-length loop must not spin forever
  EXPECT_EQ(e.ParticleCount(), 0);
  // Two bad settings give two warnings in total, not two for each of the 30 frames.
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2u);
}

}  // namespace
