// A location's road from its pieces: laid end to end it closes on itself and sits on the middle
// of the ground, and pieces that make no drivable loop are named with what is wrong.
#include "content/RoadShape.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/GameData.h"
#include "platform/path/SplinePath.h"

namespace content {
namespace {

using engine::Vector3;

// A square of `side` straights joined by quarter turns of radius 40 to the right.
std::vector<RoadPiece> Square(float side = 200.0f) {
  const float quarter = 40.0f * 3.14159265f * 0.5f;
  std::vector<RoadPiece> pieces;
  for (int i = 0; i < 4; ++i) {
    pieces.push_back({side, 0.0f});
    pieces.push_back({quarter, 90.0f});
  }
  return pieces;
}

TEST(RoadShapeTest, PiecesLaidEndToEndCloseAndCentreTheLoop) {
  const std::vector<RoadPiece> square = Square();
  EXPECT_TRUE(RoadProblems(square, "road").empty());
  const std::vector<Vector3> points = RoadPoints(square, 5.0f);
  ASSERT_GT(points.size(), 3u);
  float minX = points[0].x, maxX = points[0].x, minZ = points[0].z, maxZ = points[0].z;
  for (const Vector3& p : points) {
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    minZ = std::min(minZ, p.z), maxZ = std::max(maxZ, p.z);
    EXPECT_EQ(p.y, 0.0f);
  }
  // 200 of straight and two radii of 40: 280 across, centred on the ground's middle.
  EXPECT_NEAR(maxX - minX, 280.0f, 0.5f);
  EXPECT_NEAR(maxZ - minZ, 280.0f, 0.5f);
  EXPECT_NEAR(minX + maxX, 0.0f, 0.01f);
  EXPECT_NEAR(minZ + maxZ, 0.0f, 0.01f);
  // The start heads along +z and the first turn goes right (+x); the end comes back to the start.
  EXPECT_NEAR(points[1].x, points[0].x, 1e-3f);
  EXPECT_GT(points[1].z, points[0].z);
  EXPECT_LT(Vector3::Distance(points.back(), points.front()), 5.01f);
  engine::SplinePath path;
  ASSERT_TRUE(path.Build(points, 1.0f));
  EXPECT_NEAR(path.Length(), 4.0f * 200.0f + 2.0f * 3.14159265f * 40.0f, 2.0f);
  const Vector3 firstCorner = path.PointAtDistance(200.0f + 31.4f, engine::EndOfPath::Loop);
  EXPECT_GT(firstCorner.x, points[0].x + 10.0f);  // rightwards
}

TEST(RoadShapeTest, PiecesThatMakeNoDrivableLoopAreNamed) {
  struct Case {
    const char* name;
    std::vector<RoadPiece> pieces;
    std::string path, text;
  };
  std::vector<RoadPiece> tight = Square();
  tight[1] = {10.0f, 90.0f};
  std::vector<RoadPiece> short3 = Square();
  short3.pop_back();
  std::vector<RoadPiece> longSide = Square();
  longSide[0].Length = 300.0f;
  // A full curl in one side and one back in another: still one loop in all, but each curl
  // crosses its own way in.
  std::vector<RoadPiece> curled = Square();
  const float curl = 2.0f * 3.14159265f * 40.0f;
  curled.insert(curled.begin() + 1, RoadPiece{curl, 360.0f});
  curled.insert(curled.begin() + 6, RoadPiece{curl, -360.0f});
  const Case cases[] = {
      {"no pieces", {}, "road", "should hold at least one piece"},
      {"a bend too tight", tight, "road[1].turn",
       "bends 90 degrees in 10 units, a radius of 6.366; the road takes no bend tighter than 25"},
      {"three quarters of a loop", short3, "road", "turns 270 degrees in all; a loop turns 360 (or -360)"},
      {"an end away from the start", longSide, "road",
       "ends 100 units from its start; a loop of 1151 should end within 11.51 of it"},
      {"a road crossing itself", curled, "road[0]", "comes within"},
      {"a road past the ground", Square(2800.0f), "road",
       "reaches 1440 units from the middle of the ground; the road keeps within 1350"},
      {"a road too long to lay", std::vector<RoadPiece>(30, RoadPiece{1000.0f, 12.0f}), "road",
       "is 30000 units long; a road is at most 20000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<engine::DataProblem> problems = RoadProblems(c.pieces, "road");
    ASSERT_FALSE(problems.empty());
    EXPECT_EQ(problems[0].Path, c.path);
    EXPECT_EQ(problems[0].Text.substr(0, c.text.size()), c.text) << problems[0].Text;
  }
}

TEST(RoadShapeTest, EveryBuiltInLocationHasADrivableRoadOfItsOwn) {
  const std::vector<LocationTheme> locations = LocationsData::BuiltInLocations();
  for (size_t i = 0; i < locations.size(); ++i) {
    SCOPED_TRACE(locations[i].Name);
    const std::vector<engine::DataProblem> problems = RoadProblems(locations[i].Road, "road");
    EXPECT_TRUE(problems.empty()) << problems.front().Path << ": " << problems.front().Text;
    for (size_t j = 0; j < i; ++j) EXPECT_NE(locations[i].Road, locations[j].Road) << locations[j].Name;
  }
}

// What a stretch of each location's road looks like from the gunship: the share of it that runs
// straight, and the share in bends tighter than a radius of 60.
TEST(RoadShapeTest, EachLocationsRoadBendsInItsOwnWay) {
  struct Look {
    float straight, sharp;
  };
  auto look = [](const std::vector<RoadPiece>& pieces) {
    engine::SplinePath path;
    EXPECT_TRUE(path.Build(RoadPoints(pieces), 1.0f));
    const float window = 20.0f;
    int straight = 0, sharp = 0, windows = 0;
    for (float d = 0.0f; d + window <= path.Length(); d += 5.0f, ++windows) {
      const Vector3 a = path.DirectionAtDistance(d, engine::EndOfPath::Loop);
      const Vector3 b = path.DirectionAtDistance(d + window, engine::EndOfPath::Loop);
      const float turned = std::acos(std::clamp(a.x * b.x + a.z * b.z, -1.0f, 1.0f));
      straight += turned < 0.5f * 3.14159265f / 180.0f;
      sharp += turned > window / 60.0f;
    }
    return Look{static_cast<float>(straight) / windows, static_cast<float>(sharp) / windows};
  };
  const std::vector<LocationTheme> locations = LocationsData::BuiltInLocations();
  ASSERT_EQ(locations.size(), 3u);
  const Look fields = look(locations[0].Road), desert = look(locations[1].Road), snow = look(locations[2].Road);
  // The fields sweep from bend to bend, none of them sharp.
  EXPECT_LT(fields.straight, 0.1f);
  EXPECT_EQ(fields.sharp, 0.0f);
  // The desert runs mostly straight, with a few sharp jinks.
  EXPECT_GT(desert.straight, 0.6f);
  EXPECT_GT(desert.sharp, 0.05f);
  // The snow turns hairpin after hairpin.
  EXPECT_GT(snow.sharp, 0.4f);
}

}  // namespace
}  // namespace content
