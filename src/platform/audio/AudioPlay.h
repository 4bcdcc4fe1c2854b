#pragma once
// One start of a clip as the headless recorder saw it, with the voice settings of that moment.
// The names point into the recorder's own name table, so they live as long as the recorder.
#include <cstdint>
#include <string_view>

#include "platform/audio/AudioBackend.h"

namespace engine {

struct AudioPlay {
  VoiceId voice = 0;
  std::string_view source;  // the voice's name
  std::string_view clip;
  float pitch = 1.0f;
  float volume = 1.0f;       // the voice volume
  float volumeScale = 1.0f;  // the one-shot's own scale; 1 for main plays
  bool oneShot = false;
  bool loop = false;  // the voice's loop flag (one-shots never loop)
  float spatialBlend = 0.0f;
  float listenerVolume = 1.0f;
  uint64_t frame = 0;  // Time::FrameCount() when it started
};

}  // namespace engine
