// The keyboard and game pads into the game's input: keys and a virtual pad (SDL's virtual
// joystick) aim and fire in play, work the buttons of a panel through the focus, ask for the
// pause; pads plugged in and pulled out while playing.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/Controls.h"
#include "platform/sdl/SdlInput.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiTestUtil.h"
#include "support/TestWorld.h"

namespace engine {
namespace {

using testing_support::TestWorld;

SDL_Event KeyEvent(Uint32 type, SDL_Keycode key, Uint16 mod = KMOD_NONE, bool repeat = false) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = key;
  e.key.keysym.mod = mod;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}
SDL_Event KeyDown(SDL_Keycode key, Uint16 mod = KMOD_NONE) { return KeyEvent(SDL_KEYDOWN, key, mod); }
SDL_Event KeyUp(SDL_Keycode key) { return KeyEvent(SDL_KEYUP, key); }

class KeysTest : public ::testing::Test {
 protected:
  // Three buttons in a column, the top one first in reading order; clicks are counted by name.
  void Panel() {
    uitest::SpawnCanvas(world, "canvas", 0, [&](SceneObject& c) {
      for (int i = 0; i < 3; ++i) {
        SceneObject& o = uitest::AddUi(c, "button" + std::to_string(i), {.anchoredPosition = {0, 200.0f - 200.0f * i}});
        o.AddComponent<Image>([](Image& img) { img.Color = Color(0.2f, 0.2f, 0.2f, 1.0f); });
        auto& b = o.AddComponent<Button>();
        b.OnClick.Add([this, i] { clicks.push_back(i); });
        buttons.push_back(&b);
      }
    });
  }

