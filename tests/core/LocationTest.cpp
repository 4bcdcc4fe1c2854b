// The location switcher and the environment looks: which location is applied, how the index
// wraps, what a rebuild touches, and the looks cycling at each run start.
#include "core/Location.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Environment.h"
#include "core/GameEvents.h"
#include "enemies/Enemy.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/base/Log.h"
#include "platform/services/StoredSettings.h"
#include "support/ConvoyScene.h"

namespace game {
namespace {

using engine::Color;
using engine::SceneObject;
using testing_support::ConvoyScene;
using testing_support::TestWorld;

// Exercises location switching and the looks that change at run starts, through real scene objects
// rather than mocks. In the first fixture, Build makes the convoy, the win zone and the locations,
// a Step lets the location component apply the stored index, and Next, Prev or SetLocation then
// rebuild. ExpectApplied compares the settings, scene, road, enemy pool and car with the lists
// that Build filled, so those lists must describe one build only. The second fixture has no
// convoy: it sends game states to one Environment and works out from the road material, fog and
// camera which preset is showing.
struct GameOverCount {
  int count = 0;
  void OnGameStateChange(GameStateAction s) { count += s == GameStateAction::GameOver; }
};

class LocationTest : public ::testing::Test {
 protected:
  // The convoy scene with a road surface builder and `count` locations, each with its own
  // model, road material, enemy template and scenery; nothing runs until the first Step.
  void Build(int count) {
    convoy = std::make_unique<ConvoyScene>(world, 3);
    world.Spawn("bunker", [&](SceneObject& o) { winZone = &o; });
    engine::Scene& scene = world.scene();
    scene.Build([&] { builder = &convoy->road->sceneObject().AddComponent<engine::RoadMeshBuilder>(); });
    world.Spawn("locations", [&](SceneObject& root) {
      // The presets are filled in by the setup callback, and the stored index is applied only in a
      // later Step, so a test can still change the setting or start a log capture after Build.
      location = &root.AddComponent<Location>([&](Location& l) {
        l._enemiesController = *convoy->controller;
        l._road = *builder;
        l._winZone = *winZone;
        for (int i = 0; i < count; ++i) {
          LocationPreset p;
          const engine::Template base = content::EnemyTemplate();
          p.EnemyTemplate = {"Enemy" + std::to_string(i), base.Build};
          // The model hangs under the car and the scenery under the locations root, so a switch
          // has to change two separate branches of the scene.
          p.PlayerModel = scene.CreateObject("model" + std::to_string(i), &convoy->car->transform());
          p.RoadMaterial = std::make_shared<engine::Material>(Color::White, nullptr, "road" + std::to_string(i));
          SceneObject& scenery = scene.CreateObject("scenery" + std::to_string(i), &root.transform());
          p.Environment = scenery.AddComponent<Environment>();
          l._locations.push_back(p);
          // These three lists grow in step, so one index names the same location in each of them.
          materials.push_back(p.RoadMaterial);
          models.push_back(p.PlayerModel.Get());
          sceneries.push_back(&scenery);
        }
      });
    });
  }

  // Which locations show their model and scenery: "x.." is the first of three.
  std::string Shown() const {
    std::string out;
    for (size_t i = 0; i < models.size(); ++i) {
      const bool model = models[i]->ActiveSelf();
      const bool scenery = sceneries[i]->ActiveSelf();
      // A '?' marks a location whose model and scenery disagree, such as a model left on after its
      // scenery was hidden. Expected strings hold only 'x' and '.', so a half-finished switch
      // fails the comparison.
      out += model && scenery ? 'x' : !model && !scenery ? '.' : '?';
    }
    return out;
  }
  void ExpectApplied(size_t index) {
    // The stored value is checked along with the scene because a switch must also save the index
    // it settled on, including one corrected from a bad setting.
    EXPECT_EQ(engine::StoredSettings::GetInt("LocationIndex", 0), static_cast<int32_t>(index));
    std::string expected(models.size(), '.');
    expected[index] = 'x';
    EXPECT_EQ(Shown(), expected);
    EXPECT_EQ(builder->sceneObject().GetComponent<engine::MeshRenderer>()->Material, materials[index]);
    EXPECT_EQ(convoy->controller->EnemyTemplate.Name, "Enemy" + std::to_string(index));
    EXPECT_EQ(convoy->car->ModelParent.Get(), models[index]);
    // Three is the pool size given to ConvoyScene in Build. A rebuild must replace the pool,
    // neither adding to the old one nor leaving it empty.
    EXPECT_EQ(convoy->controller->Enemies.size(), 3u);
  }

