#pragma once
// A particle effect simulated on the CPU: emission over time and in bursts, a cone, sphere or
// point shape, start values fixed or random, colour over lifetime. The renderer only reads the
// live particles; nothing here draws.
//
// Playback follows the usual engine model. Play starts a cycle of `Duration` seconds (repeated
// when Looping) during which the effect emits; Stop ends the emitting, and particles already out
// live out their lifetime unless the stop clears them. IsPlaying holds while emitting or while
// any particle lives. Everything advances in Tick with scaled frame time, so nothing moves while
// the game is paused: first the live particles age, move and die, then new ones are emitted at
// the effect's present placement (so a particle emitted this frame is seen at the emitter).
//
// Each effect draws from its own random sequence, kept apart from the game's: effects never
// change what the game's random numbers are. The sequence starts from RandomSeed, or, when that
// is 0, from a seed drawn once from the game's random source on first play, so a seeded game
// replays its effects exactly.
//
// How a particle meets what lies behind it is the effect's Blend: Alpha lays its colour over by
// its alpha (smoke, dust), Additive adds its colour, scaled by its alpha, to what is there (fire,
// sparks), so overlapping particles brighten rather than hide each other.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/effects/MinMax.h"
#include "platform/math/Color.h"
#include "platform/math/Curve.h"
#include "platform/math/Gradient.h"
#include "platform/math/Vector3.h"
#include "platform/runtime/Component.h"
#include "platform/services/Random.h"

namespace engine {

class ParticleEffect : public Behaviour {
 public:
  enum class Space { Local, World };
  enum class Shape { Cone, Sphere, Point };
  enum class Blend { Alpha, Additive };

  struct Burst {
    float time = 0.0f;  // seconds into the cycle
    int count = 0;
    void Fields(FieldVisitor& v);
  };

  // One live particle. Position and velocity are in the simulation space: the effect's own
  // space for Local, world space for World (see WorldPosition).
  struct Particle {
    Vector3 position;
    Vector3 velocity;
    float age = 0.0f;
    float lifetime = 0.0f;
    float size = 0.0f;  // startSize scaled by SizeOverLifetime at this age
    float startSize = 0.0f;
    Color startColor;
    Color color;  // startColor tinted by ColorOverLifetime at this age
  };

  // Playback.
  float Duration = 5.0f;  // seconds of one cycle; below 0.05 it is read as 0.05
  bool Looping = true;
  bool PlayOnEnable = true;
  int MaxParticles = 1000;  // the buffer's size, fixed when the effect is created
  uint32_t RandomSeed = 0;  // 0: drawn from the game's random source on first play

  // Start values of each particle.
  MinMax<float> StartLifetime{5.0f};
  MinMax<float> StartSpeed{5.0f};
  MinMax<float> StartSize{1.0f};
  MinMax<Color> StartColor{Color::White};
  float GravityModifier = 0.0f;  // times 9.81 units/s^2 downwards
  Space SimulationSpace = Space::Local;

  // Emission.
  float RateOverTime = 10.0f;  // particles per second while emitting
  std::vector<Burst> Bursts;
  std::optional<Gradient> ColorOverLifetime;
  // The start size's factor over the particle's life, from 0 (born) to 1 (gone).
  std::optional<Curve> SizeOverLifetime;

  Blend BlendMode = Blend::Alpha;

  // Shape: particles leave along local forward, within Angle degrees of it for a cone, in any
  // direction for a sphere; they start up to Radius from the centre (sphere) or at it.
  Shape EmitShape = Shape::Cone;
  float Angle = 25.0f;
  float Radius = 0.0f;

  void Play();
  void Stop(bool clear = false);
  // Wakes `watcher` (Behaviour::Wake) whenever this effect starts playing: one that follows the
  // effect sleeps while it is not playing.
  void WakeOnPlay(Behaviour& watcher);
  // The next play starts a new random sequence, as this effect's first play did (from RandomSeed,
  // or from a seed drawn from the game's random source): for an effect handed out again.
  void Reseed() { randomReady_ = false; }
  // Makes the room for MaxParticles now rather than when it is first switched on.
  void Reserve() { EnsureBuffer(); }
  void Clear();
  // Emits `count` particles at once, whether playing or not (up to the buffer's free room).
  void Emit(int count);
  void SetEmission(bool on) { emissionEnabled_ = on; }
  bool EmissionEnabled() const { return emissionEnabled_; }

  bool IsPlaying() const { return emitting_ || count_ > 0; }
  bool IsEmitting() const { return emitting_; }
  float PlaybackTime() const { return time_; }  // seconds into the present cycle

  int ParticleCount() const { return static_cast<int>(count_); }
  std::span<const Particle> Particles() const { return {particles_.data(), count_}; }
  // A live particle's position in world space (index < ParticleCount()).
  Vector3 WorldPosition(int index) const;

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void Tick() override;
  // Its tuning: playback, start values, emission and shape (what the gun effects panel shows).
  void Fields(FieldVisitor& v) override;

 private:
  void EnsureBuffer();
  void EnsureRandom();
  void Simulate(float dt);
  void AdvanceEmission(float dt);
  void EmitBurstsIn(float from, float to);
  void EmitNow(int count);
  float CycleLength() const;

  std::vector<Particle> particles_;  // sized once; the first count_ are alive
  WakeList playWatchers_;
  size_t count_ = 0;
  Random::State random_{};
  bool randomReady_ = false;
  bool emitting_ = false;
  bool emissionEnabled_ = true;
  float time_ = 0.0f;
  float rateCarry_ = 0.0f;  // fraction of a particle owed by RateOverTime
  bool bufferReady_ = false;
  bool warnedDuration_ = false;
};

}  // namespace engine
