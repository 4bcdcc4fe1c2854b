/*
 * Turns the rider's travel into a ride distance, and that distance into speed, row spacing, HUD
 * text and a stored best. Game state changes start, halt and resume the count; while it runs, each
 * Tick adds the rider's progress, then Apply sets the speeds and spawn interval and ShowHud the
 * labels. _kept makes sure a ride is stored at most once, whether it ends by a final loss or by
 * the scene closing on the continue offer.
 */
#include "content/RideProgress.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/GameData.h"
#include "core/GameEvents.h"
#include "movement/PathFollower.h"
#include "platform/services/StoredSettings.h"
#include "track/ObstacleSpawner.h"

namespace content {

float RideCurve::SpeedAt(float d) const {
  // With the default curve, 1000 units give 16 + 4 = 20 and the cap of 45 is reached at 7250. A
  // cap set below the start speed is raised to it, so the ride never slows down.
  const float grown = StartSpeed + SpeedPer100 * std::max(d, 0.0f) / 100.0f;
  return std::min(grown, std::max(MaxSpeed, StartSpeed));
}

float RideCurve::DensityAt(float d) const {
  const float grown = 1.0f + DensityPer100 * std::max(d, 0.0f) / 100.0f;
  return std::min(grown, std::max(MaxDensity, 1.0f));
}

// At 1000 units the defaults give 16 / 20 / 1.7, about 0.47: rows come in less than half the time.
float RideCurve::IntervalScaleAt(float d) const { return StartSpeed / SpeedAt(d) / DensityAt(d); }

RideCurve RideCurveFromData() {
  const RideData& r = Data().Ride;
  RideCurve c;
  c.StartSpeed = r.RideSpeed;
  c.SpeedPer100 = r.SpeedPer100;
  c.MaxSpeed = r.MaxSpeed;
  c.DensityPer100 = r.RowDensityPer100;
  c.MaxDensity = r.MaxRowDensity;
  return c;
}

namespace {
std::string Units(int32_t d) { return std::to_string(d) + " m"; }
}  // namespace

int32_t RideProgress::StoredBest() { return std::max(0, engine::StoredSettings::GetInt(kBestDistanceKey, 0)); }

void RideProgress::OnCreate() {
  game::GameEvents::Instance().OnGameStateChange.Add(engine::Handler::Of<&RideProgress::OnGameStateChange>(this));
  ShowHud();
}

void RideProgress::OnDestroy() {
  // Retry pressed on the continue offer (or the game closed there) ends the ride where it stood.
  if (_offerUp) Keep();
  game::GameEvents::Instance().OnGameStateChange.Remove(engine::Handler::Of<&RideProgress::OnGameStateChange>(this));
}

void RideProgress::OnGameStateChange(game::GameStateAction state) {
  switch (state) {
    case game::GameStateAction::GameStart:
      _running = true;
      _fresh = true;
      _distance = 0.0f;
      _kept = false;
      _offerUp = false;
      // Puts speed and spawn interval back to their values at distance 0.
      Apply();
      ShowHud();
      break;
    case game::GameStateAction::Continue:
      _offerUp = false;
      _running = true;
      // Travel between the crash and the continue is not counted, since the next Tick only takes a
      // new starting mark.
      _fresh = true;
      break;
    case game::GameStateAction::FirstGameOver:
      _running = false;
      _offerUp = true;
      ShowEnd(false);
      break;
    case game::GameStateAction::GameOver:
      // Already stored, or no run has started: the end panel is left as it is.
      if (_kept) break;
      _running = false;
      _offerUp = false;
      ShowEnd(true);
      break;
    default: break;
  }
}

void RideProgress::Tick() {
  game::PathFollower* rider = Rider.Get();
  if (!_running || !rider) return;
  if (_fresh) {
    _fresh = false;
  } else {
    // A rider set back along the road adds nothing and takes nothing away.
    _distance += std::max(0.0f, rider->DistanceTravelled - _lastTravelled);
  }
  _lastTravelled = rider->DistanceTravelled;
  Apply();
  ShowHud();
}

void RideProgress::Apply() {
  const float speed = Curve.SpeedAt(_distance);
  if (game::PathFollower* rider = Rider.Get()) rider->MovementSpeed = speed;
  if (game::PathFollower* lines = SpeedLines.Get()) lines->MovementSpeed = speed;
  if (game::ObstacleSpawner* rows = Obstacles.Get()) {
    if (!_haveBaseInterval) {
      // Taken once and scaled afresh each time; scaling the spawner's current value would compound
      // on every tick.
      _baseInterval = rows->TimeBetweenObstacleSpawns;
      _haveBaseInterval = true;
    }
    rows->TimeBetweenObstacleSpawns = _baseInterval * Curve.IntervalScaleAt(_distance);
  }
}

void RideProgress::ShowHud() {
  const auto whole = static_cast<int32_t>(std::floor(_distance));
  // Starts at -1, so "0 m" is drawn; later the stored best is read only when the whole number
  // changes.
  if (whole == _shownDistance) return;
  _shownDistance = whole;
  if (engine::TextLabel* label = DistanceLabel.Get()) label->Text = Units(whole);
  if (engine::TextLabel* best = BestLabel.Get()) best->Text = "BEST " + Units(std::max(StoredBest(), whole));
}

void RideProgress::Keep() {
  if (_kept) return;
  _kept = true;
  const auto whole = static_cast<int32_t>(std::floor(_distance));
  if (whole > StoredBest()) engine::StoredSettings::SetInt(kBestDistanceKey, whole);
}

void RideProgress::ShowEnd(bool final) {
  const auto whole = static_cast<int32_t>(std::floor(_distance));
  // Read before Keep, which would overwrite the best this ride is compared with. Equalling it is
  // no new best.
  const int32_t stored = StoredBest();
  const bool beaten = whole > stored;
  // Only the ride's end is kept: a loss that may be continued is not the ride's length yet.
  if (final) Keep();
  if (engine::TextLabel* d = EndDistance.Get()) d->Text = Units(whole);
  if (engine::TextLabel* b = EndBest.Get()) {
    b->Text = beaten ? "NEW BEST" : "BEST " + Units(stored);
    b->Color = beaten ? NewBestColor : BestColor;
  }
  if (engine::TextLabel* hint = EndHint.Get()) {
    hint->Text = final ? "The ride is over: ride again to go further" : "Continue once, or ride again";
  }
}

}  // namespace content
