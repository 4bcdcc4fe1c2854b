// Projecting through the camera: world to screen, screen rays, the matrices, and the main camera.
#include "platform/render/Camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/math/MathTestUtil.h"
#include "platform/render/Screen.h"
#include "platform/base/Log.h"
#include "support/TestWorld.h"

namespace engine {
namespace {

using mathtest::VecNear;
using testing_support::TestWorld;

// Checks the camera's projection in both directions, its matrices, its fallback for a bad lens and
// the choice of the main camera. Tests place cameras in a fresh TestWorld through MakeCamera, then
// compare what the camera reports with values worked out by hand or by a second route. Screen size
// is static state shared between tests, so it is reset before and after each one; the expected
// numbers rest on the default of 540 x 960.
class CameraTest : public ::testing::Test {
 protected:
  void SetUp() override { Screen::Reset(); }
  void TearDown() override { Screen::Reset(); }

  // The build callback passes the component out through cam, so the returned reference is usable
  // only while its object lives in the world. The default tag makes the camera a candidate for
  // Camera::Main; pass another tag for a plain one.
  Camera& MakeCamera(Vector3 position, Quaternion rotation, const std::string& tag = "MainCamera") {
    Camera* cam = nullptr;
    world.Spawn("camera", [&](SceneObject& o) {
      o.Tag = tag;
      o.transform().SetPositionAndRotation(position, rotation);
      cam = &o.AddComponent<Camera>();
    });
    return *cam;
  }

