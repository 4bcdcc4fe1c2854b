#pragma once
// The process-wide audio back end every source and the listener talk to: a headless recorder
// until the app installs a device back end.
#include <memory>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioRecorder.h"

namespace engine {

class Audio {
 public:
  static AudioBackend& Backend();
  static std::shared_ptr<AudioBackend> SharedBackend();
  // Installs `backend` (null installs a fresh recorder) and hands it the current listener volume.
  // Sources already created keep the back end they were created with, so their voices are never
  // orphaned; only sources created afterwards use the new one.
  static void Use(std::shared_ptr<AudioBackend> backend);
  // The installed back end when it is a recorder, else null.
  static std::shared_ptr<AudioRecorder> Recorder();
};

}  // namespace engine
