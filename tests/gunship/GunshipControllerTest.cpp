// The gun against a real physics world: touches aim and fire, shots hit through the crosshair.
#include "gunship/GunshipController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameEvents.h"
#include "core/IDamageable.h"
#include "platform/input/Controls.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "support/TestRoad.h"
#include "support/TestWorld.h"
#include "track/Obstacle.h"

namespace {

using engine::Input;
using engine::Quaternion;
using engine::SceneObject;
using engine::Vector3;
using game::GunshipController;
using testing_support::TestWorld;

// Adds up the damage it receives, so a value of exactly one shot's damage also proves that only
// one shot landed.
class GunTarget : public engine::Behaviour, public game::IDamageable {
 public:
  float taken = 0.0f;
  void TakeDamage(float damage) override { taken += damage; }
};

class GunTest : public ::testing::Test {
 protected:
  TestWorld world;
  GunshipController* gun = nullptr;
  SceneObject* camera = nullptr;
  SceneObject* weapon = nullptr;
  engine::ParticleEffect* impact = nullptr;

  void SetUp() override {
    engine::RoadPath& road = testing_support::MakeLoopRoad(world.scene(), 100.0f);
    // The camera stays at the origin looking along +z. The crosshair starts at z = 10 on the same
    // line, so an undisturbed shot passes through it to a box at z = 20.
    camera = &world.Spawn("Main Camera", [](SceneObject& o) {
      o.Tag = "MainCamera";
      o.AddComponent<engine::Camera>();
    });
    world.Spawn("Gunship", [&](SceneObject& o) {
      // The follower sits on an object of its own, so its movement along the road does not carry
      // the gun or the camera away from the targets.
      auto& rig =
          o.scene().CreateObject("Rig").AddComponent<game::PathFollower>([&](game::PathFollower& f) { f.Path = road; });
      weapon = &o.scene().CreateObject("Weapon", &o.transform());
      SceneObject& crosshair = o.scene().CreateObject("Crosshair", &weapon->transform());
      // A child of the weapon, so it turns and kicks back with it.
      crosshair.transform().SetLocalPosition({0, 0, 10});
      auto effect = [&](const char* name) -> engine::ParticleEffect& {
        // The effects do not play by themselves, so one found playing was started by the gun.
        return o.scene().CreateObject(name).AddComponent<engine::ParticleEffect>(
            [](engine::ParticleEffect& p) { p.PlayOnEnable = false; });
      };
      auto& flash = effect("Flash");
      impact = &effect("Impact");
      auto& audio = o.AddComponent<game::LocalAudio>([](game::LocalAudio& a) {
        a.SourcesNum = 2;
        // The keys are the names under which the gun asks for its sounds, and the clip names are
        // what the recorded plays are checked against.
        a.Clips = {{"shot", {engine::AudioClip::Click("shot")}}, {"enemyHit", {engine::AudioClip::Click("enemyHit")}}};
      });
      gun = &o.AddComponent<GunshipController>([&](GunshipController& g) {
        g._pathFollower = rig;
        g._weapon = *weapon;
        g._crosshair = crosshair;
        g._nozzleFireParticle = flash;
        g._explosionParticle = *impact;
        g._localAudio = audio;
      });
    });
  }