  TestWorld world;
};

TEST_F(CameraTest, WorldToScreenPointFromACameraAtTheOrigin) {
  Camera& cam = MakeCamera(Vector3::Zero(), Quaternion::Identity());
  const Vector3 centre{270, 480, 0};

  Vector3 ahead = cam.WorldToScreenPoint({0, 0, 10});
  // The z of a screen point is the depth in world units, not a 0 to 1 value, hence 10 here.
  EXPECT_TRUE(VecNear(centre + Vector3{0, 0, 10}, ahead, 1e-3f));

  Vector3 right = cam.WorldToScreenPoint({1, 0, 10});
  EXPECT_GT(right.x, centre.x);
  EXPECT_NEAR(right.y, centre.y, 1e-3f);
  Vector3 up = cam.WorldToScreenPoint({0, 1, 10});
  EXPECT_GT(up.y, centre.y) << "screen y grows upwards from the bottom";

  // The top edge of the view at 60 degrees: tan(30) * distance above the axis.
  Vector3 top = cam.WorldToScreenPoint({0, std::tan(30.0f * Mathf::Deg2Rad) * 10.0f, 10});
  // At distance 10 the point is about 5.77 up, exactly half the visible height, so it lands on the
  // full 960 pixels.
  EXPECT_NEAR(top.y, 960.0f, 1e-2f);

  Vector3 behind = cam.WorldToScreenPoint({0, 0, -5});
  // Depth keeps its sign, which is how a caller can tell that a point is behind the camera.
  EXPECT_FLOAT_EQ(behind.z, -5.0f);
}

TEST_F(CameraTest, AMovedAndTurnedCameraSeesWhatItLooksAtInTheCentre) {
  const Vector3 eye{3, 8, -12};
  const Vector3 target{-2, 1, 6};
  Camera& cam = MakeCamera(eye, Quaternion::LookRotation(target - eye));
  Vector3 p = cam.WorldToScreenPoint(target);
  EXPECT_NEAR(p.x, 270.0f, 1e-2f);
  EXPECT_NEAR(p.y, 480.0f, 1e-2f);
  // Depth is measured along the view axis. It equals the straight-line distance, about 19.95, only
  // because the target lies on that axis.
  EXPECT_NEAR(p.z, Vector3::Distance(eye, target), 1e-3f);
  // To the camera's right is right on screen, whatever way it faces.
  EXPECT_GT(cam.WorldToScreenPoint(target + cam.transform().Right()).x, 270.0f);
}

TEST_F(CameraTest, ScreenPointToRayRoundTripsThroughWorldToScreenPoint) {
  Camera& cam = MakeCamera({1, 20, -30}, Quaternion::Euler(35, 10, 0));
  // Resized after the camera was made: the projection has to use the size at the time of the call,
  // which puts the centre at (360, 640).
  Screen::SetSize(720, 1280);
  const Vector2 points[] = {{0, 0}, {360, 640}, {719, 1279}, {100, 900}, {650, 30}};
  for (Vector2 s : points) {
    Ray ray = cam.ScreenPointToRay(s);
    EXPECT_NEAR(ray.Direction.Magnitude(), 1.0f, 1e-5f);
    for (float along : {0.0f, 5.0f, 200.0f}) {
      // Every point along one screen ray must project back to the pixel it came from, however far
      // out it is.
      Vector3 back = cam.WorldToScreenPoint(ray.GetPoint(along));
      EXPECT_NEAR(back.x, s.x, 0.02f) << "at " << along;
      EXPECT_NEAR(back.y, s.y, 0.02f) << "at " << along;
    }
    // The ray starts on the near plane.
    EXPECT_NEAR(cam.WorldToScreenPoint(ray.Origin).z, cam.NearClip, 1e-4f);
  }
}

TEST_F(CameraTest, TheMatricesProjectLikeWorldToScreenPoint) {
  Camera& cam = MakeCamera({-4, 6, -9}, Quaternion::Euler(20, -15, 5));
  // The view matrix is on the right, so it is applied first: world to camera space, then to clip
  // space.
  Matrix4x4 viewProjection = cam.ProjectionMatrix() * cam.ViewMatrix();
  const Vector3 points[] = {{0, 0, 0}, {3, -1, 10}, {-6, 4, 25}};
  for (Vector3 w : points) {
    Vector3 ndc = viewProjection.MultiplyPoint(w);
    Vector3 expected = cam.WorldToScreenPoint(w);
    // Normalised coordinates run from -1 to 1, so 0 maps to half the width. This needs
    // MultiplyPoint to have done the perspective divide.
    EXPECT_NEAR((ndc.x + 1.0f) * 0.5f * Screen::Width(), expected.x, 0.02f);
    EXPECT_NEAR((ndc.y + 1.0f) * 0.5f * Screen::Height(), expected.y, 0.02f);
    // View space is the camera's own local space with no flipped axis: what lies ahead has a
    // positive z.
    EXPECT_TRUE(VecNear(cam.ViewMatrix().MultiplyPoint3x4(w), cam.transform().InverseTransformPoint(w), 1e-3f));
  }
}

TEST_F(CameraTest, MainPrefersTheTaggedCameraAndFollowsChanges) {
  EXPECT_EQ(Camera::Main(), nullptr);
  Camera& plain = MakeCamera({}, {}, "Untagged");
  EXPECT_EQ(Camera::Main(), &plain) << "with no tagged camera, the first enabled one";
  Camera& tagged = MakeCamera({}, {}, "MainCamera");
  // The tag outranks age: the plain camera was there first and still loses.
  EXPECT_EQ(Camera::Main(), &tagged);

  tagged.SetEnabled(false);
  EXPECT_EQ(Camera::Main(), &plain);
  tagged.SetEnabled(true);
  EXPECT_EQ(Camera::Main(), &tagged);
  world.scene().Destroy(tagged.sceneObject());
  // A destroyed camera must drop out at once, before the next step, and tagged may no longer be
  // used from here on.
  EXPECT_EQ(Camera::Main(), &plain);
  world.Step();
  EXPECT_EQ(Camera::Main(), &plain);
}

TEST_F(CameraTest, AnUnusableLensFallsBackWithOneWarning) {
  Camera& cam = MakeCamera({}, {});
  cam.FieldOfView = 0.0f;
  cam.FarClip = 0.1f;
  LogCapture log;
  Vector3 p = cam.WorldToScreenPoint({0, 0, 10});
  cam.ScreenPointToRay(Vector2{10, 10});
  EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
  // Two bad fields and two projecting calls still give a single warning, so a broken camera does
  // not flood the log each frame.
  EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
}

}  // namespace
}  // namespace engine
