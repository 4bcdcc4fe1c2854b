#include "content/Assets.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/render/Texture.h"

namespace content {

using engine::Color;

namespace {

std::shared_ptr<engine::Material> MakeMaterial(const std::string& name, Color color,
                                               std::shared_ptr<const engine::Texture> texture = nullptr,
                                               bool unlit = false) {
  auto m = std::make_shared<engine::Material>(color, std::move(texture), name);
  m->Unlit = unlit;
  return m;
}

// A small hash for the asphalt grain, so the texture is the same on every run.
uint32_t Hash(uint32_t x, uint32_t y) {
  uint32_t h = x * 374761393u + y * 668265263u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}

}  // namespace

std::shared_ptr<const engine::Texture> AsphaltTexture() {
  const int w = 64;
  const int h = 128;
  engine::Texture t(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const float grain = static_cast<float>(Hash(static_cast<uint32_t>(x), static_cast<uint32_t>(y)) % 1000) / 1000.0f;
      float g = 0.28f + grain * 0.08f;
      // Wear: the tyres polish two darker bands down each lane, and a few patches and cracks
      // break up the grain.
      const int lane = x < w / 2 ? x : x - w / 2;
      if (lane == 9 || lane == 10 || lane == 21 || lane == 22) g -= 0.035f;
      if (lane == 8 || lane == 11 || lane == 20 || lane == 23) g -= 0.015f;
      const bool patch = (x >= 12 && x < 22 && y >= 70 && y < 84) || (x >= 42 && x < 49 && y >= 14 && y < 24);
      if (patch) g = 0.26f + grain * 0.05f;
      const bool crack = (y == 40 + (x - 36) / 3 && x > 36 && x < 54) || (x == 29 + (y - 96) / 6 && y > 96 && y < 114);
      if (crack) g = 0.2f;
      Color c(g, g, g * 1.04f, 1.0f);
      const bool edge = x == 2 || x == 3 || x == w - 3 || x == w - 4;
      const bool dash = (x == w / 2 || x == w / 2 - 1) && y < h / 2;
      // The paint has worn thin in places.
      const bool worn = Hash(static_cast<uint32_t>(y), 7u) % 9u == 0u;
      if (edge) c = worn ? Color(0.62f, 0.62f, 0.6f, 1.0f) : Color(0.86f, 0.86f, 0.82f, 1.0f);
      if (dash) c = worn ? Color(0.7f, 0.64f, 0.3f, 1.0f) : Color(0.95f, 0.85f, 0.25f, 1.0f);
      t.SetPixel(x, y, c);
    }
  }
  return std::make_shared<const engine::Texture>(std::move(t));
}

std::shared_ptr<const engine::Texture> ContactShadowTexture() {
  constexpr int kSide = 64;
  constexpr float kDarkest = 0.6f;  // the alpha under the middle of the vehicle
  constexpr float kFullOut = 0.5f;  // as far out as the patch keeps its darkest, of the radius
  engine::Texture t(kSide, kSide);
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      const float u = (static_cast<float>(x) + 0.5f) / kSide * 2.0f - 1.0f;
      const float v = (static_cast<float>(y) + 0.5f) / kSide * 2.0f - 1.0f;
      const float out = std::clamp((std::sqrt(u * u + v * v) - kFullOut) / (1.0f - kFullOut), 0.0f, 1.0f);
      const float fade = 1.0f - out * out * (3.0f - 2.0f * out);
      t.SetPixel(x, y, Color(1.0f, 1.0f, 1.0f, kDarkest * fade));
    }
  }
  return std::make_shared<const engine::Texture>(std::move(t));
}

const Assets& Assets::Get() {
  static const Assets assets = [] {
    Assets a;
    a.Cube = std::make_shared<const engine::Mesh>(engine::Mesh::Box({1, 1, 1}));
    a.Wheel = std::make_shared<const engine::Mesh>(engine::Mesh::Cylinder(1.0f, 1.0f, 12));
    a.Ball = std::make_shared<const engine::Mesh>(engine::Mesh::Sphere(1.0f, 6, 10));
    a.Capsule = std::make_shared<const engine::Mesh>(engine::Mesh::Capsule(0.5f, 2.0f, 10, 3));
    a.Ground = std::make_shared<const engine::Mesh>(engine::Mesh::Plane(1.0f, 1.0f, 1));

    a.Asphalt = MakeMaterial("Asphalt", Color::White, AsphaltTexture());
    a.Grass = MakeMaterial("Grass", Color(0.55f, 0.62f, 0.32f, 1.0f));
    a.CarBody = MakeMaterial("CarBody", Color(0.22f, 0.36f, 0.24f, 1.0f));
    a.CarCabin = MakeMaterial("CarCabin", Color(0.16f, 0.26f, 0.18f, 1.0f));
    a.Tyre = MakeMaterial("Tyre", Color(0.08f, 0.08f, 0.08f, 1.0f));
    a.EnemyBike = MakeMaterial("EnemyBike", Color(0.72f, 0.14f, 0.10f, 1.0f));
    a.Rider = MakeMaterial("Rider", Color(0.15f, 0.12f, 0.12f, 1.0f));
    a.Gun = MakeMaterial("Gun", Color(0.30f, 0.32f, 0.35f, 1.0f));
    a.Hub = MakeMaterial("Hub", Color(0.62f, 0.63f, 0.66f, 1.0f));
    a.Glass = MakeMaterial("Glass", Color(0.10f, 0.14f, 0.18f, 1.0f));
    a.Straw = MakeMaterial("Straw", Color(0.86f, 0.74f, 0.38f, 1.0f));
    a.Olive = MakeMaterial("Olive", Color(0.32f, 0.36f, 0.20f, 1.0f));
    a.Amber = MakeMaterial("Amber", Color(1.0f, 0.62f, 0.12f, 1.0f), nullptr, true);
    // A bright dot in a dark ring in a pale ring: one of the three stands out over any biker,
    // road, snow or sand.
    a.Crosshair = MakeMaterial("Crosshair", Color(1.0f, 0.9f, 0.2f, 1.0f), nullptr, true);
    a.CrosshairRim = MakeMaterial("CrosshairRim", Color(0.04f, 0.04f, 0.05f, 1.0f), nullptr, true);
    a.CrosshairHalo = MakeMaterial("CrosshairHalo", Color(0.97f, 0.97f, 0.95f, 1.0f), nullptr, true);
    a.Tracer = MakeMaterial("Tracer", Color(1.0f, 0.92f, 0.6f, 1.0f), nullptr, true);
    a.TreeTrunk = MakeMaterial("TreeTrunk", Color(0.40f, 0.28f, 0.18f, 1.0f));
    a.TreeTop = MakeMaterial("TreeTop", Color(0.25f, 0.45f, 0.20f, 1.0f));
    a.Rock = MakeMaterial("Rock", Color(0.52f, 0.50f, 0.47f, 1.0f));
    // Black and lit: the fog still covers it far off, as it covers the road under it.
    a.ContactShadow = MakeMaterial("ContactShadow", Color::Black, ContactShadowTexture());
    a.ContactShadow->ShadowStandIn = true;
    return a;
  }();
  return assets;
}

}  // namespace content
