#include "platform/audio/Audio.h"

#include "platform/audio/AudioListener.h"

namespace engine {
namespace {

std::shared_ptr<AudioBackend>& Slot() {
  static std::shared_ptr<AudioBackend> backend = std::make_shared<AudioRecorder>();
  return backend;
}

}  // namespace

AudioBackend& Audio::Backend() { return *Slot(); }

std::shared_ptr<AudioBackend> Audio::SharedBackend() { return Slot(); }

void Audio::Use(std::shared_ptr<AudioBackend> backend) {
  Slot() = backend ? std::move(backend) : std::make_shared<AudioRecorder>();
  Slot()->SetListenerVolume(AudioListener::Volume());
}

std::shared_ptr<AudioRecorder> Audio::Recorder() { return std::dynamic_pointer_cast<AudioRecorder>(Slot()); }

}  // namespace engine
