#include "platform/runtime/Resources.h"

#include <atomic>

namespace engine {
namespace {
std::atomic<uint64_t> requests{0};
}

void Resources::UnloadUnusedAssets() {
  ++requests;
  OnUnloadUnusedAssets.Raise();
}

uint64_t Resources::UnloadRequests() { return requests.load(); }

}  // namespace engine
