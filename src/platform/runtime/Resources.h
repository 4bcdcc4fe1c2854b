#pragma once
// Loaded assets (meshes, textures, clips) shared across scenes. Asking to release the unused ones
// tells every cache that holds assets to let go of those nothing uses any more; caches (the
// renderer's GPU copies, a device's sound buffers) add themselves to OnUnloadUnusedAssets.
#include <cstdint>

#include "platform/runtime/HandlerList.h"

namespace engine {

class Resources {
 public:
  static inline HandlerList<> OnUnloadUnusedAssets;

  static void UnloadUnusedAssets();
  // How many times a release was asked for since the process started.
  static uint64_t UnloadRequests();
};

}  // namespace engine
