// The finish seen from the gunship, on the real stage: from the car's entry to Win the camera
// never enters a solid (a box collider, or a part of the bunker) and the bunker stays in view.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/StageScene.h"
#include "core/GameEvents.h"
#include "core/Location.h"
#include "movement/Car.h"
#include "movement/WinZone.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Screen.h"
#include "platform/runtime/SceneObject.h"
#include "platform/services/Random.h"
#include "platform/services/StoredSettings.h"
#include "platform/ui/Button.h"
#include "support/TestWorld.h"

namespace {

using engine::Vector3;
using game::GameStateAction;

bool Inside(const engine::Transform& box, Vector3 centre, Vector3 size, Vector3 world) {
  const Vector3 p = box.InverseTransformPoint(world) - centre;
  return std::fabs(p.x) < size.x * 0.5f && std::fabs(p.y) < size.y * 0.5f && std::fabs(p.z) < size.z * 0.5f;
}

// What the camera stands in, if anything: a solid box collider, or a part of the bunker's model
// (unit cubes scaled to their size).
std::string SolidAt(engine::Scene& scene, const engine::SceneObject& bunkerModel, Vector3 at) {
  std::vector<engine::BoxCollider*> boxes;
  scene.FindAll(boxes);
  for (const engine::BoxCollider* b : boxes) {
    if (b->IsTrigger || !b->IsActiveAndEnabled()) continue;
    if (Inside(b->transform(), b->Center, b->Size, at)) return "collider " + b->sceneObject().Name;
  }
  std::vector<engine::MeshRenderer*> parts;
  bunkerModel.GetComponentsInChildren(parts);
  for (const engine::MeshRenderer* r : parts) {
    if (Inside(r->transform(), Vector3::Zero(), Vector3::One(), at)) return "bunker part " + r->sceneObject().Name;
  }
  return {};
}

bool InView(const engine::Camera& camera, Vector3 world) {
  const Vector3 s = camera.WorldToScreenPoint(world);
  return s.z > 0.0f && s.x >= 0.0f && s.y >= 0.0f && s.x <= static_cast<float>(engine::Screen::Width()) &&
         s.y <= static_cast<float>(engine::Screen::Height());
}

// Each location on its own road, with its own stage length; the seed picks where on the loop the
// stage starts, so the bunker stands on a straight or in a bend.
TEST(FinishFlightTest, TheCameraFliesToTheBunkerKeepingItInViewAndNeverEntersASolid) {
  struct Played {
    int32_t location;
    uint32_t seed;
  };
  for (const Played played :
       {Played{0, 3u}, Played{0, 11u}, Played{1, 3u}, Played{1, 11u}, Played{2, 3u}, Played{2, 11u}, Played{2, 29u}}) {
    const uint32_t seed = played.seed;
    SCOPED_TRACE("location " + std::to_string(played.location));
    testing_support::TestWorld world;
    engine::StoredSettings::SetInt("LocationIndex", played.location);
    engine::Random::InitState(seed);
    content::Stage stage;
    world.world.LoadScene("Stage", [&](engine::Scene& s) { stage = content::BuildStage(s); });
    stage.Car->MaxHp = 1000000;  // nobody shoots: the car must outlive every ram
    struct WinCounter {
      int wins = 0;
      void OnGameStateChange(GameStateAction s) { wins += s == GameStateAction::Win; }
    } counter;
    const auto handler = engine::Handler::Of<&WinCounter::OnGameStateChange>(&counter);
    game::GameEvents::Instance().OnGameStateChange.Add(handler);

    world.Step(5);
    ASSERT_EQ(stage.Location->CurrentLocationIndex(), played.location);
    ASSERT_TRUE(stage.StartButton->Click());
    engine::Camera* camera = engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    const engine::Transform* found = stage.Track.Bunker->sceneObject().transform().Find("Model");
    ASSERT_NE(found, nullptr);
    const engine::SceneObject* model = &found->sceneObject();
    int finishFrames = 0;
    int afterWin = -1;  // frames since Win: the flight goes on behind the win panel until it ends
    bool centreInViewAtWin = false;
    float distanceAtWin = 0.0f;
    std::vector<std::string> faults;
    for (int frame = 0; frame < 60 * 90 && afterWin < 6 * 60; ++frame) {
      world.Step();
      if (!stage.Track.Bunker->Finishing()) continue;
      ++finishFrames;
      const Vector3 eye = camera->transform().Position();
      const std::string solid = SolidAt(world.scene(), *model, eye);
      if (!solid.empty()) faults.push_back("frame " + std::to_string(finishFrames) + ": camera in " + solid);
      // The middle of the bunker's front, where the car went in and the bikers meet the doors.
      const Vector3 doors = model->transform().TransformPoint({0.0f, 2.75f, -5.0f});
      if (!InView(*camera, doors)) faults.push_back("frame " + std::to_string(finishFrames) + ": doors out of view");
      if (afterWin >= 0) ++afterWin;
      if (afterWin < 0 && counter.wins > 0) {
        afterWin = 0;
        const Vector3 centre = model->transform().TransformPoint({0.0f, 2.75f, 2.0f});
        centreInViewAtWin = InView(*camera, centre);
        distanceAtWin = Vector3::Distance(eye, centre);
      }
    }
    EXPECT_EQ(counter.wins, 1) << "seed " << seed;
    EXPECT_GT(finishFrames, 2 * 60) << "seed " << seed;
    EXPECT_TRUE(faults.empty()) << "seed " << seed << ": " << faults.size() << " faults, first: " << faults.front();
    EXPECT_TRUE(centreInViewAtWin) << "seed " << seed << ": the bunker's centre at Win";
    EXPECT_LT(distanceAtWin, 45.0f) << "seed " << seed << ": close enough to see the finish";
    game::GameEvents::Instance().OnGameStateChange.Remove(handler);
  }
}

}  // namespace
