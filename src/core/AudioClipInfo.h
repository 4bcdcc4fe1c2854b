#pragma once
// One named sound of a LocalAudio table: the name callers ask for and its clip variants, one of
// which is picked at random per play.
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/runtime/Fields.h"

namespace game {

struct AudioClipInfo {
  std::string Name;
  std::vector<std::shared_ptr<const engine::AudioClip>> Clips;
  // LocalAudio says what a table's entry lacks, by its name.
  void Fields(engine::FieldVisitor& v) {
    v.Field("Name", Name, engine::kRequired);
    v.References("Clips", Clips, engine::kOptional);
  }
};

}  // namespace game
