#pragma once
// How far the ride has gone, and what that distance does to it. The rider speeds up and the rows
// come closer together along the road as the distance grows, each to its cap (the curve is
// data/ride.json's). The distance is shown while riding; the final loss keeps the longest ride
// in the stored settings ("BestRideDistance", whole units of road) and the end panel says it,
// and whether a continue is still to be had.
#include <cstdint>

#include "core/GameStateAction.h"
#include "platform/math/Vector2.h"
#include "platform/runtime/Component.h"
#include "platform/ui/TextLabel.h"

namespace game {
class ObstacleSpawner;
class PathFollower;
}  // namespace game

namespace content {

// The ride's growth with distance d (units of road ridden).
struct RideCurve {
  float StartSpeed = 16.0f;  // units a second at d = 0
  float SpeedPer100 = 0.4f;  // units a second more for every 100 ridden
  float MaxSpeed = 45.0f;
  float DensityPer100 = 0.07f;  // rows per unit of road, as a share of the start's, more per 100
  float MaxDensity = 4.0f;      // the share it stops at

  float SpeedAt(float d) const;
  // Rows per unit of road against the start's: 1 at d = 0.
  float DensityAt(float d) const;
  // What the time between rows is multiplied by at d: the faster the rider, the sooner the next
  // row must come to keep the spacing on the road.
  float IntervalScaleAt(float d) const;
};

// The curve in data/ride.json.
RideCurve RideCurveFromData();

class RideProgress : public engine::Behaviour {
 public:
  static constexpr const char* kBestDistanceKey = "BestRideDistance";

  engine::Ref<game::PathFollower> Rider;
  engine::Ref<game::PathFollower> SpeedLines;  // kept beside the rider, at its speed
  engine::Ref<game::ObstacleSpawner> Obstacles;
  // The HUD: the distance so far and the best.
  engine::Ref<engine::TextLabel> DistanceLabel;
  engine::Ref<engine::TextLabel> BestLabel;
  // The end panel: the ride's distance, its best (or the new-best mark) and the hint under them.
  engine::Ref<engine::TextLabel> EndDistance;
  engine::Ref<engine::TextLabel> EndBest;
  engine::Ref<engine::TextLabel> EndHint;
  engine::Color BestColor = engine::Color::White;
  engine::Color NewBestColor{1.0f, 0.84f, 0.2f, 1.0f};
  RideCurve Curve;

  void OnCreate() override;
  void OnDestroy() override;
  void Tick() override;
  void OnGameStateChange(game::GameStateAction state);

  float Distance() const { return _distance; }
  bool Running() const { return _running; }
  static int32_t StoredBest();

 private:
  void Apply();
  void ShowHud();
  void ShowEnd(bool final);
  // Stores the ride's distance as the best if it beats it; once a ride.
  void Keep();

  bool _running = false;
  bool _offerUp = false;  // the continue is on offer
  bool _kept = true;      // nothing to keep before a run starts
  bool _fresh = false;    // the first tick of a run takes the rider's distance as its start
  float _distance = 0.0f;
  float _lastTravelled = 0.0f;
  bool _haveBaseInterval = false;
  engine::Vector2 _baseInterval{2.5f, 4.5f};
  int32_t _shownDistance = -1;
};

}  // namespace content
