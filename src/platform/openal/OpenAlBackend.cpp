/*
 * Plays audio clips through OpenAL for numbered voices, on a real output device or on a loopback
 * device whose mix the caller pulls with Render. A voice holds its own settings and gets AL
 * sources only when a sound first needs one; EnsureSource then copies the settings onto it. Start
 * joins a source to the device buffer that BufferFor keeps per clip and shares between voices.
 * Channels own the clip they play while the buffer table only watches it, so a buffer can go once
 * its clip has no owner left.
 */
#include "platform/openal/OpenAlBackend.h"

#include <AL/al.h>
#include <AL/alc.h>
#if __has_include(<AL/alext.h>)
#include <AL/alext.h>
// Guards the code in OpenLoopback and Render that needs the function pointer types from alext.h.
#define CONVOY_AL_LOOPBACK 1
#else
// The browser's OpenAL (on WebAudio) has no extension header: no loopback devices, but it takes
// float samples under AL_EXT_float32's formats.
#define CONVOY_AL_LOOPBACK 0
#define AL_FORMAT_MONO_FLOAT32 0x10010
#define AL_FORMAT_STEREO_FLOAT32 0x10011
#endif

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/openal/QuietStderr.h"
#include "platform/base/Log.h"

namespace engine {
namespace {

// Within this distance a placed source plays at full gain. Beyond it, with the inverse model set
// in MakeContext and the default rolloff, gain is reference / distance, so 4 units away gives
// 0.25.
constexpr float kReferenceDistance = 1.0f;
// Attenuation stops growing here: a source farther away keeps the gain it has at 500, about 0.002,
// rather than fading to nothing.
constexpr float kMaxDistance = 500.0f;
// Enough for every voice of a busy stage to sound its main clip and a few one-shots; OpenAL Soft
// gives 256 unless asked.
constexpr int kMonoSources = 1024;
// Both source counts are requests made at context creation; EnsureSource still copes with running
// out.
constexpr int kStereoSources = 64;

ALCdevice* Dev(void* device) { return static_cast<ALCdevice*>(device); }
ALCcontext* Ctx(void* context) { return static_cast<ALCcontext*>(context); }

// Engine (left-handed, z forward) to OpenAL (right-handed, -z forward).
void SetAlPosition(ALuint source, Vector3 p) { alSource3f(source, AL_POSITION, p.x, p.y, -p.z); }

const char* AlErrorName(ALenum error) {
  switch (error) {
    case AL_INVALID_NAME: return "invalid name";
    case AL_INVALID_ENUM: return "invalid enum";
    case AL_INVALID_VALUE: return "invalid value";
    case AL_INVALID_OPERATION: return "invalid operation";
    case AL_OUT_OF_MEMORY: return "out of memory";
    default: return "unknown error";
  }
}

// The null check is needed because building a std::string from a null pointer is undefined.
std::string DeviceName(ALCdevice* device) {
  const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
  return name ? name : "unnamed device";
}

}  // namespace

OpenAlBackend::OpenAlBackend(void* device, bool loopback, int sampleRate, BufferFormat format)
    : device_(device), loopback_(loopback), sampleRate_(sampleRate), format_(format) {}

// A null deviceName asks for the default device. Returns null after a warning when no device or
// context can be had, so callers must be ready to run without a backend.
std::shared_ptr<OpenAlBackend> OpenAlBackend::Open(const char* deviceName) {
  ALCdevice* device = nullptr;
  {
    // Looking for a device, ALSA and OpenAL print their own reasons; the warning below is ours.
    QuietStderr quiet;
    device = alcOpenDevice(deviceName);
  }
  if (!device) {
    Log::Warning(std::string("Sound: no audio output device") +
                 (deviceName ? std::string(" named \"") + deviceName + "\"" : std::string()) +
                 " could be opened; the game plays silent");
    return nullptr;
  }
  ALCint frequency = 0;
  alcGetIntegerv(device, ALC_FREQUENCY, 1, &frequency);
  // The backend owns the device from here on, before anything else can fail. The format is
  // provisional until the extension check below.
  std::shared_ptr<OpenAlBackend> backend(new OpenAlBackend(device, false, frequency, BufferFormat::Float32));
  // Key and value pairs, ended by a single 0.
  const ALCint attributes[] = {ALC_MONO_SOURCES, kMonoSources, ALC_STEREO_SOURCES, kStereoSources, 0};
  if (!backend->MakeContext(attributes)) {
    Log::Warning("Sound: the audio device \"" + DeviceName(device) + "\" refused a context; the game plays silent");
    return nullptr;  // the destructor closes the device
  }
  // This asks the current context, so it has to come after MakeContext.
  if (!alIsExtensionPresent("AL_EXT_FLOAT32")) backend->format_ = BufferFormat::Int16;
  // Creating the context may change the device's mixing rate, so the value read earlier is
  // refreshed.
  alcGetIntegerv(device, ALC_FREQUENCY, 1, &frequency);
  backend->sampleRate_ = frequency;
  return backend;
}

// Makes a device that renders into memory through Render instead of playing. The requested buffer
// format is kept only if the context supports float samples; otherwise clips are uploaded as
// 16-bit.
std::shared_ptr<OpenAlBackend> OpenAlBackend::OpenLoopback(int sampleRate, BufferFormat buffers) {
  if (sampleRate <= 0) {
    Log::Error("Sound: loopback sample rate must be positive, got " + std::to_string(sampleRate));
    return nullptr;
  }
  // Asked with a null device because this extension provides the very call that opens one.
  if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
    Log::Error("Sound: this OpenAL has no loopback devices (ALC_SOFT_loopback)");
    return nullptr;
  }
#if CONVOY_AL_LOOPBACK
  // Extension functions are looked up at run time, and all three must be found before a device is
  // opened.
  auto openLoopback =
      reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  auto formatSupported =
      reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
  auto renderSamples = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  if (!openLoopback || !formatSupported || !renderSamples) {
    Log::Error("Sound: the loopback functions are missing from this OpenAL");
    return nullptr;
  }
  ALCdevice* device = openLoopback(nullptr);
  if (!device) {
    Log::Error("Sound: could not open a loopback device");
    return nullptr;
  }
  std::shared_ptr<OpenAlBackend> backend(new OpenAlBackend(device, true, sampleRate, buffers));
  // Kept untyped in the object; Render casts it back to the same function pointer type.
  backend->renderSamples_ = reinterpret_cast<void*>(renderSamples);
  // Checked before context creation so that an unsupported rate gets its own message. Returning
  // drops the only owner, and the destructor closes the device.
  if (!formatSupported(device, sampleRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
    Log::Error("Sound: the loopback device cannot render stereo float at " + std::to_string(sampleRate) + " Hz");
    return nullptr;
  }
  // No HRTF and no limiter: what a test renders is the plain mix.
  const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                               ALC_STEREO_SOFT,
                               ALC_FORMAT_TYPE_SOFT,
                               ALC_FLOAT_SOFT,
                               ALC_FREQUENCY,
                               sampleRate,
                               ALC_HRTF_SOFT,
                               ALC_FALSE,
                               ALC_OUTPUT_LIMITER_SOFT,
                               ALC_FALSE,
                               ALC_MONO_SOURCES,
                               kMonoSources,
                               ALC_STEREO_SOURCES,
                               kStereoSources,
                               0};
  if (!backend->MakeContext(attributes)) {
    Log::Error("Sound: the loopback device refused a context at " + std::to_string(sampleRate) + " Hz");
    return nullptr;
  }
  if (!alIsExtensionPresent("AL_EXT_FLOAT32")) backend->format_ = BufferFormat::Int16;
  return backend;
#else
  static_cast<void>(buffers);  // an OpenAL without loopback devices (the browser's) makes none
  return nullptr;
#endif
}

