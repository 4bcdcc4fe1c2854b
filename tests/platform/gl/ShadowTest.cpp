// The sun's shadow map on real frames: where a box's shadow falls on the ground, and that the
// ground seen at the game's distances and sun shades none of itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/gl/GlTestFixture.h"
#include "platform/gl/Renderer.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Ray.h"
#include "platform/render/RenderSettings.h"

namespace engine {
namespace {

using gltest::PixelNear;

const Color kSky{0.1f, 0.2f, 0.3f, 1.0f};
const Color kGround{0.8f, 0.8f, 0.8f, 1.0f};
const Color kAmbient{0.2f, 0.2f, 0.2f, 1.0f};

class ShadowTest : public gltest::GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    RenderSettings::Reset();
    RenderSettings::AmbientColor = kAmbient;
  }
  void TearDown() override { RenderSettings::Reset(); }

  void Add(Vector3 position, Mesh mesh, Color color, Vector3 scale = Vector3::One()) {
    auto shared = std::make_shared<const Mesh>(std::move(mesh));
    world.Spawn("thing", [&](SceneObject& o) {
      o.transform().SetPosition(position);
      o.transform().SetLocalScale(scale);
      o.AddComponent<MeshRenderer>([&](MeshRenderer& r) {
        r.Mesh = shared;
        r.Material = std::make_shared<Material>(color);
      });
    });
  }
  Light& AddSun(Vector3 eulerDegrees) {
    Light* sun = nullptr;
    world.Spawn("sun", [&](SceneObject& o) {
      o.transform().SetRotation(Quaternion::Euler(eulerDegrees));
      sun = &o.AddComponent<Light>([](Light& l) { l.Shadows = true; });
    });
    return *sun;
  }
  Camera& AddViewer(Vector3 position, Vector3 eulerDegrees) {
    Camera& camera = AddCamera(kSky, position);
    camera.transform().SetRotation(Quaternion::Euler(eulerDegrees));
    return camera;
  }
  static Vector2 PixelOf(const Camera& camera, Vector3 world) {
    const Vector3 s = camera.WorldToScreenPoint(world);
    return {std::floor(s.x), std::floor(s.y)};
  }
  // Lit ground: ambient plus the sun at its angle to the ground's normal; shaded: ambient alone.
  static Color GroundLit(const Light& sun) {
    const float facing = std::max(0.0f, -sun.Direction().y);
    return kGround * (kAmbient.r + facing);
  }
};

// Whether a ray meets the box of that centre and half size (slab test), in front of its origin.
bool Meets(Vector3 origin, Vector3 direction, Vector3 centre, Vector3 half) {
  float near = 0.0f, far = 1e9f;
  const float o[3] = {origin.x - centre.x, origin.y - centre.y, origin.z - centre.z};
  const float d[3] = {direction.x, direction.y, direction.z};
  const float h[3] = {half.x, half.y, half.z};
  for (int axis = 0; axis < 3; ++axis) {
    if (std::abs(d[axis]) < 1e-8f) {
      if (std::abs(o[axis]) > h[axis]) return false;
      continue;
    }
    float t0 = (-h[axis] - o[axis]) / d[axis], t1 = (h[axis] - o[axis]) / d[axis];
    if (t0 > t1) std::swap(t0, t1);
    near = std::max(near, t0);
    far = std::min(far, t1);
  }
  return near <= far;
}

TEST_F(ShadowTest, ABoxsShadowFallsOnTheGroundWhereTheSunPutsIt) {
  // Looking straight down from 20 up; the sun comes down at 45 degrees travelling towards +z,
  // so a box floating 2 up throws its shadow 2 further along z, and none behind it.
  const Camera& camera = AddViewer({0, 20, 0}, {90, 0, 0});
  const Light& sun = AddSun({45, 0, 0});
  Add({0, 0, 0}, Mesh::Plane(40, 40), kGround);
  Add({0, 2, 0}, Mesh::Box(Vector3::One()), Color::Red);
  const Screenshot shot = Draw();
  EXPECT_GT(renderer().LastFrameStats().shadowGroups, 0);
  struct Case {
    Vector3 ground;
    bool shaded;
    const char* what;
  };
  for (const Case& c :
       {Case{{0, 0, 2.0f}, true, "under the sun's line through the box"},
        Case{{0.3f, 0, 2.3f}, true, "inside the shadow, off its centre"},
        Case{{0, 0, -2.0f}, false, "on the side the sun comes from"}, Case{{0, 0, 4.0f}, false, "past the shadow"},
        Case{{2.0f, 0, 2.0f}, false, "beside the shadow"}}) {
    const Vector2 p = PixelOf(camera, c.ground);
    EXPECT_TRUE(PixelNear(shot, int(p.x), int(p.y), c.shaded ? kGround * kAmbient.r : GroundLit(sun), 3)) << c.what;
  }
}

