#pragma once
// Which scene a session plays: the gunship stage (the default) or the ride, where the player
// rides a biker through the rows.
namespace app {

enum class SceneKind { Stage, Ride };

}  // namespace app
