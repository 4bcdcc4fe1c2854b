#pragma once
// Silences the process's standard error (file descriptor 2) for as long as it lives: the sound
// libraries print their own lines there while a device is looked for (nine lines of ALSA and
// OpenAL noise on a machine without a sound card), and the game says what matters in one line of
// its own. Everything written meanwhile is dropped; the old standard error comes back at the end
// of the scope. Nothing is silenced if /dev/null cannot be opened.
namespace engine {

class QuietStderr {
 public:
  QuietStderr();
  ~QuietStderr();
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

  bool Active() const { return saved_ >= 0; }

 private:
  int saved_ = -1;
};

}  // namespace engine