  // Declared before the convoy, which is built on it, so that it is destroyed after the convoy.
  TestWorld world;
  std::unique_ptr<ConvoyScene> convoy;
  // This and the other raw pointers refer to objects that belong to the scene, and they are null
  // until Build has run.
  engine::RoadMeshBuilder* builder = nullptr;
  SceneObject* winZone = nullptr;
  Location* location = nullptr;
  std::vector<std::shared_ptr<engine::Material>> materials;
  std::vector<SceneObject*> models;
  std::vector<SceneObject*> sceneries;
};

TEST_F(LocationTest, NothingStoredAppliesTheFirstLocationOnTheFirstFrameWithoutHarmingTheWaitingCar) {
  GameOverCount overs;
  // The listener is a local variable, so it has to be removed again before the test returns.
  GameEvents::Instance().OnGameStateChange.Add(engine::Handler::Of<&GameOverCount::OnGameStateChange>(&overs));
  Build(3);
  world.Step(3);
  ExpectApplied(0);
  // The pool was made again with the car's collider in the physics world: no new biker rammed it.
  EXPECT_EQ(overs.count, 0);
  GameEvents::Instance().OnGameStateChange.Remove(engine::Handler::Of<&GameOverCount::OnGameStateChange>(&overs));
}

// With three locations the applied index goes 0, 1, 2, 0 and then back to 2, so both ends of the
// list are crossed.
TEST_F(LocationTest, NextFromTheLastWrapsToTheFirstAndPrevFromTheFirstGoesToTheLast) {
  Build(3);
  world.Step();
  location->Next();
  ExpectApplied(1);
  location->Next();
  ExpectApplied(2);
  location->Next();
  ExpectApplied(0);
  location->Prev();
  ExpectApplied(2);
}

TEST_F(LocationTest, OneLocationStillRebuildsTheRoadAndThePool) {
  Build(1);
  world.Step();
  for (const bool forward : {true, false}) {
    const int rebuilds = builder->RebuildCount();
    // A Ref to the old front enemy reads as null once that enemy is destroyed, which tells a new
    // pool apart from a reused one even though name and size are the same.
    const engine::Ref<Enemy> before = convoy->controller->Enemies.front();
    if (forward) {
      location->Next();
    } else {
      location->Prev();
    }
    ExpectApplied(0);
    EXPECT_EQ(builder->RebuildCount(), rebuilds + 1);
    EXPECT_FALSE(before.Get()) << "the old pool is destroyed";
    // Lets a frame pass between the two rebuilds, so Prev starts from a settled scene as Next did.
    world.Step();
  }
}

TEST_F(LocationTest, AStoredIndexOutOfRangeWrapsWithOneWarning) {
  struct Case {
    int32_t stored;
    size_t applied;
  };
  // The correction is not a remainder: 5 with three locations gives 0, where 5 % 3 would be 2. An
  // index past the end goes to the first location and a negative one to the last, so -2 gives 2.
  for (const Case& c : {Case{5, 0}, Case{3, 0}, Case{-2, 2}}) {
    SCOPED_TRACE(c.stored);
    engine::StoredSettings::SetInt("LocationIndex", c.stored);
    // Build appends to these lists, so without clearing them the second case would expect six
    // locations instead of three.
    models.clear(), sceneries.clear(), materials.clear();
    Build(3);
    // Opened after Build so that the count covers just the frame in which the index is read.
    engine::LogCapture log;
    world.Step();
    ExpectApplied(c.applied);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
  }
}

TEST_F(LocationTest, TheWinZoneStaysHiddenAfterALossUntilTheNextStart) {
  Build(2);
  world.Step();
  EXPECT_TRUE(winZone->ActiveSelf());
  GameEvents::GameStateChange(GameStateAction::GameOver);
  EXPECT_FALSE(winZone->ActiveSelf());
  // Neither the start nor the win brings the zone back. GamePreStart does, and so does applying a
  // location again.
  GameEvents::GameStateChange(GameStateAction::GameStart);
  GameEvents::GameStateChange(GameStateAction::Win);
  EXPECT_FALSE(winZone->ActiveSelf());
  GameEvents::GameStateChange(GameStateAction::GamePreStart);
  EXPECT_TRUE(winZone->ActiveSelf());
  GameEvents::GameStateChange(GameStateAction::GameOver);
  location->SetLocation();
  EXPECT_TRUE(winZone->ActiveSelf());
}

class EnvironmentTest : public ::testing::Test {
 protected:
  Environment& Make() {
    Environment* made = nullptr;
    world.Spawn("camera", [&](SceneObject& o) {
      // The environment is given a road material and presets but no camera, so the test relies on
      // the main camera being found by other means, here its tag.
      o.Tag = engine::Camera::kMainCameraTag;
      camera = &o.AddComponent<engine::Camera>();
    });
    world.Spawn("scenery", [&](SceneObject& o) {
      made = &o.AddComponent<Environment>([&](Environment& e) {
        e._roadMaterial = road;
        for (int i = 0; i < 3; ++i) {
          textures.push_back(std::make_shared<const engine::Texture>());
          // Preset i has red 0.1 * (i + 1) in its first colour and the same value as blue in its
          // second, with a texture object of its own, so no two looks can be confused.
          e._presets.push_back({Color(0.1f * static_cast<float>(i + 1), 0.5f, 0.5f, 1.0f), textures.back(),
                                Color(0.2f, 0.3f, 0.1f * static_cast<float>(i + 1), 1.0f)});
        }
      });
    });
    return *made;
  }
  // The look on screen now, as the index of the preset that set it: road, fog, horizon and sky.
  int LookShown() const {
    for (size_t i = 0; i < textures.size(); ++i) {
      // The float comparisons are exact because both sides come from the same expression. All the
      // parts must agree on one preset, so a look applied only in part gives -1.
      if (road->MainTexture == textures[i] && engine::RenderSettings::FogColor == camera->BackgroundColor &&
          engine::RenderSettings::FogColor.r == 0.1f * static_cast<float>(i + 1) && camera->DrawSky &&
          camera->SkyColor.b == 0.1f * static_cast<float>(i + 1)) {
        return static_cast<int>(i);
      }
    }
    return -1;
  }

