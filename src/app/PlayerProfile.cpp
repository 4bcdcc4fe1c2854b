#include "app/PlayerProfile.h"

namespace app {

const std::array<PlayerProfile, 3>& PlayerProfile::All() {
  // Reaction times of people aiming at something that pops up: about 400 ms for someone new to
  // the game, 250 ms for a practised player, 150 ms for a quick one.
  static const std::array<PlayerProfile, 3> profiles{{
      {"novice", 0.40f, 0.16f, 0.55f, 34.0f, 0.55f},
      {"competent", 0.25f, 0.28f, 0.30f, 18.0f, 0.35f},
      {"expert", 0.15f, 0.38f, 0.12f, 7.0f, 0.2f},
  }};
  return profiles;
}

const PlayerProfile& PlayerProfile::Competent() { return All()[1]; }

const PlayerProfile* PlayerProfile::Find(std::string_view name) {
  for (const PlayerProfile& p : All()) {
    if (p.Name == name) return &p;
  }
  return nullptr;
}

}  // namespace app
