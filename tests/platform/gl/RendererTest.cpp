// The renderer's world pass, on real frames: background, lit and unlit colours, facing and
// handedness, depth, fog, instanced groups, blending, textures, the caches, and the effects.
#include "platform/gl/Renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/effects/LineRenderer.h"
#include "platform/effects/ParticleEffect.h"
#include "platform/effects/TrailRenderer.h"
#include "platform/gl/GlTestFixture.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Ray.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/InstancedDraws.h"
#include "platform/base/Log.h"
#include "platform/ui/Text3D.h"

namespace engine {
namespace {

using gltest::PixelNear;

const Color kRendererBackground{0.1f, 0.2f, 0.3f, 1.0f};

class RendererTest : public gltest::GlTest {
 protected:
  SceneObject& AddBox(Vector3 position, std::shared_ptr<Material> material, Vector3 scale = Vector3::One(),
                      std::shared_ptr<const Mesh> mesh = nullptr) {
    if (!mesh) mesh = box_;
    return world.Spawn("box", [&](SceneObject& o) {
      o.transform().SetPosition(position);
      o.transform().SetLocalScale(scale);
      o.AddComponent<MeshRenderer>([&](MeshRenderer& r) {
        r.Mesh = mesh;
        r.Material = material;
      });
    });
  }
  static std::shared_ptr<Material> Unlit(Color color) {
    auto m = std::make_shared<Material>(color);
    m->Unlit = true;
    return m;
  }
  // A white light shining straight down +z (onto faces that look at the camera), nothing else.
  Light& AddLight(Vector3 eulerDegrees = {}, Color color = Color::White, float intensity = 1.0f) {
    Light* light = nullptr;
    world.Spawn("sun", [&](SceneObject& o) {
      o.transform().SetRotation(Quaternion::Euler(eulerDegrees));
      light = &o.AddComponent<Light>([&](Light& l) {
        l.Color = color;
        l.Intensity = intensity;
      });
    });
    return *light;
  }
  // Where a world point lands, in whole pixels from the bottom-left.
  static Vector2 PixelOf(const Camera& camera, Vector3 world) {
    const Vector3 s = camera.WorldToScreenPoint(world);
    return {std::floor(s.x), std::floor(s.y)};
  }