  TestWorld world;
  engine::Camera* camera = nullptr;
  std::shared_ptr<engine::Material> road = std::make_shared<engine::Material>();
  std::vector<std::shared_ptr<const engine::Texture>> textures;
};

TEST_F(EnvironmentTest, FourRunStartsShowLooksZeroOneTwoZero) {
  Make();
  std::vector<int> looks;
  for (int run = 0; run < 4; ++run) {
    GameEvents::GameStateChange(GameStateAction::GamePreStart);
    GameEvents::GameStateChange(GameStateAction::GameStart);
    looks.push_back(LookShown());
  }
  EXPECT_EQ(looks, (std::vector<int>{0, 1, 2, 0}));
}

TEST_F(EnvironmentTest, AHiddenLocationsSceneryDoesNotChangeLooks) {
  Environment& env = Make();
  // Hidden before any run start, so an untouched road texture shows that the event had no effect.
  env.sceneObject().SetActive(false);
  GameEvents::GameStateChange(GameStateAction::GameStart);
  EXPECT_EQ(env.CurrentPresetIndex(), 0);
  EXPECT_EQ(road->MainTexture, nullptr);
  env.sceneObject().SetActive(true);
  GameEvents::GameStateChange(GameStateAction::GameStart);
  EXPECT_EQ(LookShown(), 0);
  // The index names the look for the next start, not the one on screen: look 0 is showing while
  // the index is already 1.
  EXPECT_EQ(env.CurrentPresetIndex(), 1);
}

}  // namespace
}  // namespace game
