#pragma once
// Writes down every finger press, move, release and cancel, every change of what the keys and pads
// hold (aim and fire) and every button click while it is on,
// with the frame to play each one back at, so a session can be replayed exactly.
//
// Fingers only count at the next frame's input step, so a finger event is stamped with the frame
// whose input step takes it in. A click acts at once: it is stamped with its own frame and
// whether it came before that frame's input step (the device pump) or after it (a tick).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/math/Vector2.h"

namespace engine {

struct RecordedInput {
  // Hold: the keys' and pads' held aim (`position`) and fire (`finger` 1, else 0) from then on.
  enum class Kind { Press, Move, Release, Cancel, Click, Hold };
  Kind kind = Kind::Press;
  uint64_t frame = 0;
  bool inFrame = false;  // clicks: after the frame's input step
  int finger = 0;
  Vector2 position;
  std::string button;  // clicks: the button's object path from its root

  bool operator==(const RecordedInput&) const = default;
};

class InputRecording {
 public:
  // Starts a fresh log (dropping one under way).
  static void Start();
  // Ends the log and hands it over; empty when none was under way.
  static std::vector<RecordedInput> Stop();
  static bool Active();

  // Called by the input and the buttons.
  static void NoteFinger(RecordedInput::Kind kind, int finger, Vector2 position);
  static void NoteClick(std::string buttonPath);
  // While set, input comes in between frames (a window frozen under its pause menu, pumping its
  // input with no frame running): a click then counts as made in the next frame's device pump,
  // as the fingers already do.
  static void SetBetweenFrames(bool between);
  // Called by Controls when what the keys and pads hold changes.
  static void NoteHold(Vector2 aim, bool fire);
};

}  // namespace engine
