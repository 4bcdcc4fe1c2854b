#include "platform/services/Random.h"

#include <cmath>

#include "platform/base/Log.h"

namespace engine {
namespace {

uint64_t SplitMix64(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

Random::State Seeded(uint32_t seed) {
  uint64_t x = seed;
  uint64_t a = SplitMix64(x);
  uint64_t b = SplitMix64(x);
  // Two successive splitmix outputs are never both zero, so the state is always usable.
  return {{static_cast<uint32_t>(a), static_cast<uint32_t>(a >> 32), static_cast<uint32_t>(b),
           static_cast<uint32_t>(b >> 32)}};
}

Random::State& Current() {
  static Random::State state = Seeded(Random::kDefaultSeed);
  return state;
}

constexpr uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

}  // namespace

void Random::InitState(uint32_t seed) { Current() = Seeded(seed); }

uint32_t Random::SeedForRun(uint32_t sessionSeed, int run) {
  uint64_t x = (static_cast<uint64_t>(sessionSeed) << 32) | static_cast<uint32_t>(run);
  const uint64_t mixed = SplitMix64(x);
  return static_cast<uint32_t>(mixed ^ (mixed >> 32));
}

uint32_t Random::NextBits() {
  auto& s = Current().words;
  const uint32_t result = Rotl(s[1] * 5u, 7) * 9u;
  const uint32_t t = s[1] << 9;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = Rotl(s[3], 11);
  return result;
}

float Random::ToUnitFloat(uint32_t bits24) {
  // 24 bits fit a float's mantissa exactly, and dividing by 2^24 - 1 (not 2^24) lets the
  // top value reach 1.
  return static_cast<float>(bits24 & 0xFFFFFFu) / 16777215.0f;
}

float Random::Value() { return ToUnitFloat(NextBits() >> 8); }

float Random::Range(float min, float max) {
  // std::lerp is exact at both ends and stays inside [min, max], which a + (b - a) * t is not.
  return std::lerp(min, max, Value());
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  const uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(max) - static_cast<int64_t>(min));
  // Lemire's multiply-and-reject: unbiased, and almost never needs a second draw.
  uint64_t m = static_cast<uint64_t>(NextBits()) * span;
  uint32_t low = static_cast<uint32_t>(m);
  if (low < span) {
    const uint32_t threshold = (0u - span) % span;
    while (low < threshold) {
      m = static_cast<uint64_t>(NextBits()) * span;
      low = static_cast<uint32_t>(m);
    }
  }
  return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(m >> 32));
}

Vector3 Random::InsideUnitSphere() {
  // Rejection from the cube keeps the density exactly uniform; about half the draws land.
  for (;;) {
    // One draw a statement, so that every compiler takes them in the same order (z, y, x, as
    // the recorded runs did); arguments of one call may be evaluated in any order.
    const float z = Range(-1.0f, 1.0f);
    const float y = Range(-1.0f, 1.0f);
    const float x = Range(-1.0f, 1.0f);
    const Vector3 p(x, y, z);
    if (p.SqrMagnitude() <= 1.0f) return p;
  }
}

Vector3 Random::OnUnitSphere() {
  for (;;) {
    Vector3 p = InsideUnitSphere();
    const float sq = p.SqrMagnitude();
    // Points too near the centre lose precision when scaled up to the surface.
    if (sq < 1e-6f) continue;
    return p / std::sqrt(sq);
  }
}

Vector2 Random::InsideUnitCircle() {
  for (;;) {
    const float y = Range(-1.0f, 1.0f);  // y first, as in InsideUnitSphere
    const float x = Range(-1.0f, 1.0f);
    const Vector2 p(x, y);
    if (p.SqrMagnitude() <= 1.0f) return p;
  }
}

Random::State Random::GetState() { return Current(); }

void Random::SetState(State state) {
  if (state == State{}) {
    Log::Warning(
        "Random::SetState: an all-zero state would only ever produce zeros; reseeding with the default "
        "seed instead");
    InitState(kDefaultSeed);
    return;
  }
  Current() = state;
}

}  // namespace engine