// Creates the context, makes it current and sets the state that belongs to the context rather than
// to a source. On false the caller is expected to drop the backend.
bool OpenAlBackend::MakeContext(const int* attributes) {
  ALCcontext* context = alcCreateContext(Dev(device_), attributes);
  if (!context) return false;
  // Stored before the context is made current, so that if that step fails the destructor still
  // destroys it.
  context_ = context;
  if (!alcMakeContextCurrent(context)) return false;
  alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
  alListenerf(AL_GAIN, listenerVolume_);
  // Clears any error left by the setup so that a later check does not blame an unrelated call.
  alGetError();
  return true;
}

// Teardown runs from the inside out: sources before the buffers attached to them, then the
// context, which must not be current when destroyed, and last the device. A backend whose context
// was never created skips straight to the device.
OpenAlBackend::~OpenAlBackend() {
  if (context_) {
    Bind();
    for (auto& [id, v] : voices_) {
      if (v.main.source) alDeleteSources(1, &v.main.source);
      for (Channel& c : v.oneShots) {
        if (c.source) alDeleteSources(1, &c.source);
      }
    }
    for (auto& [clip, entry] : buffers_) alDeleteBuffers(1, &entry.buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(Ctx(context_));
  }
  if (device_) alcCloseDevice(Dev(device_));
}

void OpenAlBackend::Bind() {
  // The current context is process-wide; another backend (a test's loopback) may have taken it.
  if (alcGetCurrentContext() != Ctx(context_)) alcMakeContextCurrent(Ctx(context_));
}

// Reads and clears the pending AL error. AL holds the first error until it is read, so the failure
// may come from any AL call since the last read, not only from the step named in what.
void OpenAlBackend::Report(const char* what) {
  const ALenum error = alGetError();
  if (error != AL_NO_ERROR) Log::Warning(std::string("Sound: ") + what + " failed: " + AlErrorName(error));
}

// Looks up a voice and binds the context, so AL calls made after it reach this backend. An unknown
// id is logged under the name of the calling method and gives null, which callers treat as a
// no-op. The pointer is valid only until the voice is erased.
OpenAlBackend::Voice* OpenAlBackend::Live(VoiceId voice, const char* call) {
  auto it = voices_.find(voice);
  if (it != voices_.end()) {
    Bind();
    return &it->second;
  }
  Log::Warning(std::string("Sound: ") + call + " on unknown voice " + std::to_string(voice));
  return nullptr;
}

// No AL source is made here; a voice that never plays costs the device nothing. Ids come from a
// rising counter, so the next voice does not inherit the id of one just destroyed.
VoiceId OpenAlBackend::CreateVoice(std::string_view name) {
  const VoiceId id = nextVoice_++;
  voices_[id].name = std::string(name);
  return id;
}

void OpenAlBackend::DestroyVoice(VoiceId voice) {
  Voice* v = Live(voice, "DestroyVoice");
  if (!v) return;
  // The source goes before the clip reference: AL refuses to delete a buffer still attached to a
  // source, and releasing the clip is what lets the sweep below delete its buffer.
  auto drop = [](Channel& c) {
    if (!c.source) return;
    alSourceStop(c.source);
    alDeleteSources(1, &c.source);
    c.source = 0;
    c.clip.reset();
  };
  drop(v->main);
  for (Channel& c : v->oneShots) drop(c);
  voices_.erase(voice);
  // Only buffers whose clip has no owner anywhere are deleted. A clip still held by the game or by
  // another voice keeps its buffer for the next play.
  std::erase_if(buffers_, [](auto& entry) {
    if (!entry.second.clip.expired()) return false;
    alDeleteBuffers(1, &entry.second.buffer);
    return true;
  });
  Report("freeing a voice");
}

// Makes the channel's source on first use and copies the voice's current settings to it. The
// setters skip channels without a source, so this is where values set before the first play take
// effect. Returns false when the device has none to give.
bool OpenAlBackend::EnsureSource(Voice& v, Channel& c, bool oneShot) {
  if (c.source) return true;
  // Drops any stale error so that the check after alGenSources reflects that call alone.
  alGetError();
  ALuint source = 0;
  alGenSources(1, &source);
  if (alGetError() != AL_NO_ERROR || source == 0) {
    // Warned once per backend; otherwise a busy scene would log every dropped sound.
    if (!warnedNoSources_) {
      Log::Warning("Sound: the audio device has no sources left (voice \"" + v.name +
                   "\"); sounds that need a new one are dropped");
      warnedNoSources_ = true;
    }
    return false;
  }
  c.source = source;
  alSourcef(source, AL_REFERENCE_DISTANCE, kReferenceDistance);
  alSourcef(source, AL_MAX_DISTANCE, kMaxDistance);
  alSourcei(source, AL_LOOPING, !oneShot && v.loop ? AL_TRUE : AL_FALSE);
  ApplyPitch(v, c);
  ApplyGain(v, c);
  ApplyPlacement(v, c);
  return true;
}

void OpenAlBackend::ApplyPitch(const Voice& v, const Channel& c) {
  // At pitch 0 the source is paused instead; its AL pitch keeps the last speed.
  if (c.source && v.pitch > 0.0f) alSourcef(c.source, AL_PITCH, v.pitch);
}

void OpenAlBackend::ApplyGain(const Voice& v, const Channel& c) {
  if (!c.source) return;
  const float gain = v.volume * c.volumeScale;
  // A one-shot may be scaled above 1; OpenAL would clamp it to the default maximum of 1.
  alSourcef(c.source, AL_MAX_GAIN, std::max(1.0f, gain));
  alSourcef(c.source, AL_GAIN, gain);
}

// Maps the blend to a source position. At 0 the source sits on the listener, so distance has no
// effect; at 1 it has its world position. In between it is placed relative to the listener at a
// shortened offset: voice at x = 10, listener at x = 2 and blend 0.5 give (10 - 2) * 0.5 = 4 units
// to the right.
void OpenAlBackend::ApplyPlacement(const Voice& v, const Channel& c) {
  if (!c.source) return;
  const float blend = v.spatialBlend;
  if (blend <= 0.0f) {
    alSourcei(c.source, AL_SOURCE_RELATIVE, AL_TRUE);
    SetAlPosition(c.source, Vector3::Zero());
  } else if (blend >= 1.0f) {
    alSourcei(c.source, AL_SOURCE_RELATIVE, AL_FALSE);
    SetAlPosition(c.source, v.position);
  } else {
    alSourcei(c.source, AL_SOURCE_RELATIVE, AL_TRUE);
    SetAlPosition(c.source, (v.position - listenerPosition_) * blend);
  }
}

// A channel without a source reports AL_INITIAL, which is neither playing nor paused, so callers
// that need a real source must test for one separately.
int OpenAlBackend::SourceState(unsigned source) {
  ALint state = AL_INITIAL;
  if (source) alGetSourcei(source, AL_SOURCE_STATE, &state);
  return state;
}

// Stops the source and lets go of its clip. The stop comes first because a playing source cannot
// change buffers, and the buffer is unhooked before the clip is released so that an expired clip
// means no source still uses its buffer.
void OpenAlBackend::Detach(Channel& c) {
  if (!c.source) return;
  alSourceStop(c.source);
  alSourcei(c.source, AL_BUFFER, 0);
  c.clip.reset();
}

// Replaces whatever the channel was playing with clip, from its beginning. The channel must
// already have a source, so callers run EnsureSource first. An empty clip or a failed upload
// leaves the channel silent.
void OpenAlBackend::Start(Voice& v, Channel& c, const std::shared_ptr<const AudioClip>& clip) {
  alSourceStop(c.source);  // a playing source cannot change buffers
  if (clip->FrameCount() == 0) {
    Detach(c);  // nothing to hear, but what played before is still replaced
    return;
  }
  const ALuint buffer = BufferFor(clip);
  if (!buffer) {
    Detach(c);
    return;
  }
  alSourcei(c.source, AL_BUFFER, static_cast<ALint>(buffer));
  // Holding the clip keeps its buffer from being deleted while this source uses it.
  c.clip = clip;
  // A rising stamp that PlayOneShot compares to find the oldest sound.
  c.started = ++starts_;
  alSourcePlay(c.source);
  // Pausing affects only a playing source, so it follows the play call; SetPitch looks for this
  // paused state when the pitch leaves 0.
  if (v.pitch == 0.0f) alSourcePause(c.source);
  Report("starting a sound");
}

// Returns the device buffer for a clip, uploading it on first use, or 0 after logging why not.
// Entries are keyed by the clip's address, so the watched reference must be checked before one is
// reused.
unsigned OpenAlBackend::BufferFor(const std::shared_ptr<const AudioClip>& clip) {
  auto it = buffers_.find(clip.get());
  if (it != buffers_.end()) {
    if (!it->second.clip.expired()) return it->second.buffer;
    // A freed clip's address reused by a new one; nothing holds the old buffer any more.
    alDeleteBuffers(1, &it->second.buffer);
    buffers_.erase(it);
  }
  // Runs only when a new buffer is needed, making room first. It may also detach the channel being
  // started, which Start has just stopped; that is harmless as Start attaches the new buffer
  // afterwards.
  ReleaseUnused();

  const std::span<const float> samples = clip->Samples();
  // AL takes the byte count as a signed int, so the sample count is limited before it is
  // multiplied by the sample size.
  if (samples.size() > static_cast<size_t>(INT_MAX) / sizeof(float)) {
    Log::Error("Sound: clip \"" + clip->Name() + "\" is too long for one device buffer; not played");
    return 0;
  }
  alGetError();
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  if (alGetError() != AL_NO_ERROR) {
    Log::Error("Sound: no device buffer for clip \"" + clip->Name() + "\"; not played");
    return 0;
  }
  const bool mono = clip->Channels() == 1;
  if (format_ == BufferFormat::Float32) {
    alBufferData(buffer, mono ? AL_FORMAT_MONO_FLOAT32 : AL_FORMAT_STEREO_FLOAT32, samples.data(),
                 static_cast<ALsizei>(samples.size() * sizeof(float)), clip->SampleRate());
  } else {
    std::vector<int16_t> pcm(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) {
      // NaN passes through clamp and has no defined integer rounding, so it becomes silence. Other
      // values are limited to [-1, 1] first: 0.5 gives 16384, and 2.0 gives 32767 instead of
      // overflowing.
      const float s = std::isnan(samples[i]) ? 0.0f : std::clamp(samples[i], -1.0f, 1.0f);
      pcm[i] = static_cast<int16_t>(std::lround(s * 32767.0f));
    }
    alBufferData(buffer, mono ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, pcm.data(),
                 static_cast<ALsizei>(pcm.size() * sizeof(int16_t)), clip->SampleRate());
  }
  const ALenum error = alGetError();
  if (error != AL_NO_ERROR) {
    Log::Error("Sound: the device refused clip \"" + clip->Name() + "\" (" + AlErrorName(error) + ", " +
               std::to_string(clip->Channels()) + " channels at " + std::to_string(clip->SampleRate()) +
               " Hz); not played");
    // A refused buffer is deleted and not recorded, so the next play of the clip tries again.
    alDeleteBuffers(1, &buffer);
    return 0;
  }
  buffers_[clip.get()] = {clip, buffer};
  return buffer;
}

// Finished sounds keep their clip until someone looks, since nothing here is told when a source
// ends. This first detaches channels that have stopped, which may release the last owner of a
// clip, and then deletes the buffers of expired clips; the sweep would miss those clips if it ran
// first.
void OpenAlBackend::ReleaseUnused() {
  for (auto& [id, v] : voices_) {
    auto finished = [this](Channel& c) {
      if (c.clip && SourceState(c.source) == AL_STOPPED) Detach(c);
    };
    finished(v.main);
    for (Channel& c : v.oneShots) finished(c);
  }
  std::erase_if(buffers_, [](auto& entry) {
    if (!entry.second.clip.expired()) return false;
    alDeleteBuffers(1, &entry.second.buffer);
    return true;
  });
}

// Restarts the main channel with clip, replacing what it was playing; one-shots carry on.
void OpenAlBackend::Play(VoiceId voice, const std::shared_ptr<const AudioClip>& clip) {
  Voice* v = Live(voice, "Play");
  if (!v) return;
  if (!clip) {
    Log::Warning("Sound: Play on voice \"" + v->name + "\" without a clip ignored");
    return;
  }
  if (!EnsureSource(*v, v->main, false)) return;
  Start(*v, v->main, clip);
}

// Plays clip on top of the voice's other sounds, in one of a fixed set of slots. volumeScale
// multiplies the voice volume and may exceed 1.
void OpenAlBackend::PlayOneShot(VoiceId voice, const std::shared_ptr<const AudioClip>& clip, float volumeScale) {
  Voice* v = Live(voice, "PlayOneShot");
  if (!v) return;
  // Written as a negated comparison so that NaN is refused along with negative values; infinity
  // needs the separate test.
  if (!clip || !(volumeScale >= 0.0f) || !std::isfinite(volumeScale)) {
    Log::Warning("Sound: PlayOneShot on voice \"" + v->name + "\" ignored: " +
                 (clip ? "volume scale " + std::to_string(volumeScale) + " is not a finite value of 0 or more"
                       : std::string("no clip")));
    return;
  }
  // A made source that is free, else a slot not made yet, else the one started longest ago.
  Channel* slot = nullptr;
  for (Channel& c : v->oneShots) {
    const int state = SourceState(c.source);
    // Paused counts as busy: a one-shot held at pitch 0 still has sound left to play.
    if (c.source && state != AL_PLAYING && state != AL_PAUSED) {
      slot = &c;
      break;
    }
  }
  for (Channel& c : v->oneShots) {
    if (!slot && !c.source) slot = &c;
  }
  if (!slot) {
    slot = &*std::min_element(std::begin(v->oneShots), std::end(v->oneShots),
                              [](const Channel& a, const Channel& b) { return a.started < b.started; });
  }
  if (!EnsureSource(*v, *slot, true)) return;
  // A reused slot still carries the scale of its previous sound, and EnsureSource does not touch a
  // source that exists, so the gain is set again here.
  slot->volumeScale = volumeScale;
  ApplyGain(*v, *slot);
  Start(*v, *slot, clip);
}

void OpenAlBackend::Stop(VoiceId voice) {
  Voice* v = Live(voice, "Stop");
  if (!v) return;
  Detach(v->main);
  for (Channel& c : v->oneShots) Detach(c);
}

// Pitch 0 holds the voice's sounds in place and a later positive pitch resumes them. Negative and
// non-finite values are refused and the old pitch stays.
void OpenAlBackend::SetPitch(VoiceId voice, float pitch) {
  Voice* v = Live(voice, "SetPitch");
  if (!v) return;
  if (!(pitch >= 0.0f) || !std::isfinite(pitch)) {
    Log::Warning("Sound: pitch " + std::to_string(pitch) + " refused on voice \"" + v->name + "\"; keeping " +
                 std::to_string(v->pitch));
    return;
  }
  const bool wasHeld = v->pitch == 0.0f;
  v->pitch = pitch;
  const bool held = pitch == 0.0f;
  auto apply = [&](const Channel& c) {
    if (!c.source) return;
    ApplyPitch(*v, c);
    const int state = SourceState(c.source);
    // Acts only on the change into or out of 0. Going from 1 to 0 pauses playing sources and from
    // 0 to 0.5 resumes paused ones, while a sound that has already ended is not started again.
    if (held && !wasHeld && state == AL_PLAYING) alSourcePause(c.source);
    if (!held && wasHeld && state == AL_PAUSED) alSourcePlay(c.source);  // resumes where it was
  };
  apply(v->main);
  for (const Channel& c : v->oneShots) apply(c);
}

void OpenAlBackend::SetVolume(VoiceId voice, float volume) {
  Voice* v = Live(voice, "SetVolume");
  if (!v) return;
  // clamp would let NaN through to AL; infinities are fine, as they clamp to 0 or 1.
  if (std::isnan(volume)) {
    Log::Warning("Sound: volume NaN refused on voice \"" + v->name + "\"");
    return;
  }
  v->volume = std::clamp(volume, 0.0f, 1.0f);
  ApplyGain(*v, v->main);
  for (const Channel& c : v->oneShots) ApplyGain(*v, c);
}

void OpenAlBackend::SetLoop(VoiceId voice, bool loop) {
  Voice* v = Live(voice, "SetLoop");
  if (!v) return;
  v->loop = loop;
  // One-shots never loop. Turning looping off lets the pass in progress finish.
  if (v->main.source) alSourcei(v->main.source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void OpenAlBackend::SetSpatialBlend(VoiceId voice, float blend) {
  Voice* v = Live(voice, "SetSpatialBlend");
  if (!v) return;
  if (std::isnan(blend)) {
    Log::Warning("Sound: spatial blend NaN refused on voice \"" + v->name + "\"");
    return;
  }
  v->spatialBlend = std::clamp(blend, 0.0f, 1.0f);
  ApplyPlacement(*v, v->main);
  for (const Channel& c : v->oneShots) ApplyPlacement(*v, c);
}

void OpenAlBackend::SetPosition(VoiceId voice, Vector3 position) {
  Voice* v = Live(voice, "SetPosition");
  if (!v) return;
  v->position = position;
  // At blend 0 the position has no effect on the source. It is still stored, and SetSpatialBlend
  // applies it when the blend rises.
  if (v->spatialBlend <= 0.0f) return;
  ApplyPlacement(*v, v->main);
  for (const Channel& c : v->oneShots) ApplyPlacement(*v, c);
}

void OpenAlBackend::SetListenerVolume(float volume) {
  if (std::isnan(volume)) {
    Log::Warning("Sound: listener volume NaN refused");
    return;
  }
  listenerVolume_ = std::clamp(volume, 0.0f, 1.0f);
  Bind();
  alListenerf(AL_GAIN, listenerVolume_);
}

void OpenAlBackend::SetListenerPosition(Vector3 position) {
  // Stored before the loop below, because ApplyPlacement subtracts it to place partly blended
  // voices.
  listenerPosition_ = position;
  Bind();
  alListener3f(AL_POSITION, position.x, position.y, -position.z);
  // Partly blended voices are placed relative to the ears, so they follow them.
  for (auto& [id, v] : voices_) {
    // Fully placed voices use world positions, which AL measures against the new listener itself,
    // and blend 0 stays on the listener.
    if (v.spatialBlend <= 0.0f || v.spatialBlend >= 1.0f) continue;
    ApplyPlacement(v, v.main);
    for (const Channel& c : v.oneShots) ApplyPlacement(v, c);
  }
}

// Pulls the next frames of the mix from a loopback device. The context was set up for stereo
// float, so out needs room for two floats per frame: 480 frames fill 960.
bool OpenAlBackend::Render(float* out, int frames) {
  if (!loopback_ || !renderSamples_) {
    Log::Warning("Sound: Render is only for loopback devices");
    return false;
  }
  if (frames < 0 || (frames > 0 && !out)) {
    Log::Warning("Sound: Render needs a buffer and a frame count of 0 or more, got " + std::to_string(frames));
    return false;
  }
  // Zero frames succeeds without touching out, which may then be null.
  if (frames == 0) return true;
#if CONVOY_AL_LOOPBACK
  reinterpret_cast<LPALCRENDERSAMPLESSOFT>(renderSamples_)(Dev(device_), out, frames);
#endif
  return true;
}

// Reads a channel's live state from AL. A channel without a source yields the default probe; gain
// is the value set on the source, before distance attenuation and listener volume.
OpenAlBackend::ChannelProbe OpenAlBackend::Probe(const Channel& c) {
  ChannelProbe p;
  if (!c.source) return p;
  p.exists = true;
  const int state = SourceState(c.source);
  p.playing = state == AL_PLAYING;
  p.paused = state == AL_PAUSED;
  ALint offset = 0;
  alGetSourcei(c.source, AL_SAMPLE_OFFSET, &offset);
  p.sampleOffset = offset;
  alGetSourcef(c.source, AL_GAIN, &p.gain);
  return p;
}

OpenAlBackend::ChannelProbe OpenAlBackend::MainChannel(VoiceId voice) {
  Voice* v = Live(voice, "MainChannel");
  return v ? Probe(v->main) : ChannelProbe{};
}

std::vector<OpenAlBackend::ChannelProbe> OpenAlBackend::OneShotChannels(VoiceId voice) {
  std::vector<ChannelProbe> out;
  Voice* v = Live(voice, "OneShotChannels");
  if (!v) return out;
  // Slots without a source are included, so an index in the result matches the slot index.
  for (const Channel& c : v->oneShots) out.push_back(Probe(c));
  return out;
}

}  // namespace engine
