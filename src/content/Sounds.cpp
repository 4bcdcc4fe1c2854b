#include "content/Sounds.h"

#include <stop_token>
#include <string>
#include <thread>

#include "platform/audio/Audio.h"
#include "platform/audio/SoundSynth.h"

namespace content {

namespace {

using engine::SoundSynth;
using Wave = SoundSynth::Wave;
using Voice = SoundSynth::Voice;

Voice Tone(Wave shape, float hz, float start, float length, float volume, float decay = 0.0f, float endHz = 0.0f) {
  Voice v;
  v.Shape = shape;
  v.StartHz = hz;
  v.EndHz = endHz;
  v.Start = start;
  v.Length = length;
  v.Volume = volume;
  v.Decay = decay;
  return v;
}

Voice Noise(float start, float length, float volume, float decay, float lowPassHz) {
  Voice v = Tone(Wave::Noise, 1.0f, start, length, volume, decay);
  v.LowPassHz = lowPassHz;
  v.Attack = 0.001f;
  return v;
}

constexpr float kShotSeconds = 0.16f;
Sounds::Clip MakeShot() {
  SoundSynth s(kShotSeconds, false, engine::AudioClip::kDefaultSampleRate, 11);
  s.Add(Noise(0.0f, 0.16f, 0.9f, 0.035f, 5000.0f));
  s.Add(Tone(Wave::Square, 320.0f, 0.0f, 0.08f, 0.35f, 0.02f, 70.0f));
  return s.Make("shot", 0.8f);
}

constexpr float kEnemyHitSeconds = 0.12f;
Sounds::Clip MakeEnemyHit() {
  SoundSynth s(kEnemyHitSeconds, false, engine::AudioClip::kDefaultSampleRate, 12);
  s.Add(Tone(Wave::Square, 1900.0f, 0.0f, 0.09f, 0.3f, 0.025f, 1300.0f));
  s.Add(Tone(Wave::Sine, 2600.0f, 0.0f, 0.12f, 0.25f, 0.04f));
  s.Add(Noise(0.0f, 0.03f, 0.4f, 0.008f, 8000.0f));
  return s.Make("enemyHit", 0.6f);
}

constexpr float kExplosionSeconds = 1.1f;
Sounds::Clip MakeExplosion() {
  SoundSynth s(kExplosionSeconds, false, engine::AudioClip::kDefaultSampleRate, 13);
  s.Add(Noise(0.0f, 1.1f, 1.0f, 0.28f, 900.0f));
  s.Add(Noise(0.0f, 0.25f, 0.6f, 0.05f, 4000.0f));
  s.Add(Tone(Wave::Sine, 110.0f, 0.0f, 0.8f, 0.8f, 0.25f, 32.0f));
  return s.Make("explosion", 0.9f);
}

constexpr float kHealthSeconds = 0.45f;
Sounds::Clip MakeHealth() {
  SoundSynth s(kHealthSeconds);
  const int notes[] = {3, 7, 10, 15};  // C, E, G, C up from A4
  for (int i = 0; i < 4; ++i)
    s.Add(Tone(Wave::Sine, SoundSynth::NoteHz(notes[i]), 0.07f * static_cast<float>(i), 0.25f, 0.4f, 0.12f));
  return s.Make("health", 0.6f);
}

constexpr float kAmmoSeconds = 0.22f;
Sounds::Clip MakeAmmo() {
  SoundSynth s(kAmmoSeconds, false, engine::AudioClip::kDefaultSampleRate, 14);
  s.Add(Tone(Wave::Square, 420.0f, 0.0f, 0.05f, 0.3f, 0.015f));
  s.Add(Noise(0.0f, 0.04f, 0.3f, 0.01f, 6000.0f));
  s.Add(Tone(Wave::Square, 640.0f, 0.09f, 0.06f, 0.3f, 0.02f));
  s.Add(Noise(0.09f, 0.05f, 0.3f, 0.012f, 6000.0f));
  return s.Make("ammo", 0.6f);
}

constexpr float kClickSeconds = 0.06f;
Sounds::Clip MakeClick() {
  SoundSynth s(kClickSeconds);
  s.Add(Tone(Wave::Triangle, 900.0f, 0.0f, 0.06f, 0.5f, 0.015f, 1500.0f));
  return s.Make("click", 0.6f);
}

constexpr float kDeathSeconds = 1.4f;
Sounds::Clip MakeDeath() {
  SoundSynth s(kDeathSeconds, false, engine::AudioClip::kDefaultSampleRate, 7);
  s.Add(Tone(Wave::Saw, 392.0f, 0.0f, 1.3f, 0.35f, 0.6f, 55.0f));
  s.Add(Tone(Wave::Saw, 389.0f, 0.0f, 1.3f, 0.25f, 0.6f, 53.0f));
  s.Add(Noise(0.0f, 1.4f, 0.6f, 0.4f, 600.0f));
  return s.Make("death", 0.8f);
}

constexpr float kTokenSeconds = 0.4f;
Sounds::Clip MakeToken() {
  SoundSynth s(kTokenSeconds);
  s.Add(Tone(Wave::Sine, SoundSynth::NoteHz(14), 0.0f, 0.35f, 0.4f, 0.15f));
  s.Add(Tone(Wave::Sine, SoundSynth::NoteHz(19), 0.06f, 0.34f, 0.4f, 0.15f));
  return s.Make("token", 0.6f);
}

constexpr float kScoreSeconds = 0.7f;
Sounds::Clip MakeScore() {
  SoundSynth s(kScoreSeconds);
  const int notes[] = {0, 4, 7, 12, 16};
  for (int i = 0; i < 5; ++i)
    s.Add(Tone(Wave::Triangle, SoundSynth::NoteHz(notes[i]), 0.08f * static_cast<float>(i), 0.3f, 0.35f, 0.12f));
  return s.Make("score", 0.6f);
}

constexpr float kSkinSwitchSeconds = 0.35f;
Sounds::Clip MakeSkinSwitch() {
  SoundSynth s(kSkinSwitchSeconds, false, engine::AudioClip::kDefaultSampleRate, 15);
  Voice whoosh = Noise(0.0f, 0.35f, 0.5f, 0.0f, 2500.0f);
  whoosh.Attack = 0.15f;
  s.Add(whoosh);
  s.Add(Tone(Wave::Sine, 500.0f, 0.0f, 0.3f, 0.3f, 0.1f, 1200.0f));
  return s.Make("skinSwitch", 0.5f);
}

constexpr float kCoinSeconds = 0.18f;
Sounds::Clip MakeCoin() {
  // Its length holds the collected loot's holder a moment: kept at the 0.18 s the stage is tuned to.
  SoundSynth s(kCoinSeconds);
  s.Add(Tone(Wave::Square, SoundSynth::NoteHz(26), 0.0f, 0.06f, 0.2f));          // B5
  s.Add(Tone(Wave::Square, SoundSynth::NoteHz(31), 0.06f, 0.12f, 0.2f, 0.05f));  // E6
  return s.Make("coin", 0.45f);
}

// Four bars of A minor, F, C and G: chords by their roots in semitones from A4.
constexpr int kRoots[4] = {0, -4, -9, -2};
constexpr int kThirds[4] = {3, 4, 4, 4};  // minor on A, major on the others

// The menu: a slow arpeggio over soft bass notes, calm enough to sit under the panels.
constexpr float kMenuBeat = 60.0f / 84.0f;
constexpr float kMenuMusicSeconds = 16 * kMenuBeat;
Sounds::Clip MakeMenuMusic() {
  constexpr float kBeat = kMenuBeat;
  SoundSynth s(kMenuMusicSeconds, true, engine::AudioClip::kDefaultSampleRate, 21);
  for (int bar = 0; bar < 4; ++bar) {
    const float barStart = static_cast<float>(bar * 4) * kBeat;
    const int root = kRoots[bar];
    s.Add(Tone(Wave::Sine, SoundSynth::NoteHz(root - 24), barStart, 4 * kBeat, 0.45f, 2.5f));
    s.Add(Tone(Wave::Triangle, SoundSynth::NoteHz(root - 12), barStart, 4 * kBeat, 0.12f, 3.0f));
    const int arpeggio[8] = {0, kThirds[bar], 7, 12, 7, kThirds[bar] + 12, 7, kThirds[bar]};
    for (int step = 0; step < 8; ++step) {
      Voice note = Tone(Wave::Triangle, SoundSynth::NoteHz(root + arpeggio[step]),
                        barStart + static_cast<float>(step) * kBeat * 0.5f, kBeat * 0.9f, 0.22f, 0.35f);
      note.Attack = 0.01f;
      s.Add(note);
    }
  }
  return s.Make("menuMusic", 0.6f);
}

// The run: a driving kick, off-beat hats, an eighth-note bass and a short lead over the same
// chords, twice through.
constexpr float kRunBeat = 60.0f / 132.0f;
constexpr float kRunMusicSeconds = 32 * kRunBeat;
Sounds::Clip MakeRunMusic() {
  constexpr float kBeat = kRunBeat;
  SoundSynth s(kRunMusicSeconds, true, engine::AudioClip::kDefaultSampleRate, 22);
  const int lead[2][8] = {{12, 10, 7, 10, 12, 15, 14, 10}, {7, 10, 12, 15, 17, 15, 12, 10}};
  for (int pass = 0; pass < 2; ++pass) {
    for (int bar = 0; bar < 4; ++bar) {
      const float barStart = static_cast<float>(pass * 16 + bar * 4) * kBeat;
      const int root = kRoots[bar];
      for (int beat = 0; beat < 4; ++beat) {
        const float t = barStart + static_cast<float>(beat) * kBeat;
        s.Add(Tone(Wave::Sine, 150.0f, t, 0.22f, 0.9f, 0.07f, 42.0f));     // kick
        s.Add(Noise(t + kBeat * 0.5f, 0.06f, 0.18f, 0.015f, 9000.0f));     // hat
        if (beat % 2 == 1) s.Add(Noise(t, 0.18f, 0.35f, 0.05f, 3500.0f));  // snare
      }
      for (int step = 0; step < 8; ++step) {
        Voice bass = Tone(Wave::Square, SoundSynth::NoteHz(root - 24 + (step % 2 ? 12 : 0)),
                          barStart + static_cast<float>(step) * kBeat * 0.5f, kBeat * 0.45f, 0.16f, 0.12f);
        bass.LowPassHz = 900.0f;
        s.Add(bass);
      }
      if (pass == 1 || bar % 2 == 1) {
        for (int step = 0; step < 8; ++step) {
          Voice note = Tone(Wave::Triangle, SoundSynth::NoteHz(root + lead[bar % 2][step]),
                            barStart + static_cast<float>(step) * kBeat * 0.5f, kBeat * 0.4f, 0.14f, 0.15f);
          s.Add(note);
        }
      }
    }
  }
  return s.Make("runMusic", 0.7f);
}

// A clip of the length it will have, made when first read.
Sounds::Clip Later(std::string name, float seconds, Sounds::Clip (*make)()) {
  return engine::AudioClip::Deferred(std::move(name), SoundSynth::FramesFor(seconds), 1,
                                     engine::AudioClip::kDefaultSampleRate, make);
}

}  // namespace

const Sounds& Sounds::Get() {
  static const Sounds sounds = [] {
    Sounds s;
    s.Shot = Later("shot", kShotSeconds, MakeShot);
    s.EnemyHit = Later("enemyHit", kEnemyHitSeconds, MakeEnemyHit);
    s.Explosion = Later("explosion", kExplosionSeconds, MakeExplosion);
    s.Health = Later("health", kHealthSeconds, MakeHealth);
    s.Ammo = Later("ammo", kAmmoSeconds, MakeAmmo);
    s.Click = Later("click", kClickSeconds, MakeClick);
    s.Death = Later("death", kDeathSeconds, MakeDeath);
    s.Token = Later("token", kTokenSeconds, MakeToken);
    s.Score = Later("score", kScoreSeconds, MakeScore);
    s.SkinSwitch = Later("skinSwitch", kSkinSwitchSeconds, MakeSkinSwitch);
    s.Coin = Later("coin", kCoinSeconds, MakeCoin);
    s.MenuMusic = Later("menuMusic", kMenuMusicSeconds, MakeMenuMusic);
    s.RunMusic = Later("runMusic", kRunMusicSeconds, MakeRunMusic);
    return s;
  }();
  // Only a device reads the samples. With one installed they are made on a thread of their own,
  // the menu's first, so that a sound's first play rarely waits for it (one that comes before its
  // turn is made there and then); the thread is joined at exit.
  static const std::jthread maker = [] {
    if (engine::Audio::Recorder()) return std::jthread();
    return std::jthread([](std::stop_token stop) {
      for (const Clip& clip :
           {sounds.MenuMusic, sounds.Click, sounds.Shot, sounds.EnemyHit, sounds.Explosion, sounds.Coin, sounds.Health,
            sounds.Ammo, sounds.Token, sounds.Score, sounds.Death, sounds.SkinSwitch, sounds.RunMusic}) {
        if (stop.stop_requested()) return;
        clip->Samples();
      }
    });
  }();
  return sounds;
}

std::vector<std::pair<std::string_view, Sounds::Clip>> Sounds::Table() const {
  return {{"shot", Shot},        {"enemyHit", EnemyHit},     {"explosion", Explosion}, {"health", Health},
          {"ammo", Ammo},        {"click", Click},           {"death", Death},         {"token", Token},
          {"score", Score},      {"skinSwitch", SkinSwitch}, {"coin", Coin},           {"menuMusic", MenuMusic},
          {"runMusic", RunMusic}};
}

Sounds::Clip Sounds::ByName(std::string_view name) const {
  for (const auto& [n, clip] : Table()) {
    if (n == name) return clip;
  }
  return nullptr;
}

}  // namespace content
