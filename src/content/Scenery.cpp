#include "content/Scenery.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "content/Assets.h"
#include "content/GameData.h"
#include "content/ModelParts.h"
#include "content/Road.h"
#include "platform/math/Mathf.h"
#include "platform/render/Texture.h"
#include "track/InstancedSpawner.h"

namespace content {

using engine::Color;
using engine::Vector2;
using engine::Vector3;

namespace {

// Appends `part` to `into`, scaled, turned and moved, with every uv at `uv` (a colour of the atlas).
void Append(engine::Mesh& into, const engine::Mesh& part, Vector3 offset, Vector3 scale, engine::Vector2 uv,
            engine::Quaternion turn = engine::Quaternion::Identity()) {
  const uint32_t base = static_cast<uint32_t>(into.Positions.size());
  for (size_t i = 0; i < part.Positions.size(); ++i) {
    into.Positions.push_back(turn * Vector3::Scale(part.Positions[i], scale) + offset);
    const Vector3 n = part.Normals[i];
    into.Normals.push_back(turn * Vector3{n.x / scale.x, n.y / scale.y, n.z / scale.z}.Normalized());
    into.Uvs.push_back(uv);
  }
  for (uint32_t index : part.Indices) into.Indices.push_back(base + index);
}

// A trunk and a crown in one mesh, coloured through a two-texel atlas: brown left, green right.
std::shared_ptr<const engine::Mesh> TreeMesh() {
  engine::Mesh tree;
  tree.Name = "Tree";
  Append(tree, engine::Mesh::Box(Vector3::One()), {0, 1.0f, 0}, {0.45f, 2.0f, 0.45f}, {0.25f, 0.5f});
  Append(tree, engine::Mesh::Sphere(1.0f, 6, 8), {0, 3.3f, 0}, {1.5f, 2.2f, 1.5f}, {0.75f, 0.5f});
  tree.RecalculateBounds();
  return std::make_shared<const engine::Mesh>(std::move(tree));
}

std::shared_ptr<const engine::Mesh> RockMesh() {
  engine::Mesh rock;
  rock.Name = "Rock";
  Append(rock, engine::Mesh::Sphere(1.0f, 4, 7), {0, 0.25f, 0}, {1.2f, 0.7f, 0.9f}, {0.5f, 0.5f});
  rock.RecalculateBounds();
  return std::make_shared<const engine::Mesh>(std::move(rock));
}

// A cactus: a stem and one arm in the crown's colour.
std::shared_ptr<const engine::Mesh> CactusMesh() {
  engine::Mesh cactus;
  cactus.Name = "Cactus";
  const engine::Mesh capsule = engine::Mesh::Capsule(0.5f, 2.0f, 8, 3);
  Append(cactus, capsule, {0, 1.6f, 0}, {0.8f, 1.6f, 0.8f}, {0.75f, 0.5f});
  Append(cactus, capsule, {0.55f, 2.0f, 0}, {0.4f, 0.6f, 0.4f}, {0.75f, 0.5f});
  cactus.RecalculateBounds();
  return std::make_shared<const engine::Mesh>(std::move(cactus));
}

// Two texels: the trunk's colour on the left, the crown's on the right.
std::shared_ptr<engine::Material> PlantMaterial(Color trunk, Color crown) {
  engine::Texture atlas(2, 1);
  atlas.SetPixel(0, 0, trunk);
  atlas.SetPixel(1, 0, crown);
  return std::make_shared<engine::Material>(Color::White, std::make_shared<const engine::Texture>(std::move(atlas)),
                                            "PlantAtlas");
}

void AddSpawner(engine::SceneObject& parent, const std::string& name, game::PathFollower& player,
                std::shared_ptr<const engine::Mesh> mesh, std::shared_ptr<engine::Material> material, int minCopies,
                int maxCopies, engine::Vector2 scale, engine::Vector2 area) {
  parent.scene()
      .CreateObject(name, &parent.transform())
      .AddComponent<game::InstancedSpawner>([&](game::InstancedSpawner& s) {
        s.OrigMesh = std::move(mesh);
        s.OrigMaterial = std::move(material);
        s.PlayerPath = player;
        s.Segments = Data().Roadside.Scenery.Segments;
        s.MinObjectsPerSegment = minCopies;
        s.MaxObjectsPerSegment = maxCopies;
        s.ScaleRange = scale;
        s.SpawnAreaFromCenter = area;
        s.CastShadows = true;
      });
}

// A fixed hash to [0, 1): the ground's detail is the same on every run and takes no dice.
float Hash01(uint32_t x, uint32_t y) {
  uint32_t h = x * 374761393u + y * 668265263u + 0x9e3779b9u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return static_cast<float>(h % 100000u) / 100000.0f;
}

float Ripple(float phase) { return 0.5f + 0.5f * std::sin(phase * 2.0f * engine::Mathf::Pi); }

// A tile of the ground, as brightness round 1 that the location's colour multiplies; every wave has
// a whole number of periods across the tile, so the tiles meet without a seam.
std::shared_ptr<const engine::Texture> GroundTexture(GroundPattern pattern) {
  const int size = 128;
  engine::Texture t(size, size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const float u = static_cast<float>(x) / size;
      const float v = static_cast<float>(y) / size;
      const float grain = Hash01(static_cast<uint32_t>(x), static_cast<uint32_t>(y)) - 0.5f;
      float r = 1.0f;
      float g = 1.0f;
      float b = 1.0f;
      switch (pattern) {
        case GroundPattern::Fields: {
          // Strips of crop, a ripe one among greener ones, with darker tufts scattered over them.
          const int strip = (x / 32) % 4;
          const float k = strip == 0 ? 1.0f : strip == 2 ? 0.82f : 0.92f;
          r = k * (strip == 0 ? 1.2f : strip == 2 ? 0.9f : 1.0f);
          g = k;
          b = k * (strip == 0 ? 0.7f : 1.0f);
          const float furrow = 0.95f + 0.05f * Ripple(u * 32.0f);
          const float tuft =
              Hash01(static_cast<uint32_t>(x / 3), static_cast<uint32_t>(y / 3) + 977u) > 0.9f ? 0.8f : 1.0f;
          const float m = furrow * tuft + grain * 0.08f;
          r *= m;
          g *= m;
          b *= m;
          break;
        }
        case GroundPattern::Sand: {
          // Wind ripples that wander, lit on one side, over a slow swell.
          const float ripple = Ripple(v * 16.0f + 0.35f * std::sin(u * 2.0f * engine::Mathf::Pi * 2.0f));
          const float swell = Ripple(u * 2.0f + v);
          const float m = 0.93f + 0.09f * ripple * ripple + 0.04f * swell + grain * 0.05f;
          r = m * 1.01f;
          g = m;
          b = m * 0.97f;
          break;
        }
        case GroundPattern::Snow: {
          // Soft drifts shaded blue, and a pair of sledge tracks with their treads.
          const float drift = Ripple(u * 2.0f + 0.5f * std::sin(v * 2.0f * engine::Mathf::Pi));
          float m = 0.93f + 0.07f * drift + grain * 0.025f;
          const bool track = x == 40 || x == 41 || x == 47 || x == 48;
          if (track) m *= (y % 4 < 2) ? 0.8f : 0.86f;
          r = m * (0.96f + 0.04f * drift);
          g = m * (0.98f + 0.02f * drift);
          b = m;
          break;
        }
      }
      t.SetPixel(x, y, Color(std::min(r, 1.0f), std::min(g, 1.0f), std::min(b, 1.0f), 1.0f));
    }
  }
  return std::make_shared<const engine::Texture>(std::move(t));
}

// The wide ground plane with its uvs repeating the tile every `tile` units.
std::shared_ptr<const engine::Mesh> GroundPlane(float width, float tile) {
  engine::Mesh plane = engine::Mesh::Plane(1.0f, 1.0f, 1);
  for (engine::Vector2& uv : plane.Uvs) uv = uv * (width / tile);
  plane.Name = "GroundPlane";
  plane.RecalculateBounds();
  return std::make_shared<const engine::Mesh>(std::move(plane));
}

// Three texels of a relief atlas: the ground's own colour, a darker and a lighter one.
constexpr engine::Vector2 kReliefBase{1.0f / 6.0f, 0.5f};
constexpr engine::Vector2 kReliefDark{3.0f / 6.0f, 0.5f};
constexpr engine::Vector2 kReliefLight{5.0f / 6.0f, 0.5f};

std::shared_ptr<engine::Material> ReliefMaterial(GroundPattern pattern, Color colour) {
  engine::Texture atlas(3, 1);
  auto scaled = [&](float k, float blue) {
    return Color(std::min(colour.r * k, 1.0f), std::min(colour.g * k, 1.0f), std::min(colour.b * k * blue, 1.0f), 1.0f);
  };
  atlas.SetPixel(0, 0, scaled(1.0f, 1.0f));
  if (pattern == GroundPattern::Fields) {
    atlas.SetPixel(1, 0, Color(0.30f, 0.46f, 0.18f, 1.0f));  // tufts
    atlas.SetPixel(2, 0, Color(0.80f, 0.72f, 0.36f, 1.0f));  // dry stalks
  } else {
    atlas.SetPixel(1, 0, scaled(0.86f, pattern == GroundPattern::Snow ? 1.08f : 0.92f));
    atlas.SetPixel(2, 0, scaled(1.06f, 1.0f));
  }
  return std::make_shared<engine::Material>(Color::White, std::make_shared<const engine::Texture>(std::move(atlas)),
                                            "GroundRelief");
}

// One piece of relief at `at` (on the ground), `side` the road's side, `k` its dice.
void AppendRelief(engine::Mesh& into, GroundPattern pattern, Vector3 at, engine::Quaternion along, float k1, float k2) {
  static const engine::Mesh blade = engine::Mesh::Cylinder(0.5f, 2.0f, 3);
  static const engine::Mesh mound = engine::Mesh::Sphere(1.0f, 4, 8);
  static const engine::Mesh strip = engine::Mesh::Box(Vector3::One());
  const engine::Quaternion yaw = along * engine::Quaternion::Euler(0.0f, k1 * 360.0f, 0.0f);
  switch (pattern) {
    case GroundPattern::Fields:
      // A tuft: a few blades leaning apart.
      for (int i = 0; i < 3; ++i) {
        const float lean = (static_cast<float>(i) - 1.0f) * 22.0f;
        Append(into, blade, at, {0.2f, 0.5f + 0.3f * k2, 0.2f}, i == 1 ? kReliefLight : kReliefDark,
               yaw * engine::Quaternion::Euler(0.0f, 0.0f, lean));
      }
      break;
    case GroundPattern::Sand:
      // A dune: long and low, lit on its crest.
      Append(into, mound, at, {7.0f + 6.0f * k2, 1.2f + 1.4f * k1, 3.5f + 2.0f * k1}, kReliefLight, yaw);
      break;
    case GroundPattern::Snow:
      // A drift lying along the road, and a sledge track beside it.
      Append(into, mound, at, {1.4f + k2, 0.45f + 0.3f * k1, 4.0f + 3.0f * k2}, kReliefBase, along);
      Append(into, strip, at + along * Vector3{2.2f, 0.0f, 0.0f}, {0.25f, 0.06f, 9.0f}, kReliefDark, along);
      Append(into, strip, at + along * Vector3{2.9f, 0.0f, 0.0f}, {0.25f, 0.06f, 9.0f}, kReliefDark, along);
      break;
  }
}

}  // namespace

