#pragma once
// Real time for the window loop: a steady count of seconds and a wait, from SDL's
// high-resolution counter.
namespace engine {

class RealClock {
 public:
  // Seconds since some fixed moment; only differences mean anything.
  static double Seconds();
  // Waits about `seconds` (nothing for zero or less).
  static void Sleep(double seconds);
};

}  // namespace engine
