#include "platform/physics/BulletMemoryPool.h"

#include <LinearMath/btAlignedAllocator.h>

#include <mutex>
#include <new>

namespace engine {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPool = false;
#else
constexpr bool kPool = true;
#endif

// Size classes are powers of two from 32 bytes to 64 KiB; larger blocks go straight to the heap.
constexpr std::size_t kSmallest = 32;
constexpr int kClasses = 12;
constexpr uint32_t kUnpooled = 0xFFFFFFFFu;
// Each block starts with its class, padded so what Bullet gets stays 16-byte aligned.
constexpr std::size_t kHeader = 16;
// What Install puts aside, blocks per class from 32 bytes up: a stage's busiest moments need
// about 700 of 128 bytes (tree nodes, algorithms) and a few of the larger arrays' sizes.
constexpr int kReserved[kClasses] = {1024, 1024, 1024, 1024, 1024, 1024, 16, 16, 16, 0, 0, 0};

struct FreeNode {
  FreeNode* next;
};

struct Pool {
  std::mutex lock;
  FreeNode* heads[kClasses] = {};
  uint64_t heapBlocks = 0;
};

Pool& pool() {
  static Pool* p = new Pool();  // Bullet may free during static destruction
  return *p;
}

int ClassOf(std::size_t size) {
  std::size_t capacity = kSmallest;
  for (int c = 0; c < kClasses; ++c, capacity *= 2) {
    if (size <= capacity) return c;
  }
  return -1;
}

void* AllocateHook(size_t size) { return BulletMemoryPool::Allocate(size); }
void FreeHook(void* block) { BulletMemoryPool::Free(block); }

}  // namespace

bool BulletMemoryPool::Install() {
  if (!kPool) return false;
  // Sized for a busy stage up front (collision algorithms, manifolds, proxies, tree nodes, shapes
  // and bodies are all small), so its busiest moments do not grow the pool mid-game.
  for (int c = 0; c < kClasses; ++c) Reserve(kSmallest << c, kReserved[c]);
  btAlignedAllocSetCustom(AllocateHook, FreeHook);
  return true;
}

void BulletMemoryPool::Reserve(std::size_t size, int count) {
  const int c = ClassOf(size);
  if (c < 0 || count <= 0) return;
  Pool& p = pool();
  for (int i = 0; i < count; ++i) {
    auto* n = static_cast<FreeNode*>(::operator new(kHeader + (kSmallest << c)));
    std::lock_guard<std::mutex> guard(p.lock);
    ++p.heapBlocks;
    n->next = p.heads[c];
    p.heads[c] = n;
  }
}

uint64_t BulletMemoryPool::HeapBlocks() {
  Pool& p = pool();
  std::lock_guard<std::mutex> guard(p.lock);
  return p.heapBlocks;
}

void* BulletMemoryPool::Allocate(std::size_t size) {
  const int c = ClassOf(size);
  Pool& p = pool();
  char* raw = nullptr;
  {
    std::lock_guard<std::mutex> guard(p.lock);
    if (c >= 0 && p.heads[c]) {
      FreeNode* n = p.heads[c];
      p.heads[c] = n->next;
      raw = reinterpret_cast<char*>(n);
    } else {
      ++p.heapBlocks;
    }
  }
  if (!raw) raw = static_cast<char*>(::operator new(kHeader + (c >= 0 ? kSmallest << c : size)));
  *reinterpret_cast<uint32_t*>(raw) = c >= 0 ? static_cast<uint32_t>(c) : kUnpooled;
  return raw + kHeader;
}

void BulletMemoryPool::Free(void* block) {
  if (!block) return;
  char* raw = static_cast<char*>(block) - kHeader;
  const uint32_t c = *reinterpret_cast<const uint32_t*>(raw);
  if (c == kUnpooled) {
    ::operator delete(raw);
    return;
  }
  Pool& p = pool();
  std::lock_guard<std::mutex> guard(p.lock);
  auto* n = reinterpret_cast<FreeNode*>(raw);
  n->next = p.heads[c];
  p.heads[c] = n;
}

}  // namespace engine
