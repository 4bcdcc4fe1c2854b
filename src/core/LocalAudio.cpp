/*
 * Plays named sounds from a fixed pool of child audio sources. OnCreate builds the pool, and
 * PlayClip finds the entry by name, takes the next source in turn and plays a random variant at a
 * random pitch. Rotating the sources gives overlapping plays separate ones until the pool wraps
 * round. Problems that could recur on every play are logged once through ReportOnce.
 */
#include "core/LocalAudio.h"

#include <algorithm>

#include "platform/runtime/Fields.h"
#include "platform/runtime/Scene.h"
#include "platform/base/Log.h"
#include "platform/services/Random.h"

namespace game {

void LocalAudio::OnCreate() {
  // Only the local count is capped; SourcesNum keeps its set value. Zero or less makes no sources.
  int32_t count = SourcesNum;
  if (count > kMaxSources) {
    engine::Log::Warning(Where() + ": SourcesNum " + std::to_string(SourcesNum) + " is more than " +
                         std::to_string(kMaxSources) + "; using " + std::to_string(kMaxSources) + " sources");
    count = kMaxSources;
  }
  _sources.clear();
  for (int32_t i = 0; i < count; ++i) {
    engine::SceneObject& child = scene().CreateObject("LocalAudioSource" + std::to_string(i), &transform());
    engine::AudioSource& source = child.AddComponent<engine::AudioSource>([this](engine::AudioSource& s) {
      s.PlayOnEnable = false;
      s.SetSpatialBlend(SpatialBlend);
      s.SetVolume(_volume);
    });
    _sources.emplace_back(source);
  }
  _curSourceNum = 0;
}

void LocalAudio::PlayClip(const std::string& clipName) {
  // Names are compared exactly, and the first of several entries with the same name wins.
  auto entry = std::find_if(Clips.begin(), Clips.end(), [&](const AudioClipInfo& c) { return c.Name == clipName; });
  if (entry == Clips.end()) {
    engine::Log::Error("No audio clip found with name " + clipName);
    return;
  }
  // An empty pool or an entry without clips is the scene check's to report.
  if (_sources.empty()) {
    if (SourcesNum > 0) {
      ReportOnce("uncreated", Where() +
                                  " has made no audio sources yet (its object has not been active); "
                                  "it plays nothing until then");
    }
    return;
  }
  if (entry->Clips.empty()) return;
  // The pool never changes size after creation, but a stale index must not read past it.
  if (_curSourceNum < 0 || static_cast<size_t>(_curSourceNum) >= _sources.size()) _curSourceNum = 0;
  const int32_t index = _curSourceNum;
  // The turn moves on before the source is checked, so a destroyed one costs its own play and the
  // next call tries its neighbour. Three sources are used as 0, 1, 2, 0.
  _curSourceNum = static_cast<size_t>(index) + 1 >= _sources.size() ? 0 : index + 1;

  engine::AudioSource* source = _sources[static_cast<size_t>(index)].Get();
  if (!source) {
    ReportOnce("dead:" + std::to_string(index),
               Where() + ": pooled audio source " + std::to_string(index) + " was destroyed; its plays are skipped");
    return;
  }
  source->SetPitch(engine::Random::Range(PitchRange.first, PitchRange.second));
  const int variant = engine::Random::Range(0, static_cast<int>(entry->Clips.size()));
  source->PlayOneShot(entry->Clips[static_cast<size_t>(variant)]);
}

void LocalAudio::ReportOnce(const std::string& key, const std::string& message) {
  // The key decides what counts as the same problem: each destroyed source has its own, so each is
  // logged once.
  if (std::find(_reported.begin(), _reported.end(), key) != _reported.end()) return;
  _reported.push_back(key);
  engine::Log::Error(message);
}

std::string LocalAudio::Where() const { return "LocalAudio on \"" + sceneObject().Name + "\""; }

void LocalAudio::Fields(engine::FieldVisitor& v) {
  v.Field("SourcesNum", SourcesNum, engine::kRequired);
  v.Rule(SourcesNum >= 1, "is below 1");
  v.Records("Clips", Clips, engine::kRequired);
  v.Rule(!Clips.empty(), "is empty");
  for (const AudioClipInfo& entry : Clips) {
    bool whole = true;
    // PlayClip hands the chosen clip on without a null test, so a gap among the variants is
    // reported here, under the entry's name.
    for (const auto& clip : entry.Clips) whole = whole && clip != nullptr;
    const std::string at = "[\"" + entry.Name + "\"]";
    v.Rule(!entry.Clips.empty(), "has no clips", at);
    v.Rule(whole, "has a missing clip", at);
  }
}

}  // namespace game