  TestWorld world;
  SdlInput input;
  std::vector<Button*> buttons;
  std::vector<int> clicks;
};

TEST_F(KeysTest, ArrowsAndWasdAimSpaceFiresAndLettingGoStops) {
  struct Case {
    SDL_Keycode key;
    Vector2 aim;
  };
  for (const Case& c : {Case{SDLK_LEFT, {-1, 0}}, Case{SDLK_a, {-1, 0}}, Case{SDLK_RIGHT, {1, 0}}, Case{SDLK_d, {1, 0}},
                        Case{SDLK_UP, {0, 1}}, Case{SDLK_w, {0, 1}}, Case{SDLK_DOWN, {0, -1}}, Case{SDLK_s, {0, -1}}}) {
    input.Handle(KeyDown(c.key));
    EXPECT_EQ(Controls::Aim(), c.aim) << SDL_GetKeyName(c.key);
    input.Handle(KeyUp(c.key));
    EXPECT_EQ(Controls::Aim(), Vector2{}) << SDL_GetKeyName(c.key);
  }
  EXPECT_EQ(Controls::LastDevice(), InputDevice::Keys);
  // Two held together aim between them; opposite keys cancel out.
  input.Handle(KeyDown(SDLK_RIGHT));
  input.Handle(KeyDown(SDLK_w));
  EXPECT_EQ(Controls::Aim(), (Vector2{1, 1}));
  input.Handle(KeyDown(SDLK_LEFT));
  EXPECT_EQ(Controls::Aim(), (Vector2{0, 1}));
  input.Handle(KeyDown(SDLK_SPACE));
  EXPECT_TRUE(Controls::FireHeld());
  // The window losing the focus lets go of everything held.
  SDL_Event lost{};
  lost.type = SDL_WINDOWEVENT;
  lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  input.Handle(lost);
  EXPECT_FALSE(Controls::FireHeld());
  EXPECT_EQ(Controls::Aim(), Vector2{});
  // A key let go after that changes nothing; a new press holds again.
  input.Handle(KeyUp(SDLK_LEFT));
  EXPECT_EQ(Controls::Aim(), Vector2{});
  input.Handle(KeyDown(SDLK_SPACE));
  EXPECT_TRUE(Controls::FireHeld());
}

TEST_F(KeysTest, OnAPanelTabMovesTheFocusEnterAndSpacePressAndNothingAims) {
  Panel();
  world.Step();
  // Enter with nothing in focus presses the first button.
  input.Handle(KeyDown(SDLK_RETURN));
  EXPECT_EQ(clicks, (std::vector<int>{0}));
  EXPECT_EQ(input.Focus().Focused(), buttons[0]);
  EXPECT_NE(buttons[0]->GetComponent<Image>()->Color, Color(0.2f, 0.2f, 0.2f, 1.0f)) << "the focus is shown";
  input.Handle(KeyDown(SDLK_TAB));
  EXPECT_EQ(buttons[0]->GetComponent<Image>()->Color, Color(0.2f, 0.2f, 0.2f, 1.0f)) << "and moves on";
  input.Handle(KeyDown(SDLK_SPACE));
  input.Handle(KeyDown(SDLK_TAB));
  input.Handle(KeyDown(SDLK_KP_ENTER));
  input.Handle(KeyDown(SDLK_TAB));  // wraps round to the first
  input.Handle(KeyDown(SDLK_RETURN));
  input.Handle(KeyDown(SDLK_TAB, KMOD_LSHIFT));  // and back to the last
  input.Handle(KeyDown(SDLK_RETURN));
  input.Handle(KeyDown(SDLK_UP));  // arrows move the focus as well
  input.Handle(KeyDown(SDLK_SPACE));
  EXPECT_EQ(clicks, (std::vector<int>{0, 1, 2, 0, 2, 1}));
  EXPECT_EQ(Controls::Aim(), Vector2{});
  EXPECT_FALSE(Controls::FireHeld());

  // A button that cannot be pressed takes no focus; a panel gone takes the focus with it.
  buttons[0]->Interactable = false;
  buttons[1]->sceneObject().SetActive(false);
  input.Handle(KeyDown(SDLK_TAB));
  EXPECT_EQ(input.Focus().Focused(), buttons[2]);
  buttons[2]->sceneObject().SetActive(false);
  input.PumpEvents();
  EXPECT_EQ(input.Focus().Focused(), nullptr);
  EXPECT_EQ(buttons[2]->GetComponent<Image>()->Color, Color(0.2f, 0.2f, 0.2f, 1.0f));
  // With no panel left the keys aim again.
  input.Handle(KeyDown(SDLK_UP));
  EXPECT_EQ(Controls::Aim(), (Vector2{0, 1}));
}

TEST_F(KeysTest, AButtonGreyedInFocusStaysGreyPressesNothingAndTheFocusStepsOnFromIt) {
  Panel();
  world.Step();
  const Color grey(0.45f, 0.45f, 0.45f, 1.0f);
  for (Button* b : buttons) {
    b->OnClick.Add([b, grey] {  // as a shop's BUY greys once bought
      b->Interactable = false;
      b->GetComponent<Image>()->Color = grey;
    });
  }
  struct Case {
    const char* how;
    bool pumped;  // the next keys come in a later pump, or in the same one as the press
    int step;
    int expected;
  };
  for (const Case& c : {Case{"forward, a pump later", true, 1, 2}, Case{"back, a pump later", true, -1, 0},
                        Case{"forward, in the same pump", false, 1, 2}, Case{"back, in the same pump", false, -1, 0}}) {
    for (Button* b : buttons) {
      b->Interactable = true;
      b->GetComponent<Image>()->Color = Color(0.2f, 0.2f, 0.2f, 1.0f);
    }
    clicks.clear();
    input.Focus().Clear();
    input.Handle(KeyDown(SDLK_TAB));
    input.Handle(KeyDown(SDLK_TAB));
    input.Handle(KeyDown(SDLK_RETURN));  // the middle one, greyed by its press
    if (c.pumped) input.PumpEvents();
    EXPECT_EQ(buttons[1]->GetComponent<Image>()->Color, grey) << c.how << ": its own grey, not the lit face";
    input.Handle(KeyDown(SDLK_RETURN));
    EXPECT_EQ(clicks, std::vector<int>{1}) << c.how << ": a greyed focus presses nothing";
    input.Handle(KeyDown(SDLK_TAB, c.step < 0 ? KMOD_LSHIFT : KMOD_NONE));
    EXPECT_EQ(input.Focus().Focused(), buttons[static_cast<size_t>(c.expected)]) << c.how;
    EXPECT_EQ(buttons[1]->GetComponent<Image>()->Color, grey) << c.how;
  }
}

TEST_F(KeysTest, EscapeAsksForThePauseForOnePumpAndFreesTheCursor) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
  Input::SetCursorLock(CursorLockMode::Locked);
  SDL_Event e = KeyDown(SDLK_ESCAPE);
  SDL_PushEvent(&e);
  input.PumpEvents();
  EXPECT_TRUE(input.PauseAsked());
  EXPECT_EQ(Input::CursorLock(), CursorLockMode::None);
  input.PumpEvents();
  EXPECT_FALSE(input.PauseAsked());
  e = KeyEvent(SDL_KEYDOWN, SDLK_ESCAPE, KMOD_NONE, true);
  SDL_PushEvent(&e);
  input.PumpEvents();
  EXPECT_FALSE(input.PauseAsked()) << "a held key's repeat asks nothing";
  SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

// A virtual pad laid out as a game controller, plugged into SDL for the test.
class PadTest : public KeysTest {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(input.StartPads(&error)) << error;
    Plug();
  }
  void TearDown() override {
    if (index >= 0) SDL_JoystickDetachVirtual(index);
  }
  void Plug() {
    index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                      SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    input.PumpEvents();
    pad = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
    ASSERT_NE(pad, nullptr);
    // A trigger at rest reads the bottom of the raw axis, as on a real pad.
    Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768);
    Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
  }
  void Pull() {
    SDL_JoystickDetachVirtual(index);
    index = -1;
    input.PumpEvents();
  }
  void Axis(SDL_GameControllerAxis axis, Sint16 value) {
    SDL_JoystickSetVirtualAxis(pad, axis, value);
    input.PumpEvents();
  }
  void Button(SDL_GameControllerButton button, bool down) {
    SDL_JoystickSetVirtualButton(pad, button, down ? 1 : 0);
    input.PumpEvents();
  }
  void Tap(SDL_GameControllerButton button) {
    Button(button, true);
    Button(button, false);
  }

  int index = -1;
  SDL_Joystick* pad = nullptr;
};

