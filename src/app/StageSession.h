#pragma once
// One stage loaded into a world, with the built-in player when asked for: what the window and the
// headless runners both start from.
#include <memory>

#include "app/AutoPlayer.h"
#include "content/StageScene.h"
#include "platform/runtime/World.h"

namespace app {

struct StageSession {
  engine::World world;
  content::Stage stage;
  AutoPlayer* player = nullptr;  // null unless built with the built-in player

  // With the built-in player; `fire` false lets it only press start.
  explicit StageSession(bool withAutoPlayer, bool fire = true);
};

}  // namespace app
