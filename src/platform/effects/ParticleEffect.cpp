/*
 * Simulates particles in a buffer of fixed size whose first count_ slots are alive. Play opens a
 * cycle and wakes the component; each Tick then ages and moves the living through Simulate, and
 * lets AdvanceEmission walk the cycle and call EmitNow for bursts and rate. Random picks are made
 * while the effect's own sequence is lent to the engine's Random, so a caller of EmitNow must have
 * a BorrowedRandom in scope. Once nothing emits or lives, Tick puts the component to sleep.
 */
#include "platform/effects/ParticleEffect.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/base/Time.h"
#include "platform/runtime/Fields.h"
#include "platform/runtime/Transform.h"
#include "platform/base/Log.h"

namespace engine {
namespace {

// Also what lets AdvanceEmission finish: its loop takes one cycle off the remaining time per pass,
// and a looping cycle of length 0 would take off nothing.
constexpr float kMinimumDuration = 0.05f;
constexpr float kGravity = 9.81f;

// Lends the effect's own random sequence to the engine's Random for one scope, and gives the
// game's sequence back untouched afterwards.
class BorrowedRandom {
 public:
  // The game's state is saved by the initialiser before the body replaces it. The destructor
  // stores the advanced sequence back into own_ first, so the next scope carries on where this one
  // ended.
  explicit BorrowedRandom(Random::State& own) : own_(own), game_(Random::GetState()) { Random::SetState(own_); }
  ~BorrowedRandom() {
    own_ = Random::GetState();
    Random::SetState(game_);
  }
  BorrowedRandom(const BorrowedRandom&) = delete;
  BorrowedRandom& operator=(const BorrowedRandom&) = delete;

