#pragma once
// Bullet's memory, kept: every block Bullet frees goes onto a free list of its size class and
// serves the next request of that class, so collision pairs, algorithms and manifolds coming and
// going in a steady game take nothing new from the heap. Blocks are never handed back to the
// system; the pool starts with room for a busy stage and grows past it only when needed. Under
// AddressSanitizer it steps aside, so a use of freed physics memory is still caught.
#include <cstddef>
#include <cstdint>

namespace engine {

class BulletMemoryPool {
 public:
  // Makes the pool Bullet's allocator; done once, before the first physics object is made.
  static bool Install();
  // Blocks taken from the heap so far (each size class grows a block at a time).
  static uint64_t HeapBlocks();
  // Puts `count` blocks for requests of `size` bytes aside (nothing for sizes beyond the classes).
  static void Reserve(std::size_t size, int count);

  static void* Allocate(std::size_t size);
  static void Free(void* block);
};

}  // namespace engine
