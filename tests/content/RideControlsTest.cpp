// The ride steered through the desktop input: held keys and a pad's stick or direction pad move
// the rider as a finger's drag does, in the real ride scene with its panels and hud, and the camera
// keeps the rider in the picture at the road's edge.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/StageSession.h"
#include "content/RideScene.h"
#include "movement/PlayerMovement.h"
#include "platform/input/Controls.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/sdl/SdlInput.h"
#include "support/TestWorld.h"

namespace {

using engine::SdlInput;

SDL_Event Key(Uint32 type, SDL_Keycode key) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = key;
  return e;
}
SDL_Event Mouse(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
  } else {
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
  }
  return e;
}

// A virtual pad laid out as a game controller, plugged into SDL for as long as it lives.
struct VirtualPad {
  int index = -1;
  SDL_Joystick* joystick = nullptr;
  explicit VirtualPad(SdlInput& input) {
    std::string error;
    EXPECT_TRUE(input.StartPads(&error)) << error;
    index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                      SDL_CONTROLLER_BUTTON_MAX, 0);
    EXPECT_GE(index, 0) << SDL_GetError();
    input.PumpEvents();
    joystick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
    EXPECT_NE(joystick, nullptr);
  }
  ~VirtualPad() {
    if (index >= 0) SDL_JoystickDetachVirtual(index);
  }
};

class RideControlsTest : public ::testing::Test {
 protected:
  testing_support::TestWorld testWorld;
};

// Each way of steering, held towards one side: the rider leaves the centre line that way within a
// fifth of a second, rides on to the edge of the road where a long drag stops, and, let go, stays
// there.
TEST_F(RideControlsTest, HeldKeysAndAPadSteerTheRiderAsADragDoes) {
  struct Case {
    const char* what;
    float side;                                                   // +1 right, -1 left
    std::function<void(SdlInput&, VirtualPad*, int frame)> hold;  // each frame of the hold
    std::function<void(SdlInput&, VirtualPad*)> letGo;
    bool pad = false;
  };
  const auto key = [](SDL_Keycode k) {
    return std::pair{[k](SdlInput& in, VirtualPad*, int frame) {
                       if (frame == 0) in.Handle(Key(SDL_KEYDOWN, k));
                     },
                     [k](SdlInput& in, VirtualPad*) { in.Handle(Key(SDL_KEYUP, k)); }};
  };
  const auto drag = [](int step) {
    return std::pair{[step](SdlInput& in, VirtualPad*, int frame) {
                       if (frame == 0) in.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 270, 700));
                       in.Handle(Mouse(SDL_MOUSEMOTION, 270 + step * (frame + 1), 700));
                     },
                     [](SdlInput& in, VirtualPad*) { in.Handle(Mouse(SDL_MOUSEBUTTONUP, 270, 700)); }};
  };
  const auto stick = [](Sint16 x) {
    return std::pair{[x](SdlInput& in, VirtualPad* pad, int frame) {
                       if (frame == 0) SDL_JoystickSetVirtualAxis(pad->joystick, SDL_CONTROLLER_AXIS_LEFTX, x);
                       in.PumpEvents();
                     },
                     [](SdlInput& in, VirtualPad* pad) {
                       SDL_JoystickSetVirtualAxis(pad->joystick, SDL_CONTROLLER_AXIS_LEFTX, 0);
                       in.PumpEvents();
                     }};
  };
  const auto dpad = [](SDL_GameControllerButton b) {
    return std::pair{[b](SdlInput& in, VirtualPad* pad, int frame) {
                       if (frame == 0) SDL_JoystickSetVirtualButton(pad->joystick, b, 1);
                       in.PumpEvents();
                     },
                     [b](SdlInput& in, VirtualPad* pad) {
                       SDL_JoystickSetVirtualButton(pad->joystick, b, 0);
                       in.PumpEvents();
                     }};
  };
  std::vector<Case> cases;
  const auto add = [&](const char* what, float side, auto holdAndLetGo, bool pad = false) {
    cases.push_back({what, side, holdAndLetGo.first, holdAndLetGo.second, pad});
  };
  add("a drag to the right", 1, drag(12));
  add("a drag to the left", -1, drag(-12));
  add("Right", 1, key(SDLK_RIGHT));
  add("D", 1, key(SDLK_d));
  add("Left", -1, key(SDLK_LEFT));
  add("A", -1, key(SDLK_a));
  add("the pad's stick to the right", 1, stick(32767), true);
  add("the pad's direction pad left", -1, dpad(SDL_CONTROLLER_BUTTON_DPAD_LEFT), true);

  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    app::StageSession session(true, false, 1, app::SceneKind::Ride);  // it presses START, then keeps its hands still
    const auto frame = [&] { session.world.RunFrame(1.0f / 60.0f); };
    game::PlayerMovement& mover = *session.ride.Mover;
    for (int i = 0; i < 120 && !mover.IsEnabled(); ++i) frame();
    ASSERT_TRUE(mover.IsEnabled()) << "the start press";
    SdlInput input;
    std::unique_ptr<VirtualPad> pad = c.pad ? std::make_unique<VirtualPad>(input) : nullptr;
    const auto x = [&] { return mover.transform().LocalPosition().x; };
    ASSERT_EQ(x(), 0.0f);
    int held = 0;
    for (; held < 12; ++held) {
      c.hold(input, pad.get(), held);
      frame();
    }
    EXPECT_GT(c.side * x(), 0.3f) << "on its way after a fifth of a second";
    for (; held < 90; ++held) {
      c.hold(input, pad.get(), held);
      frame();
    }
    EXPECT_EQ(mover.TargetPositionX(), c.side * mover.MapWidth) << "held on, it stops at the road's edge";
    EXPECT_NEAR(x(), c.side * mover.MapWidth, 0.05f);
    // The camera leans after the rider: at the road's edge the bike (its sides too) is still in
    // the picture.
    const engine::Camera& camera = *engine::Camera::Main();
    const engine::Vector3 bike = mover.transform().Position();
    for (const float half : {-0.35f, 0.35f}) {
      const engine::Vector3 screen = camera.WorldToScreenPoint(bike + mover.transform().Right() * half);
      EXPECT_GT(screen.z, 0.0f);
      EXPECT_GT(screen.x, 0.0f) << "the bike's side at " << half;
      EXPECT_LT(screen.x, static_cast<float>(engine::Screen::Width())) << "the bike's side at " << half;
    }
    c.letGo(input, pad.get());
    for (int i = 0; i < 30; ++i) frame();
    EXPECT_NEAR(x(), c.side * mover.MapWidth, 0.05f) << "let go, it stays where it was taken";
    EXPECT_EQ(engine::Controls::Aim(), engine::Vector2{});
  }
}

}  // namespace
