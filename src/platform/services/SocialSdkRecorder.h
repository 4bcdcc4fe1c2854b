#pragma once
// The social SDK without a network: it initialises a few frames after it is asked to (as the real
// one does), passes window hides and shows to the game's hide callback, and writes down every
// activation and app event. Given a file, it also appends each event there as a JSON line.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/services/JsonLinesFile.h"
#include "platform/services/SocialSdkBackend.h"

namespace engine {

class SocialSdkRecorder final : public SocialSdkBackend {
 public:
  struct Event {
    std::string name;
    std::optional<float> valueToSum;
    EventParams params;
    uint64_t frame;  // Time::FrameCount() when it was logged
  };

  // Frames (Update calls) from Init until it reports itself initialised; 0 finishes inside Init.
  int InitFrames = 3;
  // When false the initialisation finishes without success: the SDK stays uninitialised.
  bool InitSucceeds = true;

  void SetFile(std::shared_ptr<JsonLinesFile> file) { file_ = std::move(file); }

  bool IsInitialized() const override { return initialized_; }
  void Init(InitCallback onInit, HideCallback onHide) override;
  void ActivateApp() override { ++activations_; }
  void LogAppEvent(std::string_view name, std::optional<float> valueToSum, const EventParams& params) override;
  void Update() override;
  void AppShown(bool shown) override;

  // Finishes a pending initialisation now.
  void FinishInit();

  int InitCalls() const { return initCalls_; }
  int Activations() const { return activations_; }
  // An app session writes its events to the file only: it never reads them back, so it keeps
  // none, and a long session's memory stays flat.
  void SetKeepEvents(bool keep) { keepEvents_ = keep; }
  const std::vector<Event>& Events() const { return events_; }
  void Clear() { events_.clear(); }

 private:
  std::shared_ptr<JsonLinesFile> file_;
  InitCallback onInit_;
  HideCallback onHide_;
  std::vector<Event> events_;
  bool keepEvents_ = true;
  int framesLeft_ = -1;  // -1: no initialisation pending
  int initCalls_ = 0;
  int activations_ = 0;
  bool initialized_ = false;
  bool shown_ = true;
};

}  // namespace engine
