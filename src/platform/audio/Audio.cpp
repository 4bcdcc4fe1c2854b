/*
 * Holds one shared back end for the process in a function-local static, created as a recorder on
 * first use, and lets Use swap it.
 */
#include "platform/audio/Audio.h"

#include "platform/audio/AudioListener.h"

namespace engine {
namespace {

std::shared_ptr<AudioBackend>& AudioSlot() {
  static std::shared_ptr<AudioBackend> backend = std::make_shared<AudioRecorder>();
  return backend;
}

}  // namespace

AudioBackend& Audio::Backend() { return *AudioSlot(); }

std::shared_ptr<AudioBackend> Audio::SharedBackend() { return AudioSlot(); }

void Audio::Use(std::shared_ptr<AudioBackend> backend) {
  AudioSlot() = backend ? std::move(backend) : std::make_shared<AudioRecorder>();
  // Passes on the current volume, which was set without this back end.
  AudioSlot()->SetListenerVolume(AudioListener::Volume());
}

std::shared_ptr<AudioRecorder> Audio::Recorder() { return std::dynamic_pointer_cast<AudioRecorder>(AudioSlot()); }

}  // namespace engine
