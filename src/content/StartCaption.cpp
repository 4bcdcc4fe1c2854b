/*
 * Composes the start panel's two lines from the stored location index and level. Refresh reads
 * both afresh on enable and on each tick, so the panel follows a change without being told, and
 * Set writes a label only when its text differs.
 */
#include "content/StartCaption.h"

#include <cctype>
#include <string>

#include "core/Environment.h"
#include "core/GameManager.h"
#include "platform/runtime/SceneObject.h"
#include "platform/services/StoredSettings.h"

namespace content {

namespace {

// A location is named after its scenery, in capitals for the panel.
std::string LocationName(const game::Location& location, int32_t index) {
  if (location._locations.empty()) return "";
  const auto count = static_cast<int32_t>(location._locations.size());
  // Wraps an index that is past the end or negative: with 3 locations, 3 gives 0, and -1 gives -1,
  // then 2.
  const int32_t wrapped = ((index % count) + count) % count;
  const game::Environment* env = location._locations[static_cast<size_t>(wrapped)].Environment.Get();
  std::string name = env ? env->sceneObject().Name : "LOCATION " + std::to_string(wrapped + 1);
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name;
}

}  // namespace

void StartCaption::Set(const engine::Ref<engine::TextLabel>& label, const std::string& text) {
  if (engine::TextLabel* l = label.Get(); l && l->Text != text) l->Text = text;
}

void StartCaption::Refresh() {
  const game::Location* location = Location.Get();
  if (!location) return;
  const int32_t index = engine::StoredSettings::GetInt("LocationIndex", 0);
  const int32_t level = engine::StoredSettings::GetInt("Level", 1);
  Set(Where, LocationName(*location, index) + " - LEVEL " + std::to_string(level));
  // Without a manager no switch counts as due, and the second line is cleared.
  const game::GameManager* manager = game::GameManager::Instance();
  const bool due = manager && manager->IsNextLocation();
  Set(NextStop, due ? "NEXT STAGE: " + LocationName(*location, index + 1) : "");
}

}  // namespace content
