#pragma once
// The process-wide random source: xoshiro128** seeded through splitmix64, so a seed gives the
// same game on every machine and library version.
#include <array>
#include <cstdint>

#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace engine {

class Random {
 public:
  // Unseeded runs start from this seed, so they are reproducible too.
  static constexpr uint32_t kDefaultSeed = 0x1234;

  static void InitState(uint32_t seed);

  // The seed of run `run` (counted from 1) of a session started with `sessionSeed`: the pair is
  // mixed, so nearby session seeds give unrelated runs instead of the same runs shifted by one.
  static uint32_t SeedForRun(uint32_t sessionSeed, int run);

  // [0, 1], both ends included.
  static float Value();
  // [min, max], both ends included; min > max is allowed and samples [max, min].
  static float Range(float min, float max);
  // [min, max) with the upper end excluded; max <= min returns min.
  static int Range(int min, int max);

  static Vector3 InsideUnitSphere();  // uniform in the ball
  static Vector3 OnUnitSphere();      // uniform on the sphere, length 1
  static Vector2 InsideUnitCircle();  // uniform in the disc

  // 32 raw bits straight from the generator.
  static uint32_t NextBits();

  // Maps 24 random bits onto [0, 1] so that 0 and 0xFFFFFF give exactly 0 and 1.
  static float ToUnitFloat(uint32_t bits24);

  struct State {
    std::array<uint32_t, 4> words{};
    bool operator==(const State&) const = default;
  };
  static State GetState();
  // An all-zero state would make the generator return zero forever; it is refused with a
  // warning and the default seed is used instead.
  static void SetState(State state);
};

}  // namespace engine