  std::shared_ptr<const Mesh> box_ = std::make_shared<const Mesh>(Mesh::Box(Vector3::One()));
};

TEST_F(RendererTest, ClearsToTheMainCamerasBackgroundColour) {
  // An untagged camera first: the tagged one is the main camera.
  world.Spawn("other",
              [](SceneObject& o) { o.AddComponent<Camera>([](Camera& c) { c.BackgroundColor = Color::Red; }); });
  AddCamera(kRendererBackground);
  const Screenshot shot = Draw();
  for (auto [x, y] : {std::pair{0, 0}, {Width() - 1, 0}, {0, Height() - 1}, {Width() - 1, Height() - 1}}) {
    EXPECT_TRUE(PixelNear(shot, x, y, kRendererBackground));
  }
}

// Mesh programs are compiled as frames ask for them, so a variant no test happens to draw would
// otherwise show a compile error only in play.
TEST_F(RendererTest, EveryMeshProgramCompiles) {
  std::string error;
  EXPECT_TRUE(renderer().BuildAllMeshPrograms(&error)) << error;
}

TEST_F(RendererTest, WithNoCameraTheWorldIsBlack) {
  AddBox({0, 0, 5}, Unlit(Color::Red));
  const Screenshot shot = Draw();
  EXPECT_TRUE(PixelNear(shot, Width() / 2, Height() / 2, Color::Black));
  EXPECT_EQ(renderer().LastFrameStats().meshGroups, 0);
}

// A box straight ahead: its face towards the camera fills the centre pixel. With back faces
// culled, a wrong winding would show the inside of the far face instead, which faces away from
// the light and comes out dark.
struct FaceCase {
  const char* name;
  bool unlit;
  Vector3 lightEuler;
  Color lightColor;
  Color ambient;
  Vector3 scale;
  Color expected;  // for a base colour of kBase
};
void PrintTo(const FaceCase& c, std::ostream* os) { *os << c.name; }
const Color kBase{0.8f, 0.4f, 0.2f, 1.0f};

class RendererFaceTest : public RendererTest, public ::testing::WithParamInterface<FaceCase> {};

TEST_P(RendererFaceTest, TheFaceTowardsTheCameraHasTheExpectedColour) {
  const FaceCase& c = GetParam();
  RenderSettings::AmbientColor = c.ambient;
  AddCamera(kRendererBackground);
  AddLight(c.lightEuler, c.lightColor);
  auto material = std::make_shared<Material>(kBase);
  material->Unlit = c.unlit;
  AddBox({0, 0, 5}, material, c.scale);
  const Screenshot shot = Draw();
  EXPECT_TRUE(PixelNear(shot, Width() / 2, Height() / 2, c.expected));
  EXPECT_TRUE(PixelNear(shot, 2, 2, kRendererBackground));
}

INSTANTIATE_TEST_SUITE_P(
    Faces, RendererFaceTest,
    ::testing::Values(FaceCase{"Unlit", true, {0, 180, 0}, Color::White, Color::Black, Vector3::One(), kBase},
                      FaceCase{"FullyLit", false, {0, 0, 0}, Color::White, Color::Black, Vector3::One(), kBase},
                      FaceCase{"ColouredLight",
                               false,
                               {0, 0, 0},
                               Color{0.5f, 1.0f, 0.5f},
                               Color::Black,
                               Vector3::One(),
                               Color{0.4f, 0.4f, 0.1f}},
                      // The light shines towards the camera: only the ambient colour reaches this face.
                      FaceCase{"AmbientOnly",
                               false,
                               {0, 180, 0},
                               Color::White,
                               Color{0.5f, 0.25f, 1.0f},
                               Vector3::One(),
                               Color{0.4f, 0.1f, 0.2f}},
                      // A mirrored box turns its winding inside out; it must still show its lit front face.
                      FaceCase{"Mirrored", false, {0, 0, 0}, Color::White, Color::Black, Vector3{-1, 1, 1}, kBase},
                      // Squashed: the front face's normal must stay unit length after the scale.
                      FaceCase{
                          "Squashed", false, {0, 0, 0}, Color::White, Color::Black, Vector3{3, 0.5f, 0.25f}, kBase}),
    [](const ::testing::TestParamInfo<FaceCase>& caseInfo) { return std::string(caseInfo.param.name); });

TEST_F(RendererTest, RightIsRightAndUpIsUpAndNearHidesFar) {
  const Camera& camera = AddCamera(kRendererBackground);
  AddBox({1.5f, 0, 5}, Unlit(Color::Red));
  AddBox({0, 1.5f, 5}, Unlit(Color::Green));
  AddBox({0, 0, 5}, Unlit(Color::White));
  AddBox({0, 0, 8}, Unlit(Color::Blue), {3, 3, 1});  // drawn after the white box, behind it
  const Screenshot shot = Draw();
  const Vector2 right = PixelOf(camera, {1.5f, 0, 4.5f});
  const Vector2 up = PixelOf(camera, {0, 1.5f, 4.5f});
  EXPECT_GT(right.x, Width() / 2 + 5);
  EXPECT_GT(up.y, Height() / 2 + 5);
  EXPECT_TRUE(PixelNear(shot, int(right.x), int(right.y), Color::Red));
  EXPECT_TRUE(PixelNear(shot, int(up.x), int(up.y), Color::Green));
  EXPECT_TRUE(PixelNear(shot, Width() / 2, Height() / 2, Color::White)) << "the near box hides the far one";
  EXPECT_TRUE(PixelNear(shot, Width() / 2 - 9, Height() / 2 - 9, Color::Blue)) << "the far box shows around it";
}

TEST_F(RendererTest, DrawsOnlyActiveEnabledRenderers) {
  AddCamera(kRendererBackground);
  AddBox({0, 0, 5}, Unlit(Color::Red)).SetActive(false);
  AddBox({0, 0, 5}, Unlit(Color::Green)).GetComponent<MeshRenderer>()->SetEnabled(false);
  const Screenshot shot = Draw();
  EXPECT_TRUE(PixelNear(shot, Width() / 2, Height() / 2, kRendererBackground));
  EXPECT_EQ(renderer().LastFrameStats().meshInstances, 0);
}

// Fog pulls a far box towards the fog colour by exactly the share RenderSettings gives for the
// distance to the face under the pixel; a near box of the same material keeps most of its colour.
struct FogCase {
  const char* name;
  bool enabled;
  FogMode mode;
};
void PrintTo(const FogCase& c, std::ostream* os) { *os << c.name; }

class RendererFogTest : public RendererTest, public ::testing::WithParamInterface<FogCase> {};

TEST_P(RendererFogTest, AFarBoxTakesOnTheFogColourByDistance) {
  const FogCase& c = GetParam();
  RenderSettings::FogEnabled = c.enabled;
  RenderSettings::Fog = c.mode;
  RenderSettings::FogStart = 2.0f;
  RenderSettings::FogEnd = 40.0f;
  RenderSettings::FogDensity = 0.05f;
  RenderSettings::FogColor = Color{0.9f, 0.9f, 0.95f};
  RenderSettings::AmbientColor = Color::Black;
  const Camera& camera = AddCamera(kRendererBackground);
  AddLight();
  auto material = std::make_shared<Material>(kBase);
  const Vector3 nearCentre{-1.0f, 0, 5}, farCentre{8.0f, 0, 30};
  AddBox(nearCentre, material);
  AddBox(farCentre, material, {6, 6, 1});
  const Screenshot shot = Draw();

  std::vector<Color> seen;
  for (auto [centre, halfDepth] : {std::pair{nearCentre, 0.5f}, {farCentre, 0.5f}}) {
    const Vector3 face{centre.x, centre.y, centre.z - halfDepth};
    const Vector2 pixel = PixelOf(camera, face);
    // The face point under that pixel's centre, and the share of its colour the fog leaves.
    const Vector3 hit = camera.ScreenToWorldPoint({pixel.x + 0.5f, pixel.y + 0.5f, face.z});
    const float visibility = RenderSettings::FogVisibility(hit.Magnitude());
    const Color expected = Color::Lerp(RenderSettings::FogColor, kBase, visibility);
    EXPECT_TRUE(PixelNear(shot, int(pixel.x), int(pixel.y), expected)) << "box at z " << centre.z;
    seen.push_back(expected);
  }
  if (c.enabled) {
    EXPECT_LT(std::fabs(seen[1].r - RenderSettings::FogColor.r), std::fabs(seen[0].r - RenderSettings::FogColor.r));
  }
}

INSTANTIATE_TEST_SUITE_P(Fog, RendererFogTest,
                         ::testing::Values(FogCase{"Linear", true, FogMode::Linear},
                                           FogCase{"Exponential", true, FogMode::Exponential},
                                           FogCase{"Off", false, FogMode::Linear}),
                         [](const ::testing::TestParamInfo<FogCase>& caseInfo) {
                           return std::string(caseInfo.param.name);
                         });

// Fog follows each pixel's own distance over a ground that reaches far, whether it is one pair
// of huge triangles or a fine grid of small ones (fogged between their corners): row by row up
// the screen, the ground takes the share of the fog colour RenderSettings gives for the distance
// to the point under the pixel.
struct GroundFogCase {
  const char* name;
  int cells;
  FogMode mode;
};
void PrintTo(const GroundFogCase& c, std::ostream* os) { *os << c.name; }

class RendererGroundFogTest : public RendererTest, public ::testing::WithParamInterface<GroundFogCase> {};

TEST_P(RendererGroundFogTest, EachPixelOfTheGroundIsFoggedByItsOwnDistance) {
  const GroundFogCase& c = GetParam();
  RenderSettings::FogEnabled = true;
  RenderSettings::Fog = c.mode;
  RenderSettings::FogStart = 4.0f;
  RenderSettings::FogEnd = 60.0f;
  RenderSettings::FogDensity = 0.02f;
  RenderSettings::FogColor = Color{0.9f, 0.9f, 0.95f};
  RenderSettings::AmbientColor = Color::Black;
  Camera& camera = AddCamera(kRendererBackground, {0, 3, 0});
  camera.transform().SetRotation(Quaternion::Euler(20, 0, 0));
  AddLight({90, 0, 0});  // straight down onto the ground
  AddBox({0, 0, 0}, std::make_shared<Material>(kBase), Vector3::One(),
         std::make_shared<const Mesh>(Mesh::Plane(200.0f, 200.0f, c.cells)));
  const Screenshot shot = Draw();

  const Vector3 eye = camera.transform().Position();
  int checked = 0;
  for (int y = 1; y < Height(); y += 6) {
    const Ray ray = camera.ScreenPointToRay(Vector2{Width() / 2 + 0.5f, y + 0.5f});
    if (!(ray.Direction.y < -0.02f)) continue;  // at or above the horizon
    const Vector3 hit = ray.GetPoint(-ray.Origin.y / ray.Direction.y);
    const Color expected =
        Color::Lerp(RenderSettings::FogColor, kBase, RenderSettings::FogVisibility((hit - eye).Magnitude()));
    EXPECT_TRUE(PixelNear(shot, Width() / 2, y, expected)) << "ground " << (hit - eye).Magnitude() << " away";
    ++checked;
  }
  EXPECT_GE(checked, 5);
}

INSTANTIATE_TEST_SUITE_P(Ground, RendererGroundFogTest,
                         ::testing::Values(GroundFogCase{"LinearOnTwoTriangles", 1, FogMode::Linear},
                                           GroundFogCase{"LinearOnAFineGrid", 128, FogMode::Linear},
                                           GroundFogCase{"ExponentialOnTwoTriangles", 1, FogMode::Exponential},
                                           GroundFogCase{"ExponentialOnAFineGrid", 128, FogMode::Exponential}),
                         [](const ::testing::TestParamInfo<GroundFogCase>& caseInfo) {
                           return std::string(caseInfo.param.name);
                         });

// Copies wholly outside the view are not drawn (nor counted); one that reaches into it from
// outside, or stands in it, is.
struct CullCase {
  const char* name;
  Vector3 position;
  Vector3 scale;
  bool drawn;
};
void PrintTo(const CullCase& c, std::ostream* os) { *os << c.name; }

class RendererCullTest : public RendererTest, public ::testing::WithParamInterface<CullCase> {};

TEST_P(RendererCullTest, OnlyCopiesReachingIntoTheViewAreDrawn) {
  const CullCase& c = GetParam();
  AddCamera(kRendererBackground);
  AddBox(c.position, Unlit(Color::Red), c.scale);
  const Screenshot shot = Draw();
  EXPECT_EQ(renderer().LastFrameStats().meshInstances, c.drawn ? 1 : 0);
  EXPECT_EQ(renderer().LastFrameStats().meshGroups, c.drawn ? 1 : 0);
  EXPECT_EQ(gltest::FindInk(shot, kRendererBackground).Empty(), !c.drawn);
}

INSTANTIATE_TEST_SUITE_P(Cull, RendererCullTest,
                         ::testing::Values(CullCase{"Ahead", {0, 0, 5}, Vector3::One(), true},
                                           CullCase{"Behind", {0, 0, -5}, Vector3::One(), false},
                                           CullCase{"FarToTheRight", {30, 0, 5}, Vector3::One(), false},
                                           CullCase{"AboveTheView", {0, 30, 5}, Vector3::One(), false},
                                           CullCase{"PastTheFarPlane", {0, 0, 5000}, Vector3::One(), false},
                                           // Centred off to the right, wide enough to reach in.
                                           CullCase{"ReachingInFromTheSide", {30, 0, 5}, {58, 1, 1}, true}),
                         [](const ::testing::TestParamInfo<CullCase>& caseInfo) {
                           return std::string(caseInfo.param.name);
                         });

// A mesh with curved normals is lit at each pixel from its interpolated normal: a square facing
// the camera whose corners lean outwards is lit fully in its middle, where the normal points
// back at the light, though no corner is (each gets cos 55 degrees of it).
TEST_F(RendererTest, CurvedNormalsAreLitAtEachPixel) {
  RenderSettings::AmbientColor = Color::Black;
  AddCamera(kRendererBackground);
  AddLight();
  Mesh pillow;
  pillow.Name = "pillow";
  // Clockwise as seen from the camera: bottom-left, top-left, top-right, bottom-right.
  for (auto [x, y] : {std::pair{-1.0f, -1.0f}, {-1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, -1.0f}}) {
    pillow.Positions.push_back({x, y, 0.0f});
    pillow.Normals.push_back(Vector3{x, y, -1.0f}.Normalized());
  }
  pillow.Indices = {0, 1, 2, 0, 2, 3};
  pillow.RecalculateBounds();
  AddBox({0, 0, 5}, std::make_shared<Material>(kBase), Vector3::One(), std::make_shared<const Mesh>(pillow));
  const Screenshot shot = Draw();
  EXPECT_TRUE(PixelNear(shot, Width() / 2, Height() / 2, kBase));
}

TEST_F(RendererTest, RenderersSharingMeshAndMaterialDrawAsOneInstancedGroup) {
  const Camera& camera = AddCamera(kRendererBackground);
  auto shared = Unlit(Color::Red);
  AddBox({-1.5f, 0, 6}, shared);
  AddBox({0, 0, 6}, shared).GetComponent<MeshRenderer>()->ColorOverride = Color::Green;
  AddBox({1.5f, 0, 6}, shared);
  AddBox({0, 1.5f, 6}, Unlit(Color::Blue));  // another material: another group
  const Screenshot shot = Draw();
  EXPECT_EQ(renderer().LastFrameStats().meshGroups, 2);
  EXPECT_EQ(renderer().LastFrameStats().meshInstances, 4);
  for (auto [x, colour] : {std::pair{-1.5f, Color::Red}, {0.0f, Color::Green}, {1.5f, Color::Red}}) {
    const Vector2 p = PixelOf(camera, {x, 0, 5.5f});
    EXPECT_TRUE(PixelNear(shot, int(p.x), int(p.y), colour)) << "box at x " << x;
  }
  const Vector2 top = PixelOf(camera, {0, 1.5f, 5.5f});
  EXPECT_TRUE(PixelNear(shot, int(top.x), int(top.y), Color::Blue));
}

TEST_F(RendererTest, InstancedListsDrawOneCallEachBesideTheRenderersForTheirFrameOnly) {
  const Camera& camera = AddCamera(kRendererBackground);
  auto shared = Unlit(Color::Red);
  AddBox({0, 1.5f, 6}, shared);  // a mesh renderer with the same mesh and material: not merged
  std::vector<Matrix4x4> left{Matrix4x4::Translate({-1.5f, 0, 6})};
  std::vector<Matrix4x4> right{Matrix4x4::Translate({1.5f, 0, 6}), Matrix4x4::Translate({1.5f, -1.5f, 6})};
  InstancedDraws::Clear();
  ASSERT_TRUE(InstancedDraws::DrawMeshInstanced(box_, shared, left));
  ASSERT_TRUE(InstancedDraws::DrawMeshInstanced(box_, Unlit(Color::Green), right));
  const Screenshot shot = Draw();
  EXPECT_EQ(renderer().LastFrameStats().instancedLists, 2);
  EXPECT_EQ(renderer().LastFrameStats().meshGroups, 3);
  EXPECT_EQ(renderer().LastFrameStats().meshInstances, 4);
  for (auto [at, colour] : {std::pair{Vector3{-1.5f, 0, 5.5f}, Color::Red},
                            {Vector3{1.5f, 0, 5.5f}, Color::Green},
                            {Vector3{1.5f, -1.5f, 5.5f}, Color::Green},
                            {Vector3{0, 1.5f, 5.5f}, Color::Red}}) {
    const Vector2 p = PixelOf(camera, at);
    EXPECT_TRUE(PixelNear(shot, int(p.x), int(p.y), colour)) << at.x << ", " << at.y;
  }
  world.Step();  // a new frame with nothing submitted
  const Screenshot next = Draw();
  EXPECT_EQ(renderer().LastFrameStats().instancedLists, 0);
  const Vector2 p = PixelOf(camera, {-1.5f, 0, 5.5f});
  EXPECT_TRUE(PixelNear(next, int(p.x), int(p.y), kRendererBackground));
}

TEST_F(RendererTest, SeeThroughColoursBlendOverWhatIsBehind) {
  AddCamera(kRendererBackground);
  AddBox({0, 0, 5}, Unlit(Color{1, 1, 1, 0.5f}));
  AddBox({0, 0, 9}, Unlit(Color::Red), {2, 2, 1});  // solid, drawn first though made later
  const Screenshot shot = Draw();
  const Color overRed = Color::Lerp(Color::Red, Color::White, 0.5f);
  EXPECT_TRUE(PixelNear(shot, Width() / 2, Height() / 2, overRed));
}

TEST_F(RendererTest, TheMainTextureTintsTheMaterialColour) {
  AddCamera(kRendererBackground);
  auto material = Unlit(Color{1.0f, 0.5f, 1.0f});
  material->MainTexture = std::make_shared<const Texture>(Texture::SolidColor(Color{0.2f, 0.8f, 0.4f}, 4, 4));
  AddBox({0, 0, 5}, material);
  const Screenshot shot = Draw();
  EXPECT_TRUE(PixelNear(shot, Width() / 2, Height() / 2, Color{0.2f, 0.4f, 0.4f}));
}

// A mesh whose parts each take one texel of a small atlas (a trunk and a crown from two texels,
// as the scenery does) shows each part in exactly its texel's colour, lit, not a blend of the two.
TEST_F(RendererTest, PartsPickingOneAtlasTexelEachShowThatTexel) {
  RenderSettings::AmbientColor = Color::Black;
  AddCamera(kRendererBackground);
  AddLight();
  const Color left{0.6f, 0.3f, 0.1f}, right{0.2f, 0.7f, 0.3f};
  Texture atlas(2, 1);
  atlas.SetPixel(0, 0, left);
  atlas.SetPixel(1, 0, right);
  auto material = std::make_shared<Material>(Color::White, std::make_shared<const Texture>(std::move(atlas)));
  Mesh parts;
  parts.Name = "parts";
  for (auto [x, u] : {std::pair{-1.0f, 0.25f}, {1.0f, 0.75f}}) {
    Mesh box = Mesh::Box(Vector3::One());
    const auto first = static_cast<uint32_t>(parts.Positions.size());
    for (size_t i = 0; i < box.Positions.size(); ++i) {
      parts.Positions.push_back(box.Positions[i] + Vector3{x, 0, 0});
      parts.Normals.push_back(box.Normals[i]);
      parts.Uvs.push_back({u, 0.5f});
    }
    for (uint32_t index : box.Indices) parts.Indices.push_back(first + index);
  }
  parts.RecalculateBounds();
  const Camera& camera = *world.scene().FindFirst<Camera>();
  AddBox({0, 0, 5}, material, Vector3::One(), std::make_shared<const Mesh>(parts));
  const Screenshot shot = Draw();
  const Vector2 l = PixelOf(camera, {-1, 0, 4.5f}), r = PixelOf(camera, {1, 0, 4.5f});
  EXPECT_TRUE(PixelNear(shot, int(l.x), int(l.y), left));
  EXPECT_TRUE(PixelNear(shot, int(r.x), int(r.y), right));
}

TEST_F(RendererTest, CachesUploadOnceAndDropWhatWasFreed) {
  AddCamera(kRendererBackground);
  Draw();  // lets go of what earlier tests left behind
  const size_t meshesBefore = renderer().CachedMeshCount();
  const size_t texturesBefore = renderer().CachedTextureCount();
  {
    auto mesh = std::make_shared<const Mesh>(Mesh::Sphere(0.5f));
    auto material = Unlit(Color::Red);
    material->MainTexture = std::make_shared<const Texture>(Texture::SolidColor(Color::White));
    SceneObject& a = AddBox({0, 0, 5}, material, Vector3::One(), mesh);
    SceneObject& b = AddBox({1, 0, 5}, material, Vector3::One(), mesh);
    Draw();
    Draw();
    EXPECT_EQ(renderer().CachedMeshCount(), meshesBefore + 1);
    EXPECT_EQ(renderer().CachedTextureCount(), texturesBefore + 1);
    world.scene().Destroy(a);
    world.scene().Destroy(b);
    world.Step();  // frees the objects, and with them the last owners of the mesh and texture
  }
  const Screenshot shot = Draw();
  EXPECT_EQ(renderer().CachedMeshCount(), meshesBefore);
  EXPECT_EQ(renderer().CachedTextureCount(), texturesBefore);
  EXPECT_TRUE(PixelNear(shot, Width() / 2, Height() / 2, kRendererBackground));
}

TEST_F(RendererTest, AMeshWhoseArraysDisagreeIsReportedOnceAndSkipped) {
  AddCamera(kRendererBackground);
  Mesh broken = Mesh::Box(Vector3::One());
  broken.Name = "broken";
  broken.Indices.push_back(9999);  // out of range
  broken.Indices.push_back(0);
  broken.Indices.push_back(1);
  AddBox({0, 0, 5}, Unlit(Color::Red), Vector3::One(), std::make_shared<const Mesh>(broken));
  AddBox({1.5f, 0, 5}, Unlit(Color::Green));
  LogCapture log;
  Draw();
  const Screenshot shot = Draw();
  ASSERT_EQ(log.Count(LogLevel::Error), 1u);
  EXPECT_NE(log.Messages(LogLevel::Error)[0].find("broken"), std::string::npos);
  EXPECT_TRUE(PixelNear(shot, Width() / 2, Height() / 2, kRendererBackground));
  EXPECT_EQ(renderer().LastFrameStats().meshGroups, 1) << "the good box is still drawn";
}

TEST_F(RendererTest, ParticlesAreSoftQuadsAtTheirPositionsWhileTheyLive) {
  AddCamera(kRendererBackground);
  world.Spawn("burst", [](SceneObject& o) {
    o.transform().SetPosition({0, 0, 5});
    o.AddComponent<ParticleEffect>([](ParticleEffect& p) {
      p.Looping = false;
      p.RateOverTime = 0.0f;
      p.Bursts = {{0.0f, 5}};
      p.StartSpeed = 0.0f;
      p.StartSize = 2.0f;
      p.StartLifetime = 0.5f;
      p.StartColor = Color::Yellow;
      p.RandomSeed = 3;
    });
  });
  world.Step();
  Screenshot shot = Draw();
  EXPECT_EQ(renderer().LastFrameStats().particles, 5);
  // Five overlapping quads at one point: the middle is the particle colour; the soft rim fades
  // out before the quad's corners.
  EXPECT_TRUE(PixelNear(shot, Width() / 2, Height() / 2, Color::Yellow, 6));
  const Vector2 corner = PixelOf(*Camera::Main(), {0.95f, 0.95f, 5});
  EXPECT_TRUE(PixelNear(shot, int(corner.x), int(corner.y), kRendererBackground));

  world.Step(60);  // past their lifetime
  shot = Draw();
  EXPECT_EQ(renderer().LastFrameStats().particles, 0);
  EXPECT_TRUE(PixelNear(shot, Width() / 2, Height() / 2, kRendererBackground));
}

// Fire adds its light to what is behind it; smoke lays its colour over it. Side by side in one
// frame, so a blend state left over from one batch would show on the other.
TEST_F(RendererTest, AddedParticlesBrightenWhatIsBehindAndLaidOnesCoverIt) {
  AddCamera(kRendererBackground);
  const Color colour{0.8f, 0.1f, 0.1f, 0.5f};
  auto spawn = [&](Vector3 at, ParticleEffect::Blend blend) {
    world.Spawn("spot", [&](SceneObject& o) {
      o.transform().SetPosition(at);
      o.AddComponent<ParticleEffect>([&](ParticleEffect& p) {
        p.Looping = false;
        p.RateOverTime = 0.0f;
        p.Bursts = {{0.0f, 1}};
        p.StartSpeed = 0.0f;
        p.StartSize = 1.6f;
        p.StartLifetime = 1.0f;
        p.StartColor = colour;
        p.BlendMode = blend;
      });
    });
  };
  const Vector3 laidAt{-1.2f, 0, 5}, addedAt{1.2f, 0, 5};
  spawn(laidAt, ParticleEffect::Blend::Alpha);
  spawn(addedAt, ParticleEffect::Blend::Additive);
  world.Step();
  const Screenshot shot = Draw();
  EXPECT_EQ(renderer().LastFrameStats().particles, 2);
  EXPECT_EQ(renderer().LastFrameStats().addedParticles, 1);

  const Color laid = Color::Lerp(kRendererBackground, colour, colour.a);
  const Color added{kRendererBackground.r + colour.r * colour.a, kRendererBackground.g + colour.g * colour.a,
                    kRendererBackground.b + colour.b * colour.a, 1.0f};
  const Vector2 l = PixelOf(*Camera::Main(), laidAt), a = PixelOf(*Camera::Main(), addedAt);
  EXPECT_TRUE(PixelNear(shot, int(l.x), int(l.y), laid, 6));
  EXPECT_TRUE(PixelNear(shot, int(a.x), int(a.y), added, 6));
  // Between them, nothing was drawn: the background stands.
  EXPECT_TRUE(PixelNear(shot, Width() / 2, Height() / 2, kRendererBackground));
}

TEST_F(RendererTest, LinesAndTrailsAreRibbonsOfTheirWidthAndColour) {
  const Camera& camera = AddCamera(kRendererBackground);
  world.Spawn("line", [](SceneObject& o) {
    auto& line = o.AddComponent<LineRenderer>([](LineRenderer& l) {
      l.StartWidth = l.EndWidth = 0.5f;
      l.StartColor = l.EndColor = Color::Red;
    });
    const std::vector<Vector3> points{{-10, 1, 5}, {10, 1, 5}};
    line.SetPositions(points);
  });
  SceneObject& mover = world.Spawn("mover", [](SceneObject& o) {
    o.transform().SetPosition({-2, -1, 5});
    o.AddComponent<TrailRenderer>([](TrailRenderer& t) {
      t.StartWidth = t.EndWidth = 0.5f;
      t.StartColor = t.EndColor = Color::Green;
      t.Time = 10.0f;
    });
  });
  for (int i = 0; i <= 20; ++i) {
    mover.transform().SetPosition({-2.0f + 0.2f * i, -1, 5});
    world.Step();
  }
  const Screenshot shot = Draw();
  EXPECT_EQ(renderer().LastFrameStats().ribbons, 2);
  const Vector2 onLine = PixelOf(camera, {0, 1, 5});
  EXPECT_TRUE(PixelNear(shot, int(onLine.x), int(onLine.y), Color::Red));
  const Vector2 offLine = PixelOf(camera, {0, 1.5f, 5});
  EXPECT_TRUE(PixelNear(shot, int(offLine.x), int(offLine.y) + 1, kRendererBackground)) << "beyond half the width";
  const Vector2 onTrail = PixelOf(camera, {0, -1, 5});
  EXPECT_TRUE(PixelNear(shot, int(onTrail.x), int(onTrail.y), Color::Green));
  const Vector2 pastTrail = PixelOf(camera, {2.5f, -1, 5});
  EXPECT_TRUE(PixelNear(shot, int(pastTrail.x), int(pastTrail.y), kRendererBackground))
      << "the trail ends at the object";
}

// Effects are fogged as meshes are, by each pixel's own distance: a long line running away
// from the camera fades into the fog along its length.
TEST_P(RendererFogTest, ALongLineFadesIntoTheFogAlongItsLength) {
  const FogCase& c = GetParam();
  RenderSettings::FogEnabled = c.enabled;
  RenderSettings::Fog = c.mode;
  RenderSettings::FogStart = 2.0f;
  RenderSettings::FogEnd = 40.0f;
  RenderSettings::FogDensity = 0.05f;
  RenderSettings::FogColor = Color{0.9f, 0.9f, 0.95f};
  const Camera& camera = AddCamera(kRendererBackground);
  world.Spawn("line", [](SceneObject& o) {
    auto& line = o.AddComponent<LineRenderer>([](LineRenderer& l) {
      l.StartWidth = l.EndWidth = 3.0f;  // some pixels wide even at its far end
      l.StartColor = l.EndColor = Color::Red;
    });
    const std::vector<Vector3> points{{0, -1, 2}, {0, -1, 60}};
    line.SetPositions(points);
  });
  const Screenshot shot = Draw();
  int checked = 0;
  for (int y = 0; y < Height() / 2; y += 3) {
    const Ray ray = camera.ScreenPointToRay(Vector2{Width() / 2 + 0.5f, y + 0.5f});
    if (!(ray.Direction.y < 0.0f)) continue;
    const Vector3 hit = ray.GetPoint((-1.0f - ray.Origin.y) / ray.Direction.y);  // on the line's flat ribbon
    if (hit.z < 3.0f || hit.z > 40.0f) continue;
    const float visibility = RenderSettings::FogVisibility(hit.Magnitude());
    EXPECT_TRUE(PixelNear(shot, Width() / 2, y, Color::Lerp(RenderSettings::FogColor, Color::Red, visibility)))
        << "line " << hit.Magnitude() << " away";
    ++checked;
  }
  EXPECT_GE(checked, 4);
}

TEST_F(RendererTest, WorldTextReadsLeftToRightTheRightWayUp) {
  AddCamera(kRendererBackground);
  world.Spawn("label", [](SceneObject& o) {
    o.transform().SetPosition({0, 0, 5});
    o.AddComponent<Text3D>([](Text3D& t) {
      t.Text = "L";
      t.FontSize = 48;
      t.CharacterSize = 0.05f;
      t.Color = Color::White;
    });
  });
  const Screenshot shot = Draw();
  EXPECT_EQ(renderer().LastFrameStats().worldGlyphs, 1);
  EXPECT_TRUE(gltest::LooksLikeAnL(shot, kRendererBackground));
}

TEST_F(RendererTest, ARenderOfNothingAtAllIsHarmless) {
  renderer().Render(world.scene(), 0, 0);  // a minimised window
  EXPECT_EQ(renderer().LastFrameStats().meshGroups, 0);
  const Screenshot shot = Draw();  // no camera, no objects
  EXPECT_TRUE(PixelNear(shot, 0, 0, Color::Black));
}

}  // namespace
}  // namespace engine
