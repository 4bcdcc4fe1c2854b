#pragma once
// One location: its enemy biker template, the car model it shows, its road surface and its
// scenery with the looks it cycles through.
#include <memory>

#include "platform/render/Material.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/SceneObject.h"
#include "platform/runtime/Template.h"

namespace engine {
class FieldVisitor;
}

namespace game {

class Environment;

struct LocationPreset {
  engine::Template EnemyTemplate;
  engine::Ref<engine::SceneObject> PlayerModel;
  std::shared_ptr<engine::Material> RoadMaterial;
  engine::Ref<game::Environment> Environment;
  void Fields(engine::FieldVisitor& v);  // in Location.cpp
};

}  // namespace game
