// The soft patch under each vehicle on real frames: with the sun casting no shadow map the ground
// beside a car's or a bike's body is darker than the open ground, with the map there is no patch
// (the sun's shadow alone), and a hidden model takes its patch with it.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/Assets.h"
#include "content/Templates.h"
#include "platform/gl/GlTestFixture.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"

namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vector3;

class ContactShadowTest : public gltest::GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    engine::RenderSettings::Reset();
    engine::RenderSettings::AmbientColor = Color(0.3f, 0.3f, 0.3f, 1.0f);
  }
  void TearDown() override { engine::RenderSettings::Reset(); }

  // The brightness of the ground at `ground` seen from straight above it.
  int Brightness(Vector3 ground) {
    camera_->transform().SetPosition(ground + Vector3{0, 15, 0});
    const engine::Screenshot shot = Draw();
    const Vector3 s = camera_->WorldToScreenPoint(ground);
    const engine::Rgba8 p = shot.AtFromBottom(int(std::floor(s.x)), int(std::floor(s.y)));
    return p.r + p.g + p.b;
  }

  engine::Camera* camera_ = nullptr;
};

TEST_F(ContactShadowTest, APatchDarkensTheGroundBesideEachVehicleOnlyWithoutTheSunsMap) {
  const content::Assets& a = content::Assets::Get();
  camera_ = &AddCamera(Color(0.1f, 0.2f, 0.3f, 1.0f));
  camera_->transform().SetRotation(engine::Quaternion::Euler(90, 0, 0));
  engine::Light* sun = nullptr;
  world.Spawn("sun", [&](SceneObject& o) {
    // Down at 45 degrees towards +z: a vehicle's own shadow falls ahead of it, none beside it.
    o.transform().SetRotation(engine::Quaternion::Euler(45, 0, 0));
    sun = &o.AddComponent<engine::Light>([](engine::Light& l) { l.Shadows = true; });
  });
  const auto groundMesh = std::make_shared<const engine::Mesh>(engine::Mesh::Plane(300, 300));
  world.Spawn("ground", [&](SceneObject& o) {
    o.AddComponent<engine::MeshRenderer>([&](engine::MeshRenderer& r) {
      r.Mesh = groundMesh;
      r.Material = std::make_shared<engine::Material>(Color(0.8f, 0.8f, 0.8f, 1.0f));
    });
  });
  struct Vehicle {
    std::string name;
    SceneObject* model = nullptr;
  };
  std::vector<Vehicle> vehicles;
  float x = -60.0f;
  for (content::CarKit kit : {content::CarKit::Armoured, content::CarKit::Desert, content::CarKit::Snow}) {
    world.Spawn("car", [&](SceneObject& root) {
      root.transform().SetPosition({x, 0, 0});
      vehicles.push_back(
          {"car kit " + std::to_string(int(kit)), &content::MakeCarModel(root, "Model", a.CarBody, a.CarCabin, kit)});
    });
    x += 30.0f;
  }
  world.Spawn("bike", [&](SceneObject& root) {
    root.transform().SetPosition({x, 0, 0});
    SceneObject& model = root.scene().CreateObject("Model", &root.transform());
    content::MakeBikeAndRider(model, a.EnemyBike);
    vehicles.push_back({"bike", &model});
  });

  for (const Vehicle& v : vehicles) {
    engine::Transform* patch = v.model->transform().Find("ContactShadow");
    ASSERT_NE(patch, nullptr) << v.name;
    // Beside the body, level with the patch's middle: out past every part, inside the patch's
    // fading edge.
    const Vector3 centre = patch->Position();
    const Vector3 beside = centre + Vector3{0.35f * patch->LocalScale().x, -centre.y, 0};
    const Vector3 open = centre + Vector3{8.0f, -centre.y, 0};

    sun->Shadows = false;
    const int withoutMap = Brightness(beside), openGround = Brightness(open);
    EXPECT_LT(withoutMap, openGround - 30) << v.name << ": no patch beside it without the sun's map";

    sun->Shadows = true;
    EXPECT_NEAR(Brightness(beside), Brightness(open), 6) << v.name << ": a patch with the sun's map on";

    sun->Shadows = false;
    v.model->SetActive(false);
    EXPECT_NEAR(Brightness(beside), openGround, 6) << v.name << ": a patch left by a hidden model";
    v.model->SetActive(true);
  }
}

}  // namespace
