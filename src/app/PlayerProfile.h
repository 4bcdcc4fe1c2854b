#pragma once
// How well the built-in player plays, modelled on people, so that balance speaks of people: the
// time it takes to act on a new target, how fast its hand moves, how far its first sweep runs past
// the target and how quickly it corrects.
#include <array>
#include <string_view>

namespace app {

struct PlayerProfile {
  std::string_view Name;
  float ReactionTime = 0.25f;  // seconds from a new target to the first move towards it
  float Gain = 0.3f;           // share of the aiming error the finger closes each 1/60 s
  float Overshoot = 0.3f;      // share of the jump to a new target that the first sweep runs past it
  float Spread = 16.0f;        // pixels of random aiming error on each new target
  float CorrectTime = 0.3f;    // seconds over which the overshoot and the error fade

  static const std::array<PlayerProfile, 3>& All();  // novice, competent, expert
  static const PlayerProfile& Competent();           // the default
  // The profile of that name, or null.
  static const PlayerProfile* Find(std::string_view name);
};

}  // namespace app
