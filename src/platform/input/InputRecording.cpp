/*
 * Appends input events to a single shared log while recording is on, stamping each with the frame
 * at which playback should apply it. Start empties and opens the log, the Note calls fill it in
 * call order, and Stop closes it and moves the events out. Note calls made outside a recording are
 * dropped.
 */
#include "platform/input/InputRecording.h"

#include "platform/input/Input.h"
#include "platform/base/Time.h"

namespace engine {
namespace {

struct RecordingLog {
  bool active = false;
  // Survives Start and Stop, and can be set with no recording active.
  bool betweenFrames = false;
  std::vector<RecordedInput> events;
};

RecordingLog& recordingLog() {
  static RecordingLog l;
  return l;
}

}  // namespace

void InputRecording::Start() {
  recordingLog().events.clear();
  recordingLog().active = true;
}

std::vector<RecordedInput> InputRecording::Stop() {
  recordingLog().active = false;
  // The move leaves the log empty, so a second Stop returns nothing.
  return std::move(recordingLog().events);
}

bool InputRecording::Active() { return recordingLog().active; }

void InputRecording::NoteFinger(RecordedInput::Kind kind, int finger, Vector2 position) {
  if (!recordingLog().active) return;
  RecordedInput e;
  e.kind = kind;
  // After this frame's input step the finger waits for the next frame's.
  e.frame = Time::FrameCount() + (Input::InputStepDone() ? 1 : 0);
  e.finger = finger;
  e.position = position;
  recordingLog().events.push_back(e);
}

void InputRecording::SetBetweenFrames(bool between) { recordingLog().betweenFrames = between; }

void InputRecording::NoteHold(Vector2 aim, bool fire) {
  if (!recordingLog().active) return;
  RecordedInput e;
  e.kind = RecordedInput::Kind::Hold;
  // Read by the ticks, like the fingers: after this frame's input step it counts from the next.
  e.frame = Time::FrameCount() + (Input::InputStepDone() ? 1 : 0);
  e.finger = fire ? 1 : 0;
  e.position = aim;
  recordingLog().events.push_back(e);
}

void InputRecording::NoteClick(std::string buttonPath) {
  if (!recordingLog().active) return;
  RecordedInput e;
  e.kind = RecordedInput::Kind::Click;
  // Between frames InputStepDone is not consulted. With FrameCount at 40 the click is stamped 41
  // and marked as before the input step; otherwise it is stamped 40.
  if (recordingLog().betweenFrames) {
    e.frame = Time::FrameCount() + 1;
    e.inFrame = false;
  } else {
    e.frame = Time::FrameCount();
    e.inFrame = Input::InputStepDone();
  }
  e.button = std::move(buttonPath);
  recordingLog().events.push_back(std::move(e));
}

}  // namespace engine