TEST_F(PadTest, TheStickAimsPastItsDeadZoneAndATriggerFires) {
  EXPECT_EQ(input.PadCount(), 1);
  Axis(SDL_CONTROLLER_AXIS_LEFTX, 3000);  // resting a little off centre
  EXPECT_EQ(Controls::Aim(), Vector2{});
  Axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
  Axis(SDL_CONTROLLER_AXIS_LEFTY, -32768);  // pushed up
  EXPECT_NEAR(Controls::Aim().x, 1.0f, 1e-3f);
  EXPECT_NEAR(Controls::Aim().y, 1.0f, 1e-3f);
  EXPECT_EQ(Controls::LastDevice(), InputDevice::Pad);
  Axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
  Axis(SDL_CONTROLLER_AXIS_LEFTX, -16384);  // halfway left: a gentle turn
  EXPECT_LT(Controls::Aim().x, -0.3f);
  EXPECT_GT(Controls::Aim().x, -0.6f);
  EXPECT_EQ(Controls::Aim().y, 0.0f);
  EXPECT_FALSE(Controls::FireHeld());
  Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
  EXPECT_TRUE(Controls::FireHeld());
  Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -20000);  // let go but for a little
  EXPECT_FALSE(Controls::FireHeld());
  Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
  Axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
  EXPECT_EQ(Controls::Aim(), (Vector2{1, 0}));
  Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false);
  EXPECT_EQ(Controls::Aim(), Vector2{});
}

TEST_F(PadTest, OnAPanelTheDirectionPadMovesTheFocusAPressesStartPausesAndBGoesBack) {
  Panel();
  world.Step();
  Tap(SDL_CONTROLLER_BUTTON_A);
  Tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  Tap(SDL_CONTROLLER_BUTTON_A);
  Axis(SDL_CONTROLLER_AXIS_LEFTY, 32767);  // the stick steps once per push
  Axis(SDL_CONTROLLER_AXIS_LEFTY, 30000);
  Tap(SDL_CONTROLLER_BUTTON_A);
  EXPECT_EQ(clicks, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(Controls::Aim(), Vector2{});
  Button(SDL_CONTROLLER_BUTTON_START, true);
  EXPECT_TRUE(input.PauseAsked());
  EXPECT_FALSE(input.BackAsked());
  Button(SDL_CONTROLLER_BUTTON_START, false);
  Button(SDL_CONTROLLER_BUTTON_B, true);
  EXPECT_TRUE(input.BackAsked());
}

TEST_F(PadTest, APadPulledOutLetsGoAndAsksForThePauseAndOnePluggedInLaterIsTaken) {
  Axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
  Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
  EXPECT_TRUE(Controls::FireHeld());
  Pull();
  EXPECT_EQ(input.PadCount(), 0);
  EXPECT_EQ(Controls::Aim(), Vector2{});
  EXPECT_FALSE(Controls::FireHeld());
  EXPECT_TRUE(input.PadLost());
  EXPECT_FALSE(input.PauseAsked()) << "a pause that is up must stay up";
  Plug();
  EXPECT_FALSE(input.PadLost());
  EXPECT_EQ(input.PadCount(), 1);
  Axis(SDL_CONTROLLER_AXIS_RIGHTX, -32768);  // either stick aims
  EXPECT_NEAR(Controls::Aim().x, -1.0f, 1e-3f);
}

}  // namespace
}  // namespace engine
