#pragma once
// Plays a recorded run's touches and button presses back at the frames they were made in: the
// fingers through the world's input pump, before the frame's input step, and the clicks made in
// a tick from its own tick, where the recording player's ticks were.
#include <cstddef>
#include <vector>

#include "platform/input/InputRecording.h"
#include "platform/runtime/Component.h"

namespace app {

struct StageSession;

class ReplayPlayer : public engine::Behaviour {
 public:
  // Taken in play order: by frame, then what comes before the input step, then the rest.
  void SetEvents(std::vector<engine::RecordedInput> events);

  // The world's input pump calls this at the start of every frame.
  void Pump();
  void Tick() override;

  // Clicks whose button was not there to press.
  int Missed() const { return _missed; }
  // Like the built-in player's: true from its first button press on.
  bool Started() const { return _clicked; }

 private:
  void Apply(const engine::RecordedInput& e);

  std::vector<engine::RecordedInput> _events;
  size_t _next = 0;
  int _missed = 0;
  bool _clicked = false;
};

// Adds a replay player of `events` to the session's stage where the built-in player would stand
// (made last, so it ticks last) and feeds it the world's input pump.
ReplayPlayer* StartReplay(StageSession& session, const std::vector<engine::RecordedInput>& events);

}  // namespace app
