#pragma once
// The sound device: the engine's audio voices played through OpenAL Soft, on the default output
// device for the app or on a loopback device that tests render into memory.
//
// Each voice owns one main AL source and up to kOneShotSources one-shot AL sources, made the first
// time they are needed (many voices only ever sound one-shots, and a device has a few hundred
// sources in all). One-shots take a free one-shot source, or steal the one started longest ago.
// Clips become AL buffers on first play, one per clip, freed once the clip is gone and no source
// holds it.
//
// Coordinates: the engine is left-handed (z forward), OpenAL right-handed, so z is negated on the
// way in and the listener keeps OpenAL's default orientation, facing the engine's +z with +y up.
// Distance: inverse distance, clamped, full gain within 1 unit, no further fall beyond 500.
// Spatial blend b: 0 plays flat (relative to the listener, at its origin: no fall-off, no
// panning); 1 plays at the source's position; in between the source is heard from b times its
// real offset from the listener, so both fall-off and panning grow with b. Stereo clips are
// never positioned (OpenAL plays them flat whatever the blend).
// Pitch 0 holds the voice: its AL sources are paused and resume where they were on a pitch > 0.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace engine {

class OpenAlBackend final : public AudioBackend {
 public:
  static constexpr int kOneShotSources = 4;

  enum class BufferFormat { Float32, Int16 };

  // What one AL source of a voice is doing, for tests and diagnostics.
  struct ChannelProbe {
    bool exists = false;   // the AL source has been made
    bool playing = false;  // AL_PLAYING
    bool paused = false;   // AL_PAUSED (held at pitch 0)
    int sampleOffset = 0;  // AL_SAMPLE_OFFSET: clip frames played so far
    float gain = 0.0f;     // AL_GAIN as set
  };

  // The default output device (or the one named; null is the default). Null when there is no
  // device or it refuses a context; then one warning is logged and the caller should fall back
  // to the silent recorder (Audio::Use(nullptr)).
  static std::shared_ptr<OpenAlBackend> Open(const char* deviceName = nullptr);
  // A device that mixes only when Render is called: stereo float samples at `sampleRate`, no
  // HRTF, no limiter. Null with an error logged when loopback is unavailable or the rate is
  // refused. `buffers` picks how clips are stored (Int16 is also what a device without float
  // buffers gets).
  static std::shared_ptr<OpenAlBackend> OpenLoopback(int sampleRate, BufferFormat buffers = BufferFormat::Float32);

  ~OpenAlBackend() override;
  OpenAlBackend(const OpenAlBackend&) = delete;
  OpenAlBackend& operator=(const OpenAlBackend&) = delete;

  VoiceId CreateVoice(std::string_view name) override;
  void DestroyVoice(VoiceId voice) override;
  void Play(VoiceId voice, const std::shared_ptr<const AudioClip>& clip) override;
  void PlayOneShot(VoiceId voice, const std::shared_ptr<const AudioClip>& clip, float volumeScale) override;
  void Stop(VoiceId voice) override;
  void SetPitch(VoiceId voice, float pitch) override;
  void SetVolume(VoiceId voice, float volume) override;
  void SetLoop(VoiceId voice, bool loop) override;
  void SetSpatialBlend(VoiceId voice, float blend) override;
  void SetPosition(VoiceId voice, Vector3 position) override;
  void SetListenerVolume(float volume) override;
  void SetListenerPosition(Vector3 position) override;

  // Loopback only: mixes `frames` stereo frames (2 x frames floats) into `out`. False, with a
  // warning and `out` left alone, on a real device or for a negative count.
  bool Render(float* out, int frames);
  bool IsLoopback() const { return loopback_; }
  int SampleRate() const { return sampleRate_; }
  BufferFormat Buffers() const { return format_; }

  ChannelProbe MainChannel(VoiceId voice);
  // One entry per one-shot slot, made or not (kOneShotSources in all); empty for an unknown voice.
  std::vector<ChannelProbe> OneShotChannels(VoiceId voice);
  // Clip buffers currently held on the device.
  size_t BufferCount() const { return buffers_.size(); }
  size_t LiveVoiceCount() const { return voices_.size(); }

 private:
  struct Channel {
    unsigned source = 0;                    // AL source name, 0 until first needed
    std::shared_ptr<const AudioClip> clip;  // attached, so its buffer stays valid while heard
    float volumeScale = 1.0f;
    uint64_t started = 0;  // start order, for stealing the oldest one-shot
  };
  struct Voice {
    std::string name;
    float pitch = 1.0f;
    float volume = 1.0f;
    bool loop = false;
    float spatialBlend = 0.0f;
    Vector3 position;
    Channel main;
    Channel oneShots[kOneShotSources];
  };
  struct ClipBuffer {
    std::weak_ptr<const AudioClip> clip;
    unsigned buffer = 0;
  };

  OpenAlBackend(void* device, bool loopback, int sampleRate, BufferFormat format);
  bool MakeContext(const int* attributes);
  void Bind();
  Voice* Live(VoiceId voice, const char* call);
  // Makes the channel's AL source if it has none and gives it the voice's settings; false when
  // the device has no sources left.
  bool EnsureSource(Voice& v, Channel& c, bool oneShot);
  void ApplyPitch(const Voice& v, const Channel& c);
  void ApplyGain(const Voice& v, const Channel& c);
  void ApplyPlacement(const Voice& v, const Channel& c);
  // Attaches `clip` and starts it from the beginning (held at once when the pitch is 0).
  void Start(Voice& v, Channel& c, const std::shared_ptr<const AudioClip>& clip);
  unsigned BufferFor(const std::shared_ptr<const AudioClip>& clip);
  // Detaches clips from sources that have finished, then frees buffers of clips that are gone.
  void ReleaseUnused();
  void Detach(Channel& c);
  int SourceState(unsigned source);
  ChannelProbe Probe(const Channel& c);
  void Report(const char* what);

  // ALCdevice* and ALCcontext*, kept opaque so users of this header need no AL headers (and the
  // handle types differ between OpenAL Soft releases).
  void* device_ = nullptr;
  void* context_ = nullptr;
  bool loopback_ = false;
  int sampleRate_ = 0;
  BufferFormat format_ = BufferFormat::Float32;
  void* renderSamples_ = nullptr;  // alcRenderSamplesSOFT on a loopback device
  std::unordered_map<VoiceId, Voice> voices_;
  std::unordered_map<const AudioClip*, ClipBuffer> buffers_;
  VoiceId nextVoice_ = 1;
  uint64_t starts_ = 0;
  float listenerVolume_ = 1.0f;
  Vector3 listenerPosition_;
  bool warnedNoSources_ = false;
};

}  // namespace engine
