#pragma once
// Every sound the stage plays, synthesized from the sound table of data/sounds.json: the clips
// the game's components ask for by name ("shot", "enemyHit", "explosion", "health", "ammo"), the
// global sounds of the audio manager, the loot's coin, and the music for the menu and for the run
// (tunes written in code, with their tempo and chords from the data).
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace content {

struct Sounds {
  using Clip = std::shared_ptr<const engine::AudioClip>;

  // Asked for by name through LocalAudio.
  Clip Shot;       // "shot": the gun's crack
  Clip EnemyHit;   // "enemyHit": a round off armour
  Clip Explosion;  // "explosion": a biker or an obstacle going up
  Clip Health;     // "health": a health pickup
  Clip Ammo;       // "ammo": an ammunition pickup
  // The audio manager's sources and the loot.
  Clip Click;
  Clip Death;
  Clip Token;
  Clip Score;
  Clip SkinSwitch;
  Clip Coin;
  // Looping music.
  Clip MenuMusic;
  Clip RunMusic;

  // Made on first use, and again after the data has been read again; each clip's samples are
  // made when first read (a device's thread reads them ahead; headless reads none).
  static const Sounds& Get();
  // Every clip by its name, for tables and checks.
  std::vector<std::pair<std::string_view, Clip>> Table() const;
  // The clip of a name from Table(), or null.
  Clip ByName(std::string_view name) const;
};

}  // namespace content
