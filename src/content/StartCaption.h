#pragma once
// The start panel's word on where the next run is: the location and the level ("FIELDS -
// LEVEL 4") and, once the last stage of a location is won, that the next stage is in the
// following one ("NEXT STAGE: DESERT"), since the switch itself waits for the start press.
#include "core/Location.h"
#include "platform/runtime/Component.h"
#include "platform/ui/TextLabel.h"

namespace content {

class StartCaption : public engine::Behaviour {
 public:
  engine::Ref<game::Location> Location;
  engine::Ref<engine::TextLabel> Where;     // location and level
  engine::Ref<engine::TextLabel> NextStop;  // empty unless a switch is due

  void OnEnable() override { Refresh(); }
  void Tick() override { Refresh(); }
  void Refresh();

 private:
  static void Set(const engine::Ref<engine::TextLabel>& label, const std::string& text);
};

}  // namespace content