void MakeGround(engine::SceneObject& parent, const engine::RoadPath* road, GroundPattern pattern, Color colour) {
  engine::Scene& scene = parent.scene();
  const float width = 3000.0f;
  engine::SceneObject& plane = scene.CreateObject("Ground", &parent.transform());
  plane.transform().SetPosition({0, -0.05f, 0});
  plane.transform().SetLocalScale({width, 1, width});
  AddModel(plane, GroundPlane(width, pattern == GroundPattern::Fields ? 48.0f : 32.0f),
           std::make_shared<engine::Material>(colour, GroundTexture(pattern), "GroundTile"));
  if (!road || road->Length() <= 0.0f) return;

  // Along the road, both sides: tufts on the verge, dunes out on the sand, drifts by the edge.
  const float step = pattern == GroundPattern::Fields ? 5.0f : pattern == GroundPattern::Sand ? 34.0f : 11.0f;
  const Vector2 reach = pattern == GroundPattern::Fields ? Vector2{kRoadHalfWidth + 1.0f, kRoadHalfWidth + 9.0f}
                        : pattern == GroundPattern::Sand ? Vector2{kRoadHalfWidth + 22.0f, kRoadHalfWidth + 70.0f}
                                                         : Vector2{kRoadHalfWidth + 2.5f, kRoadHalfWidth + 8.0f};
  const float stretch = 160.0f;
  const std::shared_ptr<engine::Material> material = ReliefMaterial(pattern, colour);
  const int stretches = std::max(1, static_cast<int>(road->Length() / stretch));
  uint32_t n = 0;
  for (int s = 0; s < stretches; ++s) {
    engine::Mesh mesh;
    mesh.Name = "GroundRelief";
    const float from = static_cast<float>(s) * stretch;
    for (float d = from; d < from + stretch; d += step, ++n) {
      // Flat on the ground: the road's heading turns each piece about the vertical only.
      const Vector3 centre = road->PointAtDistance(d);
      Vector3 ahead = road->PointAtDistance(d + 1.0f) - centre;
      ahead.y = 0.0f;
      ahead = ahead.Normalized();
      const engine::Quaternion along =
          engine::Quaternion::Euler(0.0f, std::atan2(ahead.x, ahead.z) * engine::Mathf::Rad2Deg, 0.0f);
      const Vector3 right{ahead.z, 0.0f, -ahead.x};
      const float side = (n % 2 == 0) ? 1.0f : -1.0f;
      const float k1 = Hash01(n, 17u);
      const float k2 = Hash01(n, 91u);
      const float off = reach.x + (reach.y - reach.x) * Hash01(n, 5u);
      const Vector3 at{centre.x + right.x * side * off, 0.0f, centre.z + right.z * side * off};
      AppendRelief(mesh, pattern, at, along, k1, k2);
    }
    if (mesh.Positions.empty()) continue;
    mesh.RecalculateBounds();
    engine::SceneObject& piece = scene.CreateObject("Relief", &parent.transform());
    AddModel(piece, std::make_shared<const engine::Mesh>(std::move(mesh)), material);
  }
}

void MakeScenery(engine::SceneObject& parent, game::PathFollower& player, const SceneryLook& look) {
  const RoadsideData::SceneryData& scenery = Data().Roadside.Scenery;
  AddSpawner(parent, look.cacti ? "Cacti" : "Trees", player, look.cacti ? CactusMesh() : TreeMesh(),
             PlantMaterial(look.trunk, look.crown), scenery.TreesMin, scenery.TreesMax, scenery.TreeScale,
             scenery.TreeArea);
  AddSpawner(parent, "Rocks", player, RockMesh(), std::make_shared<engine::Material>(look.rock, nullptr, "Rock"),
             scenery.RocksMin, scenery.RocksMax, scenery.RockScale, scenery.RockArea);
}

}  // namespace content
