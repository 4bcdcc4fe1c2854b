#pragma once
// The line a session that cannot save shows in the game, over the stage, for as long as it plays:
// "Playing without saving: another copy is open" and its like. Empty while saving works.
#include <string>

namespace engine {
class Scene;
}

namespace app {

void SetSavingNotice(std::string text);
const std::string& SavingNotice();
// Adds the notice to `scene` (inside its builder) when there is one; the stage calls it on every load.
void ShowSavingNotice(engine::Scene& scene);

}  // namespace app
