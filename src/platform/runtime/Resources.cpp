/*
 * Counts release requests and announces each one to the subscribed handlers.
 */
#include "platform/runtime/Resources.h"

#include <atomic>

namespace engine {
namespace {
std::atomic<uint64_t> resourceRequests{0};
}

void Resources::UnloadUnusedAssets() {
  // Incremented before raising, so a handler calling UnloadRequests sees this request included.
  ++resourceRequests;
  OnUnloadUnusedAssets.Raise();
}

uint64_t Resources::UnloadRequests() { return resourceRequests.load(); }

}  // namespace engine
