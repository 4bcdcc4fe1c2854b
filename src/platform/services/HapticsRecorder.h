#pragma once
// The headless haptics back end: feels nothing and writes down every impact in order, for tests.
// An app run, which never reads them, makes one that keeps nothing.
#include <cstdint>
#include <vector>

#include "platform/services/HapticsBackend.h"

namespace engine {

class HapticsRecorder final : public HapticsBackend {
 public:
  enum class Keep { Impacts, Nothing };

  explicit HapticsRecorder(Keep keep = Keep::Impacts) : keep_(keep) {}

  struct Entry {
    HapticStrength strength;
    uint64_t frame;  // Time::FrameCount() when it was asked for
    bool operator==(const Entry&) const = default;
  };

  void Impact(HapticStrength strength) override;

  // Empty when made with Keep::Nothing.
  const std::vector<Entry>& Impacts() const { return impacts_; }
  // Just the strengths, in order, for tests that do not care about frames.
  std::vector<HapticStrength> Strengths() const;
  void Clear() { impacts_.clear(); }

 private:
  Keep keep_;
  std::vector<Entry> impacts_;
};

}  // namespace engine
