#pragma once
// The two kinds of voice the game's sounds are written with: a tone and a burst of noise. The
// built-in sound table and the music are both written with them.
#include "content/GameData.h"

namespace content {

// A tone of `shape` at `hz` from `start` for `length` seconds, gliding to `endHz` when that is not
// 0, falling to 1/e every `decay` seconds (0 holds).
SoundVoice Tone(VoiceShape shape, float hz, float start, float length, float volume, float decay = 0.0f,
                float endHz = 0.0f);
// Noise from `start` for `length` seconds, sharp at its start and darkened by a low-pass at
// `lowPassHz`.
SoundVoice Noise(float start, float length, float volume, float decay, float lowPassHz);

}  // namespace content
