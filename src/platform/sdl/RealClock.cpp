/*
 * Turns SDL's performance counter into seconds, reading its frequency once, and sleeps in whole
 * milliseconds, dropping any fraction.
 */
#include "platform/sdl/RealClock.h"

#include <SDL.h>

namespace engine {

double RealClock::Seconds() {
  static const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  return static_cast<double>(SDL_GetPerformanceCounter()) / frequency;
}

void RealClock::Sleep(double seconds) {
  if (seconds <= 0.0) return;
  SDL_Delay(static_cast<uint32_t>(seconds * 1000.0));
}

}  // namespace engine
