#include "content/Scenery.h"

#include "content/Assets.h"
#include "content/GameData.h"
#include "content/Road.h"
#include "track/InstancedSpawner.h"

namespace content {

using engine::Color;
using engine::Vector3;

namespace {

// Appends `part` to `into`, moved and scaled, with every uv at `uv` (a colour of the atlas).
void Append(engine::Mesh& into, const engine::Mesh& part, Vector3 offset, Vector3 scale, engine::Vector2 uv) {
  const uint32_t base = static_cast<uint32_t>(into.Positions.size());
  for (size_t i = 0; i < part.Positions.size(); ++i) {
    into.Positions.push_back(Vector3::Scale(part.Positions[i], scale) + offset);
    const Vector3 n = part.Normals[i];
    into.Normals.push_back(Vector3{n.x / scale.x, n.y / scale.y, n.z / scale.z}.Normalized());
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

}  // namespace

void MakeScenery(engine::SceneObject& parent, game::PathFollower& player, const SceneryLook& look) {
  const RoadsideData::SceneryData& scenery = Data().Roadside.Scenery;
  AddSpawner(parent, look.cacti ? "Cacti" : "Trees", player, look.cacti ? CactusMesh() : TreeMesh(),
             PlantMaterial(look.trunk, look.crown), scenery.TreesMin, scenery.TreesMax, scenery.TreeScale,
             scenery.TreeArea);
  AddSpawner(parent, "Rocks", player, RockMesh(), std::make_shared<engine::Material>(look.rock, nullptr, "Rock"),
             scenery.RocksMin, scenery.RocksMax, scenery.RockScale, scenery.RockArea);
}

}  // namespace content
