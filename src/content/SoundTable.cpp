// The built-in sound table: every sound's voices as the game ships them (data/sounds.json holds
// the same). Kept apart from the synthesis, so the data files' loader needs no audio code.
#include <cmath>

#include "content/GameData.h"
#include "content/SoundVoices.h"

namespace content {

// Fills in only what the arguments name; Attack and LowPassHz keep SoundVoice's own defaults, so a
// caller wanting others sets them on the result.
SoundVoice Tone(VoiceShape shape, float hz, float start, float length, float volume, float decay, float endHz) {
  SoundVoice v;
  v.Shape = shape;
  v.Hz = hz;
  v.EndHz = endHz;
  v.Start = start;
  v.Length = length;
  v.Volume = volume;
  v.Decay = decay;
  return v;
}

// Starts from a Tone with no end pitch, then sets the low-pass and a 1 ms attack. A noise that
// should swell in must overwrite Attack afterwards, as skinSwitch does.
SoundVoice Noise(float start, float length, float volume, float decay, float lowPassHz) {
  SoundVoice v = Tone(VoiceShape::Noise, 1.0f, start, length, volume, decay);
  v.LowPassHz = lowPassHz;
  v.Attack = 0.001f;
  return v;
}

namespace {

using Shape = VoiceShape;

// A note `semitone` steps from A4, as the synthesiser reckons it.
float NoteHz(int semitone) { return 440.0f * std::pow(2.0f, static_cast<float>(semitone) / 12.0f); }

// The values go in by position, so their order must match SoundClip's fields. Clips with noise in
// them each have a seed of their own here; those made only of tones pass 1.
SoundClip Clip(std::string name, float seconds, int32_t seed, float peak, std::vector<SoundVoice> voices) {
  return {std::move(name), seconds, seed, peak, std::move(voices)};
}

}  // namespace

// Builds a fresh list at each call. Sounds::Get looks the clips up by these names, and a name it
// cannot find leaves that sound null, so a rename has to be made in both places.
std::vector<SoundClip> SoundsData::BuiltInClips() {
  std::vector<SoundClip> clips;
  clips.push_back(
      Clip("shot", 0.16f, 11, 0.8f,
           {Noise(0.0f, 0.16f, 0.9f, 0.035f, 5000.0f), Tone(Shape::Square, 320.0f, 0.0f, 0.08f, 0.35f, 0.02f, 70.0f)}));
  clips.push_back(
      Clip("enemyHit", 0.12f, 12, 0.6f,
           {Tone(Shape::Square, 1900.0f, 0.0f, 0.09f, 0.3f, 0.025f, 1300.0f),
            Tone(Shape::Sine, 2600.0f, 0.0f, 0.12f, 0.25f, 0.04f), Noise(0.0f, 0.03f, 0.4f, 0.008f, 8000.0f)}));
  // Three layers: a long dark rumble, a short brighter burst that gives the blast its front, and a
  // sine falling from 110 to 32 Hz beneath them.
  clips.push_back(Clip("explosion", 1.1f, 13, 0.9f,
                       {Noise(0.0f, 1.1f, 1.0f, 0.28f, 900.0f), Noise(0.0f, 0.25f, 0.6f, 0.05f, 4000.0f),
                        Tone(Shape::Sine, 110.0f, 0.0f, 0.8f, 0.8f, 0.25f, 32.0f)}));
  {
    std::vector<SoundVoice> voices;
    // NoteHz turns these into pitches: 3 gives 440 * 2^(3/12), about 523 Hz, and 15 gives twice
    // that. The notes start 0.07 s apart, at 0, 0.07, 0.14 and 0.21 s, and overlap because each
    // lasts 0.25 s.
    const int notes[] = {3, 7, 10, 15};  // C, E, G, C up from A4
    voices.reserve(4);
    for (int i = 0; i < 4; ++i)
      voices.push_back(Tone(Shape::Sine, NoteHz(notes[i]), 0.07f * static_cast<float>(i), 0.25f, 0.4f, 0.12f));
    clips.push_back(Clip("health", 0.45f, 1, 0.6f, voices));
  }
  // Two clacks 0.09 s apart, each a square tone with a noise burst starting together; the second
  // is pitched higher.
  clips.push_back(
      Clip("ammo", 0.22f, 14, 0.6f,
           {Tone(Shape::Square, 420.0f, 0.0f, 0.05f, 0.3f, 0.015f), Noise(0.0f, 0.04f, 0.3f, 0.01f, 6000.0f),
            Tone(Shape::Square, 640.0f, 0.09f, 0.06f, 0.3f, 0.02f), Noise(0.09f, 0.05f, 0.3f, 0.012f, 6000.0f)}));
  clips.push_back(Clip("click", 0.06f, 1, 0.6f, {Tone(Shape::Triangle, 900.0f, 0.0f, 0.06f, 0.5f, 0.015f, 1500.0f)}));
  // The two saws lie 3 Hz apart at the start and 2 Hz at the end, so they beat slowly against each
  // other as they fall.
  clips.push_back(
      Clip("death", 1.4f, 7, 0.8f,
           {Tone(Shape::Saw, 392.0f, 0.0f, 1.3f, 0.35f, 0.6f, 55.0f),
            Tone(Shape::Saw, 389.0f, 0.0f, 1.3f, 0.25f, 0.6f, 53.0f), Noise(0.0f, 1.4f, 0.6f, 0.4f, 600.0f)}));
  clips.push_back(Clip("token", 0.4f, 1, 0.6f,
                       {Tone(Shape::Sine, NoteHz(14), 0.0f, 0.35f, 0.4f, 0.15f),
                        Tone(Shape::Sine, NoteHz(19), 0.06f, 0.34f, 0.4f, 0.15f)}));
  {
    std::vector<SoundVoice> voices;
    // Starts 0.08 s apart put the fifth note at 0.32 s; it ends at 0.62 s, inside the clip's 0.7
    // s.
    const int notes[] = {0, 4, 7, 12, 16};
    voices.reserve(5);
    for (int i = 0; i < 5; ++i)
      voices.push_back(Tone(Shape::Triangle, NoteHz(notes[i]), 0.08f * static_cast<float>(i), 0.3f, 0.35f, 0.12f));
    clips.push_back(Clip("score", 0.7f, 1, 0.6f, voices));
  }
  {
    SoundVoice whoosh = Noise(0.0f, 0.35f, 0.5f, 0.0f, 2500.0f);
    // Replaces the 1 ms attack that Noise sets, so the sound swells in; its decay of 0 keeps it
    // from fading after that.
    whoosh.Attack = 0.15f;
    clips.push_back(
        Clip("skinSwitch", 0.35f, 15, 0.5f, {whoosh, Tone(Shape::Sine, 500.0f, 0.0f, 0.3f, 0.3f, 0.1f, 1200.0f)}));
  }
  // Its length holds the collected loot's holder a moment: kept at the 0.18 s the stage is tuned to.
  clips.push_back(Clip("coin", 0.18f, 1, 0.45f,
                       {Tone(Shape::Square, NoteHz(26), 0.0f, 0.06f, 0.2f),             // B5
                        Tone(Shape::Square, NoteHz(31), 0.06f, 0.12f, 0.2f, 0.05f)}));  // E6
  return clips;
}

}  // namespace content
