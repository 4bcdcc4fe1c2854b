#include "platform/input/InputRecording.h"

#include "platform/input/Input.h"
#include "platform/base/Time.h"

namespace engine {
namespace {

struct Log {
  bool active = false;
  bool betweenFrames = false;
  std::vector<RecordedInput> events;
};

Log& log() {
  static Log l;
  return l;
}

}  // namespace

void InputRecording::Start() {
  log().events.clear();
  log().active = true;
}

std::vector<RecordedInput> InputRecording::Stop() {
  log().active = false;
  return std::move(log().events);
}

bool InputRecording::Active() { return log().active; }

void InputRecording::NoteFinger(RecordedInput::Kind kind, int finger, Vector2 position) {
  if (!log().active) return;
  RecordedInput e;
  e.kind = kind;
  // After this frame's input step the finger waits for the next frame's.
  e.frame = Time::FrameCount() + (Input::InputStepDone() ? 1 : 0);
  e.finger = finger;
  e.position = position;
  log().events.push_back(e);
}

void InputRecording::SetBetweenFrames(bool between) { log().betweenFrames = between; }

void InputRecording::NoteHold(Vector2 aim, bool fire) {
  if (!log().active) return;
  RecordedInput e;
  e.kind = RecordedInput::Kind::Hold;
  // Read by the ticks, like the fingers: after this frame's input step it counts from the next.
  e.frame = Time::FrameCount() + (Input::InputStepDone() ? 1 : 0);
  e.finger = fire ? 1 : 0;
  e.position = aim;
  log().events.push_back(e);
}

void InputRecording::NoteClick(std::string buttonPath) {
  if (!log().active) return;
  RecordedInput e;
  e.kind = RecordedInput::Kind::Click;
  if (log().betweenFrames) {
    e.frame = Time::FrameCount() + 1;
    e.inFrame = false;
  } else {
    e.frame = Time::FrameCount();
    e.inFrame = Input::InputStepDone();
  }
  e.button = std::move(buttonPath);
  log().events.push_back(std::move(e));
}

}  // namespace engine
