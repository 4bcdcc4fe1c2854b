#pragma once
// The stage loaded into a world, with the built-in player when asked for: what the window and
// the headless runners both start from. The panels' reload runs the same builder again, so the
// session lasts for any number of runs; each load reseeds the random source from (seed, run).
#include <cstdint>
#include <memory>

#include "app/AutoPlayer.h"
#include "app/SceneKind.h"
#include "content/RideScene.h"
#include "content/StageScene.h"
#include "platform/runtime/World.h"

namespace app {

struct StageSession {
  engine::World world;
  content::Stage stage;  // empty in the ride
  content::Ride ride;    // empty on the stage
  SceneKind kind = SceneKind::Stage;
  AutoPlayer* player = nullptr;  // null unless built with the built-in player
  int loads = 0;                 // scenes built so far: the run under way

  // With the built-in player; `fire` false lets it only press buttons. Run k is seeded with a
  // seed mixed from (seed, k).
  // In the ride `fire` false keeps its hands still, so the rider runs into the rows.
  explicit StageSession(bool withAutoPlayer, bool fire = true, uint32_t seed = 1, SceneKind scene = SceneKind::Stage,
                        const PlayerProfile& profile = PlayerProfile::Competent());

  // What a run's line reports: the car's health on the stage, the rider's in the ride, never
  // below 0.
  int Health() const;

 private:
  void LoadRide(bool withAutoPlayer, bool steer, uint32_t seed, const PlayerProfile& profile);
};

}  // namespace app
