#pragma once
// The headless haptics back end: feels nothing and writes down every impact in order.
#include <cstdint>
#include <vector>

#include "platform/services/HapticsBackend.h"

namespace engine {

class HapticsRecorder final : public HapticsBackend {
 public:
  struct Entry {
    HapticStrength strength;
    uint64_t frame;  // Time::FrameCount() when it was asked for
    bool operator==(const Entry&) const = default;
  };

  void Impact(HapticStrength strength) override;

  const std::vector<Entry>& Impacts() const { return impacts_; }
  // Just the strengths, in order, for tests that do not care about frames.
  std::vector<HapticStrength> Strengths() const;
  void Clear() { impacts_.clear(); }

 private:
  std::vector<Entry> impacts_;
};

}  // namespace engine
