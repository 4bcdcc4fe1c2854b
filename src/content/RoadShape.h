#pragma once
// A location's road: a closed loop of pieces, each a stretch of road that turns so many degrees
// along its length (0 is a straight, a positive turn bends to the right), laid one after another
// from the start heading forward. data/locations.json gives each location its own.
#include <string>
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/runtime/Fields.h"
#include "platform/services/DataReader.h"

namespace content {

struct RoadPiece {
  float Length = 100.0f;
  float Turn = 0.0f;  // degrees over the length, positive to the right
  void Fields(engine::FieldVisitor& v);
  bool operator==(const RoadPiece&) const = default;
};

// The tightest bend the road takes: the car, its lanes and the camera behind the gunship keep to
// the road on it.
constexpr float kRoadMinRadius = 25.0f;
// How far apart two stretches of the road that are not one bend must keep their middles: the
// road's width and a verge between.
constexpr float kRoadClearance = 18.0f;
// How far from the ground's middle the road may reach, with room for the roadside beyond it.
constexpr float kRoadReach = 1350.0f;
// The longest loop: a few times round the ground's edge.
constexpr float kRoadMaxLength = 20000.0f;

// What keeps `pieces` from making a road, each problem at its piece (`at` names the list): a bend
// tighter than kRoadMinRadius, turns that do not add up to one loop (360 degrees either way), an end
// that does not come back to the start (within 1 % of the loop's length), two stretches closer than
// kRoadClearance, a road reaching past kRoadReach, or one longer than kRoadMaxLength.
std::vector<engine::DataProblem> RoadProblems(const std::vector<RoadPiece>& pieces, const std::string& at);

// The points along the loop every `step` units, its small gap at the end spread along the whole
// loop so it closes, and the whole centred on the ground's middle. Empty for fewer than one piece.
std::vector<engine::Vector3> RoadPoints(const std::vector<RoadPiece>& pieces, float step = 6.0f);

}  // namespace content
