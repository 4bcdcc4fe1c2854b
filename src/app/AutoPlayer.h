#pragma once
// The built-in player of headless runs, playing through the same touches a person makes. Between
// runs it reads the panel that is up for a moment and presses its button the way a finger would
// (continue when offered, else next or retry, else start); during a run it keeps a finger on the
// screen so the gun fires, and drags it to bring the crosshair onto what matters most: an
// obstacle with bikers beside it, the biker nearest to the car, and when nothing threatens the
// car, the coins, chests and loot on the road. In the ride it steers instead: it drags the rider
// sideways into the gap of the next row, re-gripping nearer the middle when the finger would run
// off the screen; it turns to the next row's gap only a reaction time after the last row is
// behind it. Its profile sets how well it aims: a new target is acted on only after a
// person's reaction time, and the first sweep overshoots and corrects (see AimHand).
#include <vector>

#include "app/AimHand.h"
#include "app/PlayerProfile.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/runtime/Component.h"

namespace engine {
class Button;
class Camera;
}  // namespace engine
namespace game {
class GunshipController;
class EnemiesController;
class LootObject;
class PlayerMovement;
class ObstacleSpawner;
class PickUpsSpawner;
}  // namespace game

namespace app {

class AutoPlayer : public engine::Behaviour {
 public:
  engine::Ref<engine::Button> Start;
  // The other panel buttons it presses when they are up, the first shown one first.
  std::vector<engine::Ref<engine::Button>> PanelButtons;
  engine::Ref<game::GunshipController> Gun;
  engine::Ref<game::EnemiesController> Enemies;
  engine::Ref<game::ObstacleSpawner> Obstacles;  // may be absent
  engine::Ref<game::PickUpsSpawner> PickUps;     // may be absent
  // The ride's touch mover: set, it steers the rider instead of aiming a gun.
  engine::Ref<game::PlayerMovement> Mover;
  float SteerStep = 24.0f;  // most finger pixels a frame while steering
  float StartDelay = 0.5f;  // real seconds a panel is up before its button is pressed
  PlayerProfile Profile = PlayerProfile::Competent();
  float ThreatRange = 30.0f;      // road distance from the car within which a biker is a threat
  bool Fire = true;               // false: it only presses buttons (and never steers)
  bool PressPanelButtons = true;  // false: it presses start only (pictures of the end panel)

  void OnFirstFrame() override;
  void Tick() override;
  void OnDisable() override;
  bool Started() const { return _started; }
  int Presses() const { return _presses; }

 private:
  enum class Kind { None, Enemy, Obstacle, PickUp, Loot };
  struct Target {
    Kind kind = Kind::None;
    engine::ObjectId id;
    engine::Vector3 point;  // where to aim, in the world
    int rank = 99;          // lower is more urgent
  };

  // The button a person would press now: on a shown panel, and the topmost one at its centre.
  engine::Button* ShownButton() const;
  void Press(engine::Button& button);
  void Aim();
  void Steer();
  // The lateral target of the next row's gap ahead of the rider, nearest to where it is heading,
  // and the row's distance on the road.
  bool NextGap(const game::PlayerMovement& mover, float& x, float& rowAt) const;
  // What to shoot now, most urgent first: a row with two bikers or more in its blast, the biker
  // threatening the car, a row with one, a pick-up or loot in sight, the biker nearest the car.
  Target ChooseTarget(const engine::Camera& camera) const;
  Target NearestBiker(const engine::Camera& camera, float& gapToCar) const;
  Target BusiestRow(const engine::Camera& camera, int& bikers) const;
  Target NearestPickUp(const engine::Camera& camera) const;
  Target NearestLoot(const engine::Camera& camera) const;
  bool StillValid(const Target& target, const engine::Camera& camera, engine::Vector3& point) const;

  static constexpr int kFinger = 7;
  engine::Ref<engine::Button> _seen;
  float _waited = 0.0f;
  bool _started = false;
  bool _fingerDown = false;
  int _presses = 0;
  engine::Vector2 _finger{270.0f, 300.0f};
  Target _target;
  AimHand _hand;
  float _steerRow = -1.0f;                           // the distance of the row steered for
  float _steerWait = 0.0f;                           // reaction time left before steering for it
  std::vector<engine::Ref<game::LootObject>> _loot;  // the stage's loot, found once
};

}  // namespace app
