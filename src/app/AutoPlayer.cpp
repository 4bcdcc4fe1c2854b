/*
 * Plays the game by itself, one decision per Tick: a button on show is waited for and clicked
 * before anything else, then the rider is steered when Mover is set, and otherwise the gun's
 * crosshair is dragged onto a target. Aiming runs from ChooseTarget, which ranks bikers, rows,
 * pick-ups and loot, through AimHand, which turns the wanted jump into a delayed and imperfect
 * move, to the touch input. Steering and aiming share one finger, so _fingerDown has to match what
 * Input was last told. OnFirstFrame prepares the hand and the loot list that later Ticks use.
 */
#include "app/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "content/ShootablePickUp.h"
#include "enemies/EnemiesController.h"
#include "enemies/Enemy.h"
#include "gunship/GunshipController.h"
#include "loot/LootObject.h"
#include "movement/Car.h"
#include "movement/PlayerMovement.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/runtime/Scene.h"
#include "platform/runtime/SceneObject.h"
#include "platform/base/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiHitTest.h"
#include "track/Obstacle.h"
#include "track/ObstacleSpawner.h"
#include "track/PickUp.h"
#include "track/PickUpsSpawner.h"

namespace app {

using engine::Vector3;

namespace {

constexpr Vector3 kBodyHeight{0.0f, 1.0f, 0.0f};

// The path follower is part of the test because NearestBiker reads its distance without checking
// it again.
bool Riding(const game::Enemy& e) {
  return e.sceneObject().ActiveInHierarchy() && e.BikeModelParent && e.BikeModelParent->ActiveSelf() && e.PathFol;
}

Vector3 BodyOf(const game::Enemy& e) {
  return (e.LocalTrans ? e.LocalTrans->transform().Position() : e.transform().Position()) + kBodyHeight;
}

// Callers read the model's position straight after this test, so it also vouches that _model is
// set.
bool Standing(const game::Obstacle& o) {
  return o.sceneObject().ActiveInHierarchy() && o._model && o._model->ActiveSelf();
}

// A true result means PickUp and its Model are both set; NearestPickUp and StillValid dereference
// them on the strength of it.
bool Collectable(const content::ShootablePickUp& s) {
  const game::PickUp* p = s.PickUp.Get();
  return s.sceneObject().ActiveInHierarchy() && !s.Collected() && p && p->Model && p->Model->ActiveSelf();
}

// The depth test comes first: a point behind the camera, or within one unit of it, is refused even
// if its x and y fall inside the screen.
bool OnScreen(const engine::Camera& camera, Vector3 world) {
  const Vector3 s = camera.WorldToScreenPoint(world);
  return s.z > 1.0f && s.x >= 0.0f && s.y >= 0.0f && s.x <= static_cast<float>(engine::Screen::Width()) &&
         s.y <= static_cast<float>(engine::Screen::Height());
}

// The box of a row nearest to `near`, where a shot surely strikes the row.
Vector3 AimAtRow(const game::Obstacle& o, Vector3 near) {
  // The model's own position is the answer for a row without boxes. Between boxes at equal
  // distance the earlier one stays.
  Vector3 best = o._model->transform().Position();
  float bestDistance = std::numeric_limits<float>::infinity();
  for (const auto& box : o.Boxes()) {
    if (!box) continue;
    const Vector3 at = box->transform().Position() + Vector3(0.0f, 0.5f, 0.0f);
    const float d = Vector3::Distance(at, near);
    if (d < bestDistance) {
      bestDistance = d;
      best = at;
    }
  }
  return best;
}

}  // namespace

// Panel buttons are tried in list order and Start last, so Start is offered only when no panel
// button can be pressed.
engine::Button* AutoPlayer::ShownButton() const {
  auto pressable = [](engine::Button* b) {
    if (!b || !b->sceneObject().ActiveInHierarchy() || !b->IsEnabled()) return false;
    const auto* rect = b->GetComponent<engine::RectTransform>();
    // A button covered at its centre by another one does not count, since a finger put there would
    // hit the other.
    return rect && engine::UiHitTest::TopmostButton(rect->ScreenRect().Center()) == b;
  };
  if (PressPanelButtons) {
    for (const auto& ref : PanelButtons) {
      if (pressable(ref.Get())) return ref.Get();
    }
  }
  return pressable(Start.Get()) ? Start.Get() : nullptr;
}

void AutoPlayer::Press(engine::Button& button) {
  // The finger is lifted before the click, so play after the panel begins with a fresh press
  // instead of a drag left over from before.
  if (_fingerDown) {
    engine::Input::ReleaseFinger(kFinger);
    _fingerDown = false;
  }
  if (&button == Start.Get()) _started = true;
  ++_presses;
  button.Click();
}

// Profile has to be set by now: the hand keeps its own copy, while Steer goes on reading
// Profile.ReactionTime directly.
void AutoPlayer::OnFirstFrame() {
  // Its own dice, different from run to run of a session and the same for the same seed.
  _hand = AimHand(Profile, 0x9e3779b9u ^ static_cast<uint32_t>(engine::Time::FrameCount()));
  // The list is not pruned later. NearestLoot checks on each call whether an entry still exists,
  // is active and is uncollected.
  std::vector<game::LootObject*> found;
  scene().FindAll(found, true);
  _loot.assign(found.begin(), found.end());
}

// Without this the touch would stay held down after the component has stopped running.
void AutoPlayer::OnDisable() {
  if (_fingerDown) engine::Input::ReleaseFinger(kFinger);
  _fingerDown = false;
}

// While a button is on show neither steering nor aiming runs, and the finger stays as it was until
// Press lifts it.
void AutoPlayer::Tick() {
  if (engine::Button* shown = ShownButton()) {
    // A different button starts its own wait. With StartDelay at 0.5 and frames of 0.25 s, the
    // second Tick in a row with the same button presses it.
    if (_seen.Get() != shown) {
      _seen = shown;
      _waited = 0.0f;
    }
    // Real time: a panel shown while the game is frozen still gets its press.
    _waited += engine::Time::UnscaledDeltaTime();
    if (_waited >= StartDelay) {
      // Forgetting the button before the click means that one still up afterwards waits the full
      // delay again, instead of being clicked every frame.
      _seen.Reset();
      Press(*shown);
    }
    return;
  }
  _seen.Reset();
  if (Mover) {
    Steer();
    return;
  }
  game::GunshipController* gun = Gun.Get();
  const bool running = gun && gun->IsActiveAndEnabled();
  if (!Fire || !running) {
    if (_fingerDown) engine::Input::ReleaseFinger(kFinger);
    _fingerDown = false;
    // The next run then starts with a full reaction time, even if the same target is still there.
    _hand.Forget();
    return;
  }
  // Putting the finger down takes a whole Tick; dragging starts with the next one, from the place
  // where the finger was last left.
  if (!_fingerDown) {
    engine::Input::PressFinger(kFinger, _finger);
    _fingerDown = true;
    return;
  }
  Aim();
}

void AutoPlayer::Aim() {
  engine::Camera* camera = engine::Camera::Main();
  game::GunshipController* gun = Gun.Get();
  if (!camera || !gun || !gun->_crosshair) return;

  // StillValid fills this with where the kept target is now; a newly chosen target brings its own
  // point.
  Vector3 point;
  const Target best = ChooseTarget(*camera);
  // A target is kept while it lasts unless something more urgent turns up, so the crosshair
  // does not wander between two bikers of the same worth.
  if (_target.kind == Kind::None || !StillValid(_target, *camera, point) ||
      (best.kind != Kind::None && best.rank < _target.rank)) {
    // The comparison is strict, so equal rank keeps the old target. The rank is the one from the
    // moment of choice: a biker taken at rank 4 that comes within ThreatRange appears in `best` at
    // rank 1, and 1 < 4 selects it afresh.
    _target = best;
    point = best.point;
  }
  const Vector3 crosshair = camera->WorldToScreenPoint(gun->_crosshair->transform().Position());
  // With no target the aim is the crosshair itself, so there is no distance to cover.
  const Vector3 aim = camera->WorldToScreenPoint(_target.kind == Kind::None ? crosshair : point);
  // The key joins both halves of the id, so another object at the same index but with a different
  // generation is a new target to the hand and gets its own reaction time. Zero is the hand's word
  // for no target.
  const uint64_t key =
      _target.kind == Kind::None ? 0 : (uint64_t{_target.id.generation} << 32) | uint64_t{_target.id.index};
  const engine::Vector2 move = _hand.Move(engine::Time::DeltaTime(), key, {aim.x, aim.y}, {crosshair.x, crosshair.y});
  if (move.x == 0.0f && move.y == 0.0f) return;
  // The move is added to where the finger is, not to where the target is: finger and crosshair may
  // be far apart, and the drag carries over only the difference.
  _finger += move;
  _finger.x = std::clamp(_finger.x, 0.0f, static_cast<float>(engine::Screen::Width()));
  _finger.y = std::clamp(_finger.y, 0.0f, static_cast<float>(engine::Screen::Height()));
  engine::Input::MoveFinger(kFinger, _finger);
}

void AutoPlayer::Steer() {
  game::PlayerMovement* mover = Mover.Get();
  const bool running = mover && mover->IsActiveAndEnabled();
  const float screenWidth = static_cast<float>(engine::Screen::Width());
  if (!Fire || !running) {
    if (_fingerDown) engine::Input::ReleaseFinger(kFinger);
    _fingerDown = false;
    return;
  }
  if (!_fingerDown) {
    // Each grip starts at half the width. Steering changes only x afterwards, so the height stays
    // at 300.
    _finger = {screenWidth * 0.5f, 300.0f};
    engine::Input::PressFinger(kFinger, _finger);
    _fingerDown = true;
    return;
  }
  float gap = 0.0f;
  float rowAt = 0.0f;
  const float dt = engine::Time::DeltaTime();
  // Besides a missing row, this keeps zero out of the division by dt and Speed below.
  if (!NextGap(*mover, gap, rowAt) || dt <= 0.0f || mover->Speed <= 0.0f) return;
  // A new row to make for: a person turns to it only a reaction time later.
  if (rowAt != _steerRow) {
    _steerRow = rowAt;
    _steerWait = Profile.ReactionTime;
  }
  // The frame that uses up the wait still returns, so steering begins one frame later. A
  // ReactionTime of zero steers at once.
  if (_steerWait > 0.0f) {
    _steerWait -= dt;
    return;
  }
  // The mover turns finger pixels into target travel at Speed x frame time.
  const float pixels = std::clamp((gap - mover->TargetPositionX()) / (dt * mover->Speed), -SteerStep, SteerStep);
  // Less than half a pixel is left alone, so the finger rests once the target position is close
  // enough to the gap.
  if (std::fabs(pixels) < 0.5f) return;
  const float margin = 20.0f;
  const float x = _finger.x + pixels;
  // On a screen 540 wide, an x above 520 lifts the finger. The next Tick presses at 270 and the
  // one after it works out the remaining move anew.
  if (x < margin || x > screenWidth - margin) {
    // Off the edge of the screen: lift the finger and put it down again in the middle.
    engine::Input::ReleaseFinger(kFinger);
    _fingerDown = false;
    return;
  }
  _finger.x = x;
  engine::Input::MoveFinger(kFinger, _finger);
}

// When there is no row ahead the result is false and x and rowAt keep what the caller put in them.
bool AutoPlayer::NextGap(const game::PlayerMovement& mover, float& x, float& rowAt) const {
  const game::ObstacleSpawner* spawner = Obstacles.Get();
  if (!spawner) return false;
  // A row counts as passed once the rider is clear of it.
  const float rider = game::PathFollower::PlayerDistance - 1.5f;
  float nearest = std::numeric_limits<float>::infinity();
  for (const auto& row : spawner->Rows()) {
    // The first lane's y stands for the distance of the whole row. The empty test has to come
    // first, as front() needs an element.
    if (row.empty() || row.front().y < rider || row.front().y >= nearest) continue;
    nearest = row.front().y;
    rowAt = nearest;
    // Starting over for each nearer row makes sure x comes from the same row as rowAt.
    float best = std::numeric_limits<float>::infinity();
    for (const engine::Vector2& lane : row) {
      if (std::fabs(lane.x - mover.TargetPositionX()) < best) {
        best = std::fabs(lane.x - mover.TargetPositionX());
        x = lane.x;
      }
    }
  }
  return nearest != std::numeric_limits<float>::infinity();
}

// The ranks set here are what Aim compares to decide whether to leave its current target. With one
// biker beside a row, a nearest biker at 20 wins with rank 1 by default; at 40 the row wins with
// rank 2.
AutoPlayer::Target AutoPlayer::ChooseTarget(const engine::Camera& camera) const {
  float nearestGap = std::numeric_limits<float>::infinity();
  Target nearest = NearestBiker(camera, nearestGap);
  int rowBikers = 0;
  Target row = BusiestRow(camera, rowBikers);

  // Two bikers in one blast beat one shot at a time; then the threat to the car comes first.
  if (rowBikers >= 2) return row.rank = 0, row;
  if (nearest.kind != Kind::None && nearestGap <= ThreatRange) return nearest.rank = 1, nearest;
  if (rowBikers == 1) return row.rank = 2, row;

  // Nothing threatens the car: the nearest coin or chest in sight.
  if (Target pickUp = NearestPickUp(camera); pickUp.kind != Kind::None) return pickUp.rank = 3, pickUp;
  // Loot is looked at only when no pick-up is in sight, but it has the same rank, so a pick-up
  // that appears later does not pull the aim off loot already chosen.
  if (Target loot = NearestLoot(camera); loot.kind != Kind::None) return loot.rank = 3, loot;
  nearest.rank = 4;
  return nearest;
}

// The biker nearest to the car, on the road and in sight, and how far along the road from the car
// it rides.
AutoPlayer::Target AutoPlayer::NearestBiker(const engine::Camera& camera, float& gapToCar) const {
  Target nearest;
  const game::EnemiesController* enemies = Enemies.Get();
  if (!enemies) return nearest;
  game::Car* car = game::Car::Instance();
  // Without a car, or a follower on it, the player's own distance stands in for the car's.
  const float carDistance =
      car && car->Follower ? car->Follower->DistanceTravelled : game::PathFollower::PlayerDistance;
  for (const auto& ref : enemies->Enemies) {
    const game::Enemy* e = ref.Get();
    if (!e || !Riding(*e) || !OnScreen(camera, BodyOf(*e))) continue;
    // Bikers behind count like those ahead: for a car at 200, one at 190 (gap 10) comes before one
    // at 215 (gap 15). The caller passes infinity in gapToCar, so the first biker found is
    // accepted.
    const float gap = std::fabs(e->PathFol->DistanceTravelled - carDistance);
    if (gap < gapToCar) {
      gapToCar = gap;
      nearest = {Kind::Enemy, e->Id(), BodyOf(*e)};
    }
  }
  return nearest;
}

// The standing row in sight with the most bikers within its blast, and how many there are.
AutoPlayer::Target AutoPlayer::BusiestRow(const engine::Camera& camera, int& bikers) const {
  Target row;
  const game::ObstacleSpawner* spawner = Obstacles.Get();
  const game::EnemiesController* enemies = Enemies.Get();
  if (!spawner || !enemies) return row;
  for (const auto& ref : spawner->CurrentObstacles()) {
    const game::Obstacle* o = ref.Get();
    if (!o || !Standing(*o)) continue;
    const Vector3 centre = o->_model->transform().Position();
    int beside = 0;
    Vector3 first;
    for (const auto& eref : enemies->Enemies) {
      const game::Enemy* e = eref.Get();
      if (!e || !Riding(*e) || Vector3::Distance(BodyOf(*e), centre) > o->_explosionRadius) continue;
      // The first biker found within the blast decides which box of the row is aimed at.
      if (beside++ == 0) first = BodyOf(*e);
    }
    // The caller starts `bikers` at 0, so a row with nobody beside it is dropped here, and on a
    // tie the earlier row stays.
    if (beside <= bikers) continue;
    const Vector3 aim = AimAtRow(*o, first);
    if (!OnScreen(camera, aim)) continue;
    // The count is raised only after the sight test. A row with three bikers off the screen
    // therefore does not keep a visible row with one from being chosen.
    bikers = beside;
    row = {Kind::Obstacle, o->Id(), aim};
  }
  return row;
}

// The coin or chest in sight nearest to the camera, if any.
AutoPlayer::Target AutoPlayer::NearestPickUp(const engine::Camera& camera) const {
  Target pickUp;
  const game::PickUpsSpawner* pickUps = PickUps.Get();
  if (!pickUps) return pickUp;
  float nearestDepth = std::numeric_limits<float>::infinity();
  for (const auto& ref : pickUps->Pool()) {
    const engine::SceneObject* object = ref.Get();
    const content::ShootablePickUp* s = object ? object->GetComponent<content::ShootablePickUp>() : nullptr;
    if (!s || !Collectable(*s)) continue;
    // StillValid adds the same 0.4, so the aim point does not jump once the pick-up is the held
    // target.
    const Vector3 at = s->PickUp->Model->transform().Position() + Vector3(0.0f, 0.4f, 0.0f);
    const float depth = camera.WorldToScreenPoint(at).z;
    if (!OnScreen(camera, at) || depth >= nearestDepth) continue;
    nearestDepth = depth;
    // The id is that of the ShootablePickUp component, the type StillValid casts back to.
    pickUp = {Kind::PickUp, s->Id(), at};
  }
  return pickUp;
}

// The loot in sight, not yet collected, nearest to the camera, if any.
AutoPlayer::Target AutoPlayer::NearestLoot(const engine::Camera& camera) const {
  Target loot;
  float nearestDepth = std::numeric_limits<float>::infinity();
  for (const auto& ref : _loot) {
    const game::LootObject* l = ref.Get();
    if (!l || !l->sceneObject().ActiveInHierarchy() || l->IsCollected()) continue;
    const Vector3 at = l->transform().Position();
    const float depth = camera.WorldToScreenPoint(at).z;
    if (!OnScreen(camera, at) || depth >= nearestDepth) continue;
    nearestDepth = depth;
    loot = {Kind::Loot, l->Id(), at};
  }
  return loot;
}

// The id is looked up anew instead of keeping a pointer. An object that is gone resolves to null,
// which the casts turn into a plain false.
bool AutoPlayer::StillValid(const Target& target, const engine::Camera& camera, Vector3& point) const {
  engine::Object* object = engine::ObjectRegistry::Resolve(target.id);
  switch (target.kind) {
    case Kind::Enemy: {
      const auto* e = dynamic_cast<const game::Enemy*>(object);
      if (!e || !Riding(*e)) return false;
      point = BodyOf(*e);
      break;
    }
    case Kind::Obstacle: {
      const auto* o = dynamic_cast<const game::Obstacle*>(object);
      if (!o || !Standing(*o)) return false;
      // The box picked by AimAtRow is kept while the row stands, so the aim does not hop between
      // boxes as bikers move; the other kinds are measured again.
      point = target.point;
      break;
    }
    case Kind::PickUp: {
      const auto* s = dynamic_cast<const content::ShootablePickUp*>(object);
      if (!s || !Collectable(*s)) return false;
      point = s->PickUp->Model->transform().Position() + Vector3(0.0f, 0.4f, 0.0f);
      break;
    }
    case Kind::Loot: {
      const auto* l = dynamic_cast<const game::LootObject*>(object);
      if (!l || !l->sceneObject().ActiveInHierarchy() || l->IsCollected()) return false;
      point = l->transform().Position();
      break;
    }
    case Kind::None: return false;
  }
  // Leaving the screen ends a target as well. By then `point` has been written, so callers may use
  // it only when the result is true.
  return OnScreen(camera, point);
}

}  // namespace app
