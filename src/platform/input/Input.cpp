#include "platform/input/Input.h"

#include <algorithm>
#include <unordered_map>

#include "platform/base/Time.h"
#include "platform/input/InputRecording.h"
#include "platform/runtime/World.h"

namespace engine {
namespace {

struct InputFinger {
  int id;
  Vector2 position;
  Vector2 reported;  // position in the last frame's list
  bool seen;         // appeared in a frame's list already
  bool up;           // released since the last frame
  bool canceled;
  bool downAgain;  // released and pressed again between two frames
};

struct InputState {
  std::vector<InputFinger> fingers;  // in the order they went down
  // Where each finger is in `fingers`, so a press, move or release finds its finger at once
  // however many are down.
  std::unordered_map<int, size_t> index;
  std::vector<Touch> touches;
  bool multiTouch = true;
  CursorLockMode lock = CursorLockMode::None;
  uint64_t inputFrame = 0;  // the frame whose input step ran last
};

InputState& inputState() {
  static InputState s;
  return s;
}

InputFinger* FindInputFinger(int id) {
  InputState& s = inputState();
  const auto it = s.index.find(id);
  return it == s.index.end() ? nullptr : &s.fingers[it->second];
}

}  // namespace

// A new world starts with no fingers down; each frame's touch list is made at its start.
struct Input::WorldHooks {
  static inline const World::HookRegistrar registrar{&Input::Reset, &Input::BeginFrame};
};

std::span<const Touch> Input::Touches() { return inputState().touches; }
bool Input::MultiTouchEnabled() { return inputState().multiTouch; }
void Input::SetMultiTouchEnabled(bool enabled) { inputState().multiTouch = enabled; }
CursorLockMode Input::CursorLock() { return inputState().lock; }
void Input::SetCursorLock(CursorLockMode mode) { inputState().lock = mode; }

void Input::PressFinger(int fingerId, Vector2 position) {
  if (InputRecording::Active()) InputRecording::NoteFinger(RecordedInput::Kind::Press, fingerId, position);
  if (InputFinger* f = FindInputFinger(fingerId)) {
    // Down again before a frame saw it go up: this touch still ends, and a new one begins after.
    if (f->up) f->downAgain = true;
    f->position = position;
    return;
  }
  InputState& s = inputState();
  s.index.emplace(fingerId, s.fingers.size());
  s.fingers.push_back({fingerId, position, position, false, false, false, false});
}

void Input::MoveFinger(int fingerId, Vector2 position) {
  if (InputRecording::Active()) InputRecording::NoteFinger(RecordedInput::Kind::Move, fingerId, position);
  if (InputFinger* f = FindInputFinger(fingerId)) f->position = position;
}

void Input::ReleaseFinger(int fingerId) {
  if (InputRecording::Active()) InputRecording::NoteFinger(RecordedInput::Kind::Release, fingerId, {});
  if (InputFinger* f = FindInputFinger(fingerId)) f->up = true;
}

void Input::CancelFinger(int fingerId) {
  if (InputRecording::Active()) InputRecording::NoteFinger(RecordedInput::Kind::Cancel, fingerId, {});
  if (InputFinger* f = FindInputFinger(fingerId)) {
    f->up = true;
    f->canceled = true;
  }
}

bool Input::IsFingerDown(int fingerId) {
  const InputFinger* f = FindInputFinger(fingerId);
  return f && (!f->up || f->downAgain);
}

bool Input::InputStepDone() { return inputState().inputFrame == Time::FrameCount(); }

void Input::BeginFrame() {
  InputState& s = inputState();
  s.inputFrame = Time::FrameCount();
  s.touches.clear();
  s.index.clear();
  size_t kept = 0;
  for (size_t i = 0; i < s.fingers.size(); ++i) {
    InputFinger f = s.fingers[i];
    Touch t;
    t.fingerId = f.id;
    t.position = f.position;
    t.deltaPosition = f.seen ? f.position - f.reported : Vector2::Zero();
    bool over = false;
    if (!f.seen) {
      // A press always shows as a began touch first, even when it was released before this frame.
      t.phase = TouchPhase::Began;
      f.seen = true;
    } else if (f.up) {
      t.phase = f.canceled ? TouchPhase::Canceled : TouchPhase::Ended;
      over = true;
    } else {
      t.phase = f.position == f.reported ? TouchPhase::Stationary : TouchPhase::Moved;
    }
    f.reported = f.position;
    if (!s.multiTouch && !s.touches.empty()) {
      // Only the first finger is reported; the others still keep their inputState.
    } else {
      s.touches.push_back(t);
    }
    if (over) {
      if (!f.downAgain) continue;
      f = {f.id, f.position, f.position, false, false, false, false};
    }
    s.index.emplace(f.id, kept);
    s.fingers[kept++] = f;
  }
  s.fingers.resize(kept);
}

void Input::Reset() { inputState() = InputState{}; }

}  // namespace engine
