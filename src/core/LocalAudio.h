#pragma once
// The noises one game object makes (a biker, the gun, an obstacle): a table of named sounds played
// through a small rotating pool of child audio sources at a random pitch, so repeats vary and
// overlap instead of cutting each other off.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/AudioClipInfo.h"
#include "platform/audio/AudioSource.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Object.h"

namespace game {

class LocalAudio : public engine::Behaviour {
 public:
  // More than this is surely a typo in the scene data; the pool is cut to it with a warning.
  static constexpr int32_t kMaxSources = 32;

  // Size of the source pool, made when the component is created; at least 1 is expected.
  int32_t SourcesNum = 1;
  // Volume of every pooled source. Scene data, hence public despite its name.
  float _volume = 0.5f;
  // Searched in order; the first entry with the asked name wins.
  std::vector<AudioClipInfo> Clips;
  // Minimum and maximum of the random pitch, both included.
  std::pair<float, float> PitchRange{1.0f, 1.0f};
  // 0 flat, 1 fully positional; applied to every pooled source.
  float SpatialBlend = 0.15f;

  // Plays one random variant of the entry named `clipName` (exact, case-sensitive) on the next
  // source of the pool. An unknown name is logged as an error and nothing plays.
  void PlayClip(const std::string& clipName);

  void Fields(engine::FieldVisitor& v) override;
  void OnCreate() override;

 private:
  // One log line per problem and component, not one per play: these come with every shot.
  void ReportOnce(const std::string& key, const std::string& message);
  std::string Where() const;

  std::vector<engine::Ref<engine::AudioSource>> _sources;
  int32_t _curSourceNum = 0;
  std::vector<std::string> _reported;
};

}  // namespace game