 private:
  Random::State& own_;
  Random::State game_;
};

template <class T>
T Pick(const MinMax<T>& range) {
  // A constant range draws no random number, so turning a fixed value into a range shifts the
  // picks that follow it in the sequence.
  return range.IsConstant() ? range.Min : range.At(Random::Value());
}

// A direction within `angle` degrees of +z, uniform over that cap of the sphere.
Vector3 InCone(float angleDegrees) {
  const float angle = Mathf::Clamp(angleDegrees, 0.0f, 180.0f) * Mathf::Deg2Rad;
  // Even steps in the cosine cover even areas of the sphere; picking the angle evenly would crowd
  // directions around the axis. For 90 degrees the cosine runs from 1 to 0, so a draw of 0.5 gives
  // 0.5, which is 60 degrees off the axis.
  const float cosTheta = Mathf::LerpUnclamped(1.0f, std::cos(angle), Random::Value());
  // Rounding can take the square just past 1, and the root of a negative number would be NaN.
  const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
  const float phi = 2.0f * Mathf::Pi * Random::Value();
  return {sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta};
}

}  // namespace

namespace {

constexpr std::string_view kSpaces[] = {"local", "world"};
constexpr std::string_view kShapes[] = {"cone", "sphere", "point"};
constexpr std::string_view kBlends[] = {"alpha", "additive"};

// A start value as its [least, most].
void StartRange(FieldVisitor& v, std::string_view name, MinMax<float>& value) {
  Vector2 range{value.Min, value.Max};
  v.Field(name, range, kOptional);
  value = {range.x, range.y};
}

}  // namespace

void ParticleEffect::Burst::Fields(FieldVisitor& v) {
  v.Field("time", time, kOptional, {0.0f, 3600.0f});
  v.Field("count", count, kOptional, {0.0f, 100000.0f});
}

void ParticleEffect::Fields(FieldVisitor& v) {
  v.Field("Duration", Duration, kOptional, {0.0f, 3600.0f});
  v.Field("Looping", Looping, kOptional);
  v.Field("PlayOnEnable", PlayOnEnable, kOptional);
  v.Field("MaxParticles", MaxParticles, kOptional, {0.0f, 100000.0f});
  StartRange(v, "StartLifetime", StartLifetime);
  StartRange(v, "StartSpeed", StartSpeed);
  StartRange(v, "StartSize", StartSize);
  v.Field("StartColor", StartColor.Min, kOptional);
  v.Field("StartColorMax", StartColor.Max, kOptional);
  v.Field("GravityModifier", GravityModifier, kOptional);
  v.Choice("SimulationSpace", SimulationSpace, kSpaces, kOptional);
  v.Field("RateOverTime", RateOverTime, kOptional, {0.0f, 100000.0f});
  v.Records("Bursts", Bursts, kOptional);
  v.Choice("EmitShape", EmitShape, kShapes, kOptional);
  v.Field("Angle", Angle, kOptional, {0.0f, 180.0f});
  v.Field("Radius", Radius, kOptional, {0.0f, 1000.0f});
  v.Choice("BlendMode", BlendMode, kBlends, kOptional);
}

void ParticleEffect::OnCreate() { EnsureBuffer(); }

void ParticleEffect::OnEnable() {
  if (PlayOnEnable) Play();
}

// An inactive effect shows nothing, so it keeps nothing to show when it comes back.
void ParticleEffect::OnDisable() { Stop(true); }

void ParticleEffect::EnsureBuffer() {
  if (bufferReady_) return;
  bufferReady_ = true;
  int size = MaxParticles;
  if (size < 0) {
    Log::Warning("ParticleEffect on \"" + sceneObject().Name + "\": MaxParticles " + std::to_string(size) +
                 " is negative; it holds no particles");
    size = 0;
  }
  particles_.resize(static_cast<size_t>(size));
}

void ParticleEffect::EnsureRandom() {
  if (randomReady_) return;
  randomReady_ = true;
  // Drawn before the game's state is saved, so the game's sequence moves on by this one draw.
  // Saving first would undo it, and the next effect without a seed would get the same one.
  const uint32_t seed = RandomSeed != 0 ? RandomSeed : Random::NextBits();
  const Random::State game = Random::GetState();
  Random::InitState(seed);
  random_ = Random::GetState();
  Random::SetState(game);
}

float ParticleEffect::CycleLength() const {
  return Duration >= kMinimumDuration ? Duration : kMinimumDuration;  // NaN lands here too
}

void ParticleEffect::Play() {
  EnsureBuffer();
  EnsureRandom();
  // While emitting, a second Play leaves the cycle where it is. After a Stop that kept its
  // particles this passes, and a new cycle starts beside them.
  if (emitting_) return;
  if (!(Duration >= kMinimumDuration) && !warnedDuration_) {
    warnedDuration_ = true;
    Log::Warning("ParticleEffect on \"" + sceneObject().Name + "\": Duration " + std::to_string(Duration) +
                 " is too short; it plays for " + std::to_string(kMinimumDuration) + " s");
  }
  emitting_ = true;
  time_ = 0.0f;
  rateCarry_ = 0.0f;
  Wake();
  playWatchers_.WakeAll();
}

void ParticleEffect::WakeOnPlay(Behaviour& watcher) { playWatchers_.Add(watcher); }

void ParticleEffect::Stop(bool clear) {
  emitting_ = false;
  time_ = 0.0f;
  rateCarry_ = 0.0f;
  if (clear) Clear();
}

void ParticleEffect::Clear() { count_ = 0; }

void ParticleEffect::Emit(int count) {
  if (count <= 0) return;
  EnsureBuffer();
  EnsureRandom();
  BorrowedRandom borrowed(random_);
  EmitNow(count);
  // The effect may have gone to sleep when its last particle died; without this the new ones would
  // hang still.
  if (count_ > 0) Wake();
}

Vector3 ParticleEffect::WorldPosition(int index) const {
  const Vector3 p = particles_[static_cast<size_t>(index)].position;
  return SimulationSpace == Space::Local ? transform().TransformPoint(p) : p;
}

void ParticleEffect::Tick() {
  const float dt = Time::DeltaTime();
  // Catches NaN as well as 0, and returns before the sleep check too, so a paused effect stays as
  // it was.
  if (!(dt > 0.0f)) return;
  if (count_ > 0) Simulate(dt);
  if (emitting_) {
    BorrowedRandom borrowed(random_);
    AdvanceEmission(dt);
  }
  // Nothing to move and nothing to emit until it plays again (Play and Emit wake it).
  if (!IsPlaying()) Sleep();
}

void ParticleEffect::Simulate(float dt) {
  Vector3 gravity = Vector3::Down() * (kGravity * GravityModifier);
  // Velocities are kept in the effect's own space here, so world down has to be turned into it;
  // otherwise a tilted emitter would pull its particles sideways.
  if (SimulationSpace == Space::Local) gravity = transform().InverseTransformDirection(gravity);
  for (size_t i = 0; i < count_;) {
    Particle& p = particles_[i];
    p.age += dt;
    if (p.age >= p.lifetime) {
      // The last live particle fills the gap and i stays put, because the one moved in has not
      // aged this frame. With 5 alive and slot 1 dying, slot 4 moves into slot 1 and count_
      // becomes 4.
      p = particles_[--count_];  // order does not matter to the renderer
      continue;
    }
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
    const float life = p.age / p.lifetime;
    p.color = ColorOverLifetime ? p.startColor * ColorOverLifetime->Evaluate(life) : p.startColor;
    p.size = SizeOverLifetime ? p.startSize * std::max(0.0f, SizeOverLifetime->Evaluate(life)) : p.startSize;
    ++i;
  }
}

// Spends dt over as many cycles as it reaches. With a Duration of 1, time_ at 0.9 and dt 0.25, the
// first pass emits for the last 0.1 s and the second runs from 0 to 0.15. Without Looping the rest
// is dropped at the cycle's end.
void ParticleEffect::AdvanceEmission(float dt) {
  const float cycle = CycleLength();
  const float rate = RateOverTime > 0.0f && std::isfinite(RateOverTime) ? RateOverTime : 0.0f;
  float remaining = dt;
  for (;;) {
    const float end = time_ + remaining;
    const float step = end < cycle ? remaining : cycle - time_;
    EmitBurstsIn(time_, end < cycle ? end : cycle);
    // With emission off the clock still runs but no particles are owed, so switching it on again
    // releases no backlog.
    if (emissionEnabled_) {
      // At 10 per second and frames of 0.016 s each frame owes 0.16; the seventh reaches 1.12,
      // emits one and carries 0.12 on.
      rateCarry_ += rate * step;
      const int whole = static_cast<int>(rateCarry_);
      rateCarry_ -= static_cast<float>(whole);
      EmitNow(whole);
    }
    if (end < cycle) {
      time_ = end;
      return;
    }
    remaining = end - cycle;
    if (!Looping) {
      time_ = cycle;
      emitting_ = false;
      return;
    }
    time_ = 0.0f;
    if (!(remaining > 0.0f)) return;  // the next cycle's bursts at 0 come with the next frame
  }
}

void ParticleEffect::EmitBurstsIn(float from, float to) {
  if (!emissionEnabled_) return;
  for (const Burst& burst : Bursts) {
    // The end is left out so that a burst on the border of two frames fires once: one at 0.5 is
    // skipped by the step from 0.4 to 0.5 and fired by the step that starts at 0.5. A burst at or
    // past the cycle's length does not fire.
    if (burst.time >= from && burst.time < to) EmitNow(burst.count);
  }
}

void ParticleEffect::EmitNow(int count) {
  const Transform& t = transform();
  // Simulate does not see new particles until a later tick, so they get the colour and size of
  // life 0 here.
  const Color tint = ColorOverLifetime ? ColorOverLifetime->Evaluate(0.0f) : Color::White;
  const float grow = SizeOverLifetime ? std::max(0.0f, SizeOverLifetime->Evaluate(0.0f)) : 1.0f;
  // What does not fit in the buffer is dropped, not postponed.
  for (int k = 0; k < count && count_ < particles_.size(); ++k) {
    // The order of these picks is part of what a seed replays. A particle skipped below for its
    // lifetime has still spent its draws.
    const float lifetime = Pick(StartLifetime);
    const float speed = Pick(StartSpeed);
    const float size = Pick(StartSize);
    const Color color = Pick(StartColor);
    Vector3 direction = Vector3::Forward();
    Vector3 offset;
    switch (EmitShape) {
      case Shape::Cone:
        direction = InCone(Angle);
        if (Radius > 0.0f) {
          const Vector2 disc = Random::InsideUnitCircle() * Radius;
          offset = {disc.x, disc.y, 0.0f};
        }
        break;
      case Shape::Sphere:
        direction = Random::OnUnitSphere();
        if (Radius > 0.0f) offset = Random::InsideUnitSphere() * Radius;
        break;
      case Shape::Point: break;
    }
    if (!(lifetime > 0.0f)) continue;  // would die before anyone saw it
    Particle& p = particles_[count_++];
    p.age = 0.0f;
    p.lifetime = lifetime;
    p.startSize = size;
    p.size = size * grow;
    p.startColor = color;
    p.color = color * tint;
    if (SimulationSpace == Space::Local) {
      p.position = offset;
      p.velocity = direction * speed;
    } else {
      // World particles take the emitter's placement once, at birth; local ones follow it, since
      // WorldPosition applies the transform whenever it is read.
      p.position = t.TransformPoint(offset);
      p.velocity = t.TransformDirection(direction) * speed;
    }
  }
}

}  // namespace engine