// A one-sided plane seen from the sun shows only front faces when it looks up at it (the ground, a
// road): it casts nothing and is left out of the map. Turned over, as a canopy, it shows its back
// to the sun and shades the ground under it.
TEST_F(ShadowTest, APlaneCastsOnlyWhenItShowsTheSunItsBack) {
  struct Case {
    float turn;  // degrees about x: 0 looks up, 180 looks down
    bool shaded;
    int casters;  // groups drawn into the map: never the ground
  };
  const Camera& camera = AddViewer({0, 20, 0}, {90, 0, 0});
  const Light& sun = AddSun({45, 0, 0});
  Add({0, 0, 0}, Mesh::Plane(40, 40), kGround);
  auto board = std::make_shared<const Mesh>(Mesh::Plane(1.5f, 1.5f));
  Transform* placed = nullptr;
  world.Spawn("board", [&](SceneObject& o) {
    placed = &o.transform();
    o.AddComponent<MeshRenderer>([&](MeshRenderer& r) {
      r.Mesh = board;
      r.Material = std::make_shared<Material>(Color::Red);
    });
  });
  for (const Case& c : {Case{0.0f, false, 0}, Case{180.0f, true, 1}}) {
    placed->SetPositionAndRotation({0, 2, 0}, Quaternion::Euler(c.turn, 0, 0));
    const Screenshot shot = Draw();
    EXPECT_EQ(renderer().LastFrameStats().shadowGroups, c.casters) << "turned " << c.turn;
    const Vector2 p = PixelOf(camera, {0, 0, 2.0f});
    EXPECT_TRUE(PixelNear(shot, int(p.x), int(p.y), c.shaded ? kGround * kAmbient.r : GroundLit(sun), 3))
        << "turned " << c.turn;
  }
}

TEST_F(ShadowTest, WithoutShadowsOnTheSunNothingIsShaded) {
  const Camera& camera = AddViewer({0, 20, 0}, {90, 0, 0});
  Light& sun = AddSun({45, 0, 0});
  sun.Shadows = false;
  Add({0, 0, 0}, Mesh::Plane(40, 40), kGround);
  Add({0, 2, 0}, Mesh::Box(Vector3::One()), Color::Red);
  const Screenshot shot = Draw();
  EXPECT_EQ(renderer().LastFrameStats().shadowGroups, 0);
  const Vector2 p = PixelOf(camera, {0, 0, 2.0f});
  EXPECT_TRUE(PixelNear(shot, int(p.x), int(p.y), GroundLit(sun), 3));
}

// The stage's view: a long road seen from high up and behind at a low angle, out to well past
// the shadows' reach, under the stage's sun. Every road pixel that no caster's shadow can reach
// shows the road's lit colour: the map, spread over the whole road in view, shades none of it.
TEST_F(ShadowTest, TheRoadShowsNoAcneOutToTheShadowsReach) {
  const Camera& camera = AddViewer({0, 22, -25}, {35, 0, 0});
  const Light& sun = AddSun({55, -35, 0});
  Add({0, 0, 120}, Mesh::Plane(24, 300), kGround);
  const Vector3 boxCentre{2, 1, 20}, boxHalf{1, 1, 1};
  Add(boxCentre, Mesh::Box(boxHalf * 2.0f), Color::Red);
  const Screenshot shot = Draw();
  ASSERT_GT(renderer().LastFrameStats().shadowGroups, 0);
  const Color lit = GroundLit(sun);
  const Vector3 toSun = -sun.Direction();
  const Vector3 softened = boxHalf + Vector3{0.4f, 0.4f, 0.4f};  // the filter's reach past the edge
  int road = 0, acne = 0, shaded = 0;
  for (int y = 0; y < Height(); ++y) {
    for (int x = 0; x < Width(); ++x) {
      const Ray ray = camera.ScreenPointToRay(Vector2{x + 0.5f, y + 0.5f});
      if (ray.Direction.y >= -1e-4f) continue;
      const Vector3 ground = ray.GetPoint(-ray.Origin.y / ray.Direction.y);
      if (std::abs(ground.x) > 11.0f || ground.z > 265.0f) continue;
      if (Meets(ray.Origin, ray.Direction, boxCentre, softened)) continue;  // the box itself
      if (Meets(ground, toSun, boxCentre, softened)) {
        ++shaded;
        continue;
      }
      ++road;
      if (!PixelNear(shot, x, y, lit, 2)) ++acne;
    }
  }
  EXPECT_GT(road, Width() * Height() / 3) << "the road fills much of the view";
  EXPECT_GT(shaded, 0) << "the box's shadow lies on the road in view";
  EXPECT_EQ(acne, 0) << "of " << road << " road pixels out of the box's shadow";
}

}  // namespace
}  // namespace engine
