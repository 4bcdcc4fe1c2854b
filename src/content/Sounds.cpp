#include "content/Sounds.h"

#include <functional>
#include <string>

#include "content/GameData.h"
#include "content/SoundVoices.h"
#include "platform/audio/Audio.h"
#include "platform/audio/SoundSynth.h"
#include "platform/base/Threads.h"

namespace content {

namespace {

using engine::SoundSynth;
using Shape = VoiceShape;

// A voice as the synthesiser takes it.
SoundSynth::Voice Synth(const SoundVoice& voice) {
  SoundSynth::Voice v;
  v.Shape = static_cast<SoundSynth::Wave>(voice.Shape);
  v.StartHz = voice.Hz;
  v.EndHz = voice.EndHz;
  v.Start = voice.Start;
  v.Length = voice.Length;
  v.Attack = voice.Attack;
  v.Decay = voice.Decay;
  v.Volume = voice.Volume;
  v.LowPassHz = voice.LowPassHz;
  return v;
}

// A sound of the data's table, mixed from its voices.
Sounds::Clip Synthesize(const SoundClip& clip) {
  SoundSynth s(clip.Seconds, false, engine::AudioClip::kDefaultSampleRate, static_cast<uint32_t>(clip.NoiseSeed));
  for (const SoundVoice& voice : clip.Voices) s.Add(Synth(voice));
  return s.Make(clip.Name, clip.Peak);
}

// A clip of the length it will have, made when first read.
Sounds::Clip Later(std::string name, float seconds, std::function<Sounds::Clip()> make) {
  return engine::AudioClip::Deferred(std::move(name), SoundSynth::FramesFor(seconds), 1,
                                     engine::AudioClip::kDefaultSampleRate, std::move(make));
}

Sounds::Clip MakeClip(const SoundsData& data, std::string_view name) {
  // The loader keeps only a table that has every name.
  const SoundClip* clip = data.Find(name);
  if (!clip) return nullptr;
  return Later(clip->Name, clip->Seconds, [clip = *clip] { return Synthesize(clip); });
}

// Four bars of chords (A minor, F, C and G as shipped): by their roots in semitones from A4, and
// their thirds (3 minor, 4 major).
struct Chords {
  int Roots[4];
  int Thirds[4];
  explicit Chords(const SoundsData::MusicData& music) {
    for (size_t bar = 0; bar < 4; ++bar) {
      Roots[bar] = bar < music.Roots.size() ? static_cast<int>(music.Roots[bar]) : 0;
      Thirds[bar] = bar < music.Thirds.size() ? static_cast<int>(music.Thirds[bar]) : 4;
    }
  }
};

float MenuMusicSeconds(const SoundsData::MusicData& music) { return 16 * 60.0f / music.MenuBeatsPerMinute; }
float RunMusicSeconds(const SoundsData::MusicData& music) { return 32 * 60.0f / music.RunBeatsPerMinute; }

// The menu: a slow arpeggio over soft bass notes, calm enough to sit under the panels.
Sounds::Clip MakeMenuMusic(const SoundsData::MusicData& music) {
  const Chords chords(music);
  const int* roots = chords.Roots;
  const int* thirds = chords.Thirds;
  const float beatSeconds = 60.0f / music.MenuBeatsPerMinute;
  SoundSynth s(MenuMusicSeconds(music), true, engine::AudioClip::kDefaultSampleRate, 21);
  for (int bar = 0; bar < 4; ++bar) {
    const float barStart = static_cast<float>(bar * 4) * beatSeconds;
    const int root = roots[bar];
    s.Add(Synth(Tone(Shape::Sine, SoundSynth::NoteHz(root - 24), barStart, 4 * beatSeconds, 0.45f, 2.5f)));
    s.Add(Synth(Tone(Shape::Triangle, SoundSynth::NoteHz(root - 12), barStart, 4 * beatSeconds, 0.12f, 3.0f)));
    const int arpeggio[8] = {0, thirds[bar], 7, 12, 7, thirds[bar] + 12, 7, thirds[bar]};
    for (int step = 0; step < 8; ++step) {
      SoundVoice note =
          Tone(Shape::Triangle, SoundSynth::NoteHz(root + arpeggio[step]),
               barStart + static_cast<float>(step) * beatSeconds * 0.5f, beatSeconds * 0.9f, 0.22f, 0.35f);
      note.Attack = 0.01f;
      s.Add(Synth(note));
    }
  }
  return s.Make("menuMusic", 0.6f);
}

// The run: a driving kick, off-beat hats, an eighth-note bass and a short lead over the same
// chords, twice through.
Sounds::Clip MakeRunMusic(const SoundsData::MusicData& music) {
  const Chords chords(music);
  const int* roots = chords.Roots;
  const float beatSeconds = 60.0f / music.RunBeatsPerMinute;
  SoundSynth s(RunMusicSeconds(music), true, engine::AudioClip::kDefaultSampleRate, 22);
  const int lead[2][8] = {{12, 10, 7, 10, 12, 15, 14, 10}, {7, 10, 12, 15, 17, 15, 12, 10}};
  for (int pass = 0; pass < 2; ++pass) {
    for (int bar = 0; bar < 4; ++bar) {
      const float barStart = static_cast<float>(pass * 16 + bar * 4) * beatSeconds;
      const int root = roots[bar];
      for (int beat = 0; beat < 4; ++beat) {
        const float t = barStart + static_cast<float>(beat) * beatSeconds;
        s.Add(Synth(Tone(Shape::Sine, 150.0f, t, 0.22f, 0.9f, 0.07f, 42.0f)));       // kick
        s.Add(Synth(Noise(t + beatSeconds * 0.5f, 0.06f, 0.18f, 0.015f, 9000.0f)));  // hat
        if (beat % 2 == 1) s.Add(Synth(Noise(t, 0.18f, 0.35f, 0.05f, 3500.0f)));     // snare
      }
      for (int step = 0; step < 8; ++step) {
        SoundVoice bass =
            Tone(Shape::Square, SoundSynth::NoteHz(root - 24 + (step % 2 ? 12 : 0)),
                 barStart + static_cast<float>(step) * beatSeconds * 0.5f, beatSeconds * 0.45f, 0.16f, 0.12f);
        bass.LowPassHz = 900.0f;
        s.Add(Synth(bass));
      }
      if (pass == 1 || bar % 2 == 1) {
        for (int step = 0; step < 8; ++step) {
          SoundVoice note =
              Tone(Shape::Triangle, SoundSynth::NoteHz(root + lead[bar % 2][step]),
                   barStart + static_cast<float>(step) * beatSeconds * 0.5f, beatSeconds * 0.4f, 0.14f, 0.15f);
          s.Add(Synth(note));
        }
      }
    }
  }
  return s.Make("runMusic", 0.7f);
}

}  // namespace

const Sounds& Sounds::Get() {
  // Made again when the data has been read again (the window's F5).
  static Sounds sounds;
  static int generation = -1;
  const SoundsData& data = Data().Sounds;  // read first: a first read counts as a load
  if (generation == DataGeneration()) return sounds;
  generation = DataGeneration();
  sounds.Shot = MakeClip(data, "shot");
  sounds.EnemyHit = MakeClip(data, "enemyHit");
  sounds.Explosion = MakeClip(data, "explosion");
  sounds.Health = MakeClip(data, "health");
  sounds.Ammo = MakeClip(data, "ammo");
  sounds.Click = MakeClip(data, "click");
  sounds.Death = MakeClip(data, "death");
  sounds.Token = MakeClip(data, "token");
  sounds.Score = MakeClip(data, "score");
  sounds.SkinSwitch = MakeClip(data, "skinSwitch");
  sounds.Coin = MakeClip(data, "coin");
  sounds.MenuMusic =
      Later("menuMusic", MenuMusicSeconds(data.Music), [music = data.Music] { return MakeMenuMusic(music); });
  sounds.RunMusic =
      Later("runMusic", RunMusicSeconds(data.Music), [music = data.Music] { return MakeRunMusic(music); });
  // Only a device reads the samples. With one installed they are made on a thread of their own,
  // the menu's first, so that a sound's first play rarely waits for it (one that comes before its
  // turn is made there and then). The thread holds its own list of the clips; one still making
  // the last data's sounds is stopped and joined first, as is the last at exit. A build without
  // threads makes them all here, while the stage loads: made on first play, the run's music
  // would stall the frame that starts the run.
  static engine::StoppableThread maker;
  maker.Stop();
  if (!engine::Audio::Recorder()) {
    std::vector<Clip> clips{sounds.MenuMusic, sounds.Click,      sounds.Shot,    sounds.EnemyHit, sounds.Explosion,
                            sounds.Coin,      sounds.Health,     sounds.Ammo,    sounds.Token,    sounds.Score,
                            sounds.Death,     sounds.SkinSwitch, sounds.RunMusic};
    auto make = [clips = std::move(clips)](const std::atomic<bool>& stop) {
      for (const Clip& clip : clips) {
        if (stop) return;
        if (clip) clip->Samples();
      }
    };
    if (engine::kThreadsAvailable) {
      maker.Start(std::move(make));
    } else {
      const std::atomic<bool> never{false};
      make(never);
    }
  }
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