  // Clip names in the order they were played, so tests can check which sound came first.
  std::vector<std::string> Sounds() const {
    std::vector<std::string> out;
    for (const auto& p : world.audio->Plays()) out.emplace_back(p.clip);
    return out;
  }
  // Each comparison adds 0 or 1, so sounds of hits are left out of the count.
  int Shots() const {
    int n = 0;
    for (const auto& p : world.audio->Plays()) n += p.clip == "shot";
    return n;
  }
  SceneObject& Box(const std::string& name, Vector3 at, bool damageable) {
    return world.Spawn(name, [&](SceneObject& o) {
      o.transform().SetPosition(at);
      // One unit deep, so a box at z = 20 has its near face at z = 19.5.
      o.AddComponent<engine::BoxCollider>([](engine::BoxCollider& b) { b.Size = {4, 4, 1}; });
      if (damageable) o.AddComponent<GunTarget>();
    });
  }
};

TEST_F(GunTest, AShotThroughTheCrosshairDamagesWhatItHits) {
  SceneObject& box = Box("box", {0, 0, 20}, true);
  Input::PressFinger(0, {270, 480});
  world.Step();  // the frame a touch begins never fires
  EXPECT_TRUE(Sounds().empty());
  world.Step();
  EXPECT_EQ(box.GetComponent<GunTarget>()->taken, 35.0f);
  // A target that takes damage gets the shot sound alone; the hit sound and the haptics belong to
  // things that take none.
  EXPECT_EQ(Sounds(), (std::vector<std::string>{"shot"}));
  EXPECT_TRUE(world.haptics->Impacts().empty());
  EXPECT_TRUE(impact->IsPlaying());
}

TEST_F(GunTest, AHitOnSomethingThatTakesNoDamagePlaysImpactHapticsAndBothSounds) {
  Box("wall", {0, 0, 20}, false);
  Input::PressFinger(0, {270, 480});
  world.Step(2);
  // The hit sound is played before the shot sound, because the ray is resolved before the gun
  // sounds its own shot.
  EXPECT_EQ(Sounds(), (std::vector<std::string>{"enemyHit", "shot"}));
  ASSERT_EQ(world.haptics->Strengths(), (std::vector<engine::HapticStrength>{engine::HapticStrength::Light}));
  // A tenth of the camera-to-crosshair vector back from the face at z = 19.5; the crosshair has
  // just kicked back with the weapon, which happens before the ray is cast.
  const float crosshairZ = gun->_crosshair->transform().Position().z;
  EXPECT_LT(crosshairZ, 10.0f);
  // With the camera at z = 0, a tenth of the way to the crosshair is crosshairZ / 10. A crosshair
  // at exactly 10 would put the effect at 19.5 - 1 = 18.5; after the kick it lies slightly nearer
  // the face.
  EXPECT_NEAR(impact->transform().Position().z, 19.5f - crosshairZ / 10.0f, 1e-3f);
  EXPECT_TRUE(impact->IsPlaying());
}

TEST_F(GunTest, ATapFiresNothingAndAHeldFingerFiresEveryShotDelay) {
  // Pressed and released with no frame in between, so the touch is never seen as held and no shot
  // is due.
  Input::PressFinger(0, {100, 100});
  Input::ReleaseFinger(0);
  world.Step(3);
  EXPECT_EQ(Shots(), 0);

  const Quaternion rest = weapon->transform().LocalRotation();
  Input::PressFinger(1, {100, 100});
  world.Step(121);
  std::vector<uint64_t> frames;
  // Nothing stands in front of the gun, so the recorded plays are shots and their frames can be
  // compared directly.
  for (const auto& p : world.audio->Plays()) frames.push_back(p.frame);
  // One shot in seven frames gives about 17 over this stretch. The lower bound only makes sure
  // that the loop has gaps to look at.
  ASSERT_GE(frames.size(), 10u);
  for (size_t i = 1; i < frames.size(); ++i) {
    // 0.1 s is six frames; the next shot comes on the first tick after the delay ran out.
    EXPECT_EQ(frames[i] - frames[i - 1], 7u) << "between shots " << i - 1 << " and " << i;
  }
  EXPECT_EQ(weapon->transform().LocalRotation(), rest) << "a finger held still does not turn the gun";
}

// The reload waits on scaled time and never ends at scale 0, while the shake and the recoil run on
// real time and return to rest. This is why the gun fires once and no more.
TEST_F(GunTest, PausedItFiresOnceAndStaysInReloadWhileShakeAndRecoilPlayOut) {
  const Quaternion cameraRest = camera->transform().LocalRotation();
  const Vector3 weaponRest = weapon->transform().LocalPosition();
  engine::Time::SetTimeScale(0.0f);
  Input::PressFinger(0, {100, 100});
  world.Step(3);
  EXPECT_EQ(Shots(), 1);
  EXPECT_TRUE(gun->IsReloading());
  EXPECT_NE(weapon->transform().LocalPosition(), weaponRest) << "kicked back";
  world.Step(60);  // one real second
  EXPECT_EQ(Shots(), 1);
  EXPECT_TRUE(gun->IsReloading());
  // Exact equality: the shake and the recoil must restore the resting pose and leave no small
  // offset to build up shot after shot.
  EXPECT_EQ(camera->transform().LocalRotation(), cameraRest);
  EXPECT_EQ(weapon->transform().LocalPosition(), weaponRest);
}

TEST_F(GunTest, DragsTurnWithinTheLimitsAndTheFirstDragBackMovesAtOnce) {
  Input::PressFinger(0, {100, 100});
  world.Step();
  // 1900 px would be 1900 * (1/60) * 5, about 158 degrees, so the limit of 30 decides the result.
  Input::MoveFinger(0, {2000, 100});  // far right: the y angle hits its limit of 30
  world.Step();
  EXPECT_EQ(gun->TargetRotation().second, 30.0f);
  // The stored angle itself is held to the limit. Had the overshoot been kept, the gun would stay
  // at 30 until some 128 degrees had been dragged back.
  Input::MoveFinger(0, {1940, 100});  // 60 px back: 60 * (1/60) * 5 = 5 degrees at once
  world.Step();
  EXPECT_NEAR(gun->TargetRotation().second, 25.0f, 1e-3f);
  Input::MoveFinger(0, {1940, -5000});  // dragging down raises the x angle to its limit of 20
  world.Step();
  EXPECT_EQ(gun->TargetRotation().first, 20.0f);
  // The weapon must really point along the two target angles, with no roll.
  const Vector3 expected = (Quaternion::Euler(20.0f, 25.0f, 0.0f) * Vector3::Forward());
  const Vector3 actual = weapon->transform().Forward();
  EXPECT_NEAR(Vector3::Distance(actual, expected), 0.0f, 1e-4f);
}

TEST_F(GunTest, HeldKeysTurnAtASteadyRateScaledBySensitivityAndAHeldFireShoots) {
  using engine::Controls;
  Controls::SetAim({1, 1});  // right and up
  world.Step(30);            // half a second at 60 degrees a second
  EXPECT_NEAR(gun->TargetRotation().second, 30.0f, 1e-3f);
  // The same half second would give -30, but the x angle stops at -20. Aiming up makes it smaller.
  EXPECT_NEAR(gun->TargetRotation().first, -20.0f, 1e-3f) << "held to the limit";
  EXPECT_EQ(Shots(), 0) << "aiming alone does not fire";

  Controls::SetAim({-1, 0});
  // 60 degrees a second, times 0.5 s, times 0.5 gives 15, taken from the 30 reached before.
  Controls::SetSensitivity(0.5f);
  world.Step(30);  // 15 degrees back
  EXPECT_NEAR(gun->TargetRotation().second, 15.0f, 1e-3f);

  // A finger dragged at a doubled sensitivity turns twice as far.
  Controls::SetAim({});
  Controls::SetSensitivity(2.0f);
  Input::PressFinger(0, {100, 100});
  world.Step();
  Input::MoveFinger(0, {70, 100});  // 30 px left: 30 * (1/60) * 5 * 2 = 5 degrees
  world.Step();
  EXPECT_NEAR(gun->TargetRotation().second, 10.0f, 1e-3f);
  Input::ReleaseFinger(0);
  world.Step(10);  // the drag's shot reloads

  // The drag has already fired, so the count is taken relative to this point.
  const int before = Shots();
  Controls::SetFireHeld(true);
  // Shots come seven frames apart, so 14 frames hold two of them; a third would need a fifteenth
  // frame.
  world.Step(14);
  EXPECT_EQ(Shots() - before, 2) << "one shot, then one each shot delay";
  Controls::SetFireHeld(false);
  world.Step(14);
  EXPECT_EQ(Shots() - before, 2);
}

// In this mode the pointer's place on the screen sets the angles directly, and neither drags nor
// earlier aim count.
TEST_F(GunTest, FollowingThePointerAimsWhereItIsWithoutAButtonHeld) {
  using engine::Controls;
  Controls::SetAimMode(engine::AimMode::Follow);
  world.Step();
  EXPECT_EQ(gun->TargetRotation(), (std::pair<float, float>{0.0f, 0.0f})) << "no pointer yet: the aim stays";
  struct Case {
    engine::Vector2 pointer;
    float xAngle, yAngle;
  };
  // The screen is 540 by 960 with its middle at (270, 480). The point (405, 240) lies half way to
  // the right edge and half way to the bottom, which gives half of each limit: y = 15 and x = 10.
  // The last case lies off the screen and is held to the limits.
  for (const Case& c : {Case{{270, 480}, 0, 0}, Case{{540, 960}, -20, 30}, Case{{0, 0}, 20, -30},
                        Case{{405, 240}, 10, 15}, Case{{-500, 5000}, -20, -30}}) {
    Controls::SetPointer(c.pointer);
    world.Step();
    EXPECT_NEAR(gun->TargetRotation().first, c.xAngle, 1e-3f) << c.pointer.x << ", " << c.pointer.y;
    EXPECT_NEAR(gun->TargetRotation().second, c.yAngle, 1e-3f) << c.pointer.x << ", " << c.pointer.y;
  }
  // A held finger fires but does not drag the aim away from the pointer.
  Controls::SetPointer({270, 480});
  Input::PressFinger(0, {270, 480});
  world.Step();
  // As a drag these 230 px would turn the gun by 230 * (1/60) * 5, about 19 degrees, so an angle
  // near 0 shows that the drag was ignored.
  Input::MoveFinger(0, {500, 480});
  world.Step(8);
  EXPECT_NEAR(gun->TargetRotation().second, 0.0f, 1e-3f);
  EXPECT_GE(Shots(), 1);
}

TEST_F(GunTest, AnObstacleExplosionShakesTheCameraApartFromShotShakes) {
  const Quaternion rest = camera->transform().LocalRotation();
  // An empty list of enemies is enough; the shake answers the explosion itself.
  game::Obstacle::OnExploded.Raise(nullptr, {});
  world.Step();
  gun->StopCameraShaking();  // stops only shot shakes
  float largest = 0.0f;
  for (int i = 0; i < 40; ++i) {
    world.Step();
    // A shaking camera can pass close to rest on a single frame, so the largest angle over 40
    // frames is what counts.
    largest = std::max(largest, Quaternion::Angle(camera->transform().LocalRotation(), rest));
  }
  EXPECT_GT(largest, 0.2f) << "well beyond what a 0.1 degree shot shake could do";
  // Once the shake has run out, the camera must be back at its rotation from before the explosion,
  // exactly.
  world.Step(30);
  EXPECT_EQ(camera->transform().LocalRotation(), rest);
}

TEST_F(GunTest, TheRunStartLocksTheCursorShowsTheCrosshairAndReleasesTheFollower) {
  // Before the run the follower is already placed at the player's distance but disabled, so it
  // does not move off until GameStart enables it.
  EXPECT_FALSE(gun->_pathFollower->IsEnabled());
  EXPECT_EQ(gun->_pathFollower->DistanceTravelled, game::PathFollower::PlayerDistance);
  // Hidden first, so that the check below proves the start of the run shows it.
  gun->HideCrosshair();
  game::GameEvents::GameStateChange(game::GameStateAction::GameStart);
  EXPECT_EQ(Input::CursorLock(), engine::CursorLockMode::Locked);
  EXPECT_TRUE(gun->_crosshair->ActiveSelf());
  EXPECT_TRUE(gun->_pathFollower->IsEnabled());
  // The end of the run gives the cursor back.
  game::GameEvents::GameStateChange(game::GameStateAction::GameOver);
  EXPECT_EQ(Input::CursorLock(), engine::CursorLockMode::None);
}

}  // namespace
