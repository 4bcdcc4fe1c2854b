#pragma once
// What a follower does when its distance runs past either end of a path: wrap round, turn back,
// or hold at the end. Stored as int32_t so it round-trips through level data unchanged.
#include <cstdint>

namespace engine {

enum class EndOfPath : int32_t { Loop = 0, Reverse = 1, Stop = 2 };

}  // namespace engine
