// SDL events into the game's input: the mouse and touch screens as fingers in drawable pixels
// from the bottom-left, clicks on interface buttons, the cursor lock, resizes and quitting.
#include "platform/sdl/SdlInput.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/render/Screen.h"
#include "platform/base/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiTestUtil.h"
#include "support/TestWorld.h"

namespace engine {
namespace {

using testing_support::TestWorld;

SDL_Event MouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.which = which;
  e.button.x = x;
  e.button.y = y;
  return e;
}
SDL_Event MouseDown(int x, int y) { return MouseButton(SDL_MOUSEBUTTONDOWN, x, y); }
SDL_Event MouseUp(int x, int y) { return MouseButton(SDL_MOUSEBUTTONUP, x, y); }
SDL_Event Motion(int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.which = which;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}
SDL_Event FingerEvent(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID device = 1) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = device;
  e.tfinger.fingerId = finger;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}
SDL_Event WindowEvent(Uint8 what, int data1 = 0, int data2 = 0) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  e.window.data1 = data1;
  e.window.data2 = data2;
  return e;
}
SDL_Event Key(SDL_Keycode key) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = key;
  return e;
}

struct Seen {
  int finger;
  TouchPhase phase;
  Vector2 position;
  bool operator==(const Seen&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Seen& s) {
  return os << "{finger " << s.finger << ", phase " << static_cast<int>(s.phase) << ", (" << s.position.x << ", "
            << s.position.y << ")}";
}
std::vector<Seen> Touches() {
  std::vector<Seen> out;
  for (const Touch& t : Input::Touches()) out.push_back({t.fingerId, t.phase, t.position});
  return out;
}

class SdlInputTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError(); }
  static void TearDownTestSuite() { SDL_QuitSubSystem(SDL_INIT_EVENTS); }
  void TearDown() override {
    Screen::Reset();
    Input::SetCursorLock(CursorLockMode::None);
  }

  // A 100 x 100 button in the middle of the default 540 x 960 screen: 220..320 x 430..530.
  Button& CentreButton(int* clicks) {
    Button* button = nullptr;
    uitest::SpawnCanvas(world, "canvas", 0,
                        [&](SceneObject& c) { button = &uitest::AddUi(c, "button", {}).AddComponent<Button>(); });
    button->OnClick.Add([clicks] { ++*clicks; });
    return *button;
  }

  TestWorld world;
  SdlInput input;
};

TEST_F(SdlInputTest, TheHeldLeftButtonIsFingerZeroWithYUp) {
  input.Handle(Motion(5, 5));  // moving with nothing held is not a touch
  input.Handle(MouseDown(10, 20));
  world.Step();
  EXPECT_EQ(Touches(), (std::vector<Seen>{{0, TouchPhase::Began, {10, 940}}}));
  input.Handle(Motion(30, 50));
  world.Step();
  ASSERT_EQ(Touches(), (std::vector<Seen>{{0, TouchPhase::Moved, {30, 910}}}));
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{20, -30}));
  world.Step();
  EXPECT_EQ(Touches(), (std::vector<Seen>{{0, TouchPhase::Stationary, {30, 910}}}));
  input.Handle(MouseUp(40, 60));
  input.Handle(Motion(50, 70));
  world.Step();
  EXPECT_EQ(Touches(), (std::vector<Seen>{{0, TouchPhase::Ended, {30, 910}}}));
  world.Step();
  EXPECT_TRUE(Touches().empty());

  // Other buttons, and mouse events SDL makes up from a touch screen, are not the mouse finger.
  input.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 20, SDL_BUTTON_RIGHT));
  input.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 20, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
  input.Handle(Motion(15, 25, SDL_TOUCH_MOUSEID));
  world.Step();
  EXPECT_TRUE(Touches().empty());
}

TEST_F(SdlInputTest, WindowCoordinatesScaleToTheDrawable) {
  struct Case {
    int windowW, windowH, drawableW, drawableH;
    int x, y;
    Vector2 expected;
  };
  const Case cases[] = {
      {540, 960, 540, 960, 10, 20, {10, 940}},
      {540, 960, 1080, 1920, 10, 20, {20, 1880}},  // a high-density display
      {270, 480, 540, 960, 0, 0, {0, 960}},        // the top-left corner
      {270, 480, 540, 960, 269, 479, {538, 2}},
      // Not of the picture's shape: relative to the 9:16 picture between the bars.
      {400, 300, 600, 450, 200, 100, {300 - 173, 300}},     // picture 253 x 450 at x 173
      {500, 1000, 1000, 1500, 100, 100, {200 - 78, 1350}},  // each axis by its own ratio; picture 843 wide
      {1600, 900, 1600, 900, 600, 100, {600 - 547, 800}},   // a wide window: picture 506 x 900 at x 547
      {1600, 900, 1600, 900, 10, 100, {0, 800}},            // on the left bar: held to the edge
      {540, 1200, 540, 1200, 100, 1190, {100, 0}},          // a tall window: bars above and below
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.windowW << "x" << c.windowH << " -> " << c.drawableW << "x" << c.drawableH);
    input.SetSizes(c.windowW, c.windowH, c.drawableW, c.drawableH);
    input.Handle(MouseDown(c.x, c.y));
    world.Step();
    EXPECT_EQ(Touches(), (std::vector<Seen>{{0, TouchPhase::Began, c.expected}}));
    input.Handle(MouseUp(c.x, c.y));
    world.Step();
  }
}

TEST_F(SdlInputTest, TouchScreenFingersTakeTheLowestFreeSlotScaledToTheDrawable) {
  input.SetSizes(540, 960, 1080, 1920);
  input.Handle(FingerEvent(SDL_FINGERDOWN, 7001, 0.25f, 0.75f));
  input.Handle(FingerEvent(SDL_FINGERDOWN, 42, 0.5f, 0.5f));
  input.Handle(MouseDown(10, 20));  // the mouse at the same time
  world.Step();
  EXPECT_EQ(Touches(), (std::vector<Seen>{{100, TouchPhase::Began, {270, 480}},
                                          {101, TouchPhase::Began, {540, 960}},
                                          {0, TouchPhase::Began, {20, 1880}}}));

  input.Handle(FingerEvent(SDL_FINGERMOTION, 42, 1.0f, 0.0f));
  input.Handle(FingerEvent(SDL_FINGERUP, 7001, 0.25f, 0.75f));
  world.Step();
  EXPECT_EQ(Touches(), (std::vector<Seen>{{100, TouchPhase::Ended, {270, 480}},
                                          {101, TouchPhase::Moved, {1080, 1920}},
                                          {0, TouchPhase::Stationary, {20, 1880}}}));

  // The freed slot is taken again; a finger of another touch device with the same SDL id is
  // another finger; fingers SDL makes up from the mouse, and ones never seen going down, are skipped.
  input.Handle(FingerEvent(SDL_FINGERDOWN, 5, 0.0f, 1.0f));
  input.Handle(FingerEvent(SDL_FINGERDOWN, 42, 0.1f, 0.1f, 2));
  input.Handle(FingerEvent(SDL_FINGERDOWN, 9, 0.5f, 0.5f, SDL_MOUSE_TOUCHID));
  input.Handle(FingerEvent(SDL_FINGERMOTION, 999, 0.5f, 0.5f));
  input.Handle(FingerEvent(SDL_FINGERUP, 998, 0.5f, 0.5f));
  world.Step();
  EXPECT_EQ(Touches(), (std::vector<Seen>{{101, TouchPhase::Stationary, {1080, 1920}},
                                          {0, TouchPhase::Stationary, {20, 1880}},
                                          {100, TouchPhase::Began, {0, 0}},
                                          {102, TouchPhase::Began, {108, 1728}}}));
}

TEST_F(SdlInputTest, APressAndReleaseOverAButtonClicksItAndMakesNoTouch) {
  int clicks = 0;
  Button& button = CentreButton(&clicks);

  // Released elsewhere on the same button: a click.
  input.Handle(MouseDown(270, 480));
  world.Step();
  EXPECT_TRUE(Touches().empty());
  input.Handle(Motion(300, 500));
  input.Handle(MouseUp(300, 500));
  world.Step();
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(Touches().empty());

  // Dragged off before release: no click, and still no touch.
  input.Handle(MouseDown(270, 480));
  input.Handle(Motion(10, 10));
  input.Handle(MouseUp(10, 10));
  world.Step();
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(Touches().empty());

  // Pressed off the button and released on it: a game touch, no click.
  input.Handle(MouseDown(10, 10));
  input.Handle(MouseUp(270, 480));
  world.Step();
  EXPECT_EQ(Touches(), (std::vector<Seen>{{0, TouchPhase::Began, {10, 950}}}));
  world.Step();
  EXPECT_EQ(clicks, 1);

  // A touch-screen finger clicks too.
  input.Handle(FingerEvent(SDL_FINGERDOWN, 3, 0.5f, 0.5f));
  input.Handle(FingerEvent(SDL_FINGERUP, 3, 0.5f, 0.5f));
  world.Step();
  EXPECT_EQ(clicks, 2);
  EXPECT_TRUE(Touches().empty());

  // A button that cannot be clicked still keeps the press from the game.
  button.Interactable = false;
  input.Handle(MouseDown(270, 480));
  input.Handle(MouseUp(270, 480));
  world.Step();
  EXPECT_EQ(clicks, 2);
  EXPECT_TRUE(Touches().empty());

  // A disabled button is not hit at all: the press is the game's.
  button.Interactable = true;
  button.SetEnabled(false);
  input.Handle(MouseDown(270, 480));
  input.Handle(MouseUp(270, 480));
  world.Step();
  EXPECT_EQ(Touches(), (std::vector<Seen>{{0, TouchPhase::Began, {270, 480}}}));
  EXPECT_EQ(clicks, 2);
}

TEST_F(SdlInputTest, AButtonGoneBeforeTheReleaseIsNotClicked) {
  int clicks = 0;
  Button& button = CentreButton(&clicks);
  input.Handle(MouseDown(270, 480));
  world.scene().Destroy(button.sceneObject());
  world.Step();
  input.Handle(MouseUp(270, 480));
  world.Step();
  EXPECT_EQ(clicks, 0);
  EXPECT_TRUE(Touches().empty());
}

TEST_F(SdlInputTest, LosingTheFocusCancelsHeldFingers) {
  input.Handle(MouseDown(10, 20));
  input.Handle(FingerEvent(SDL_FINGERDOWN, 1, 0.5f, 0.5f));
  world.Step();
  input.Handle(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
  input.Handle(MouseUp(10, 20));
  input.Handle(FingerEvent(SDL_FINGERUP, 1, 0.5f, 0.5f));
  world.Step();
  EXPECT_EQ(Touches(),
            (std::vector<Seen>{{0, TouchPhase::Canceled, {10, 940}}, {100, TouchPhase::Canceled, {270, 480}}}));
  world.Step();
  EXPECT_TRUE(Touches().empty());
}

TEST_F(SdlInputTest, TheWindowGoingToTheBackgroundAndBackIsReportedOncePerChange) {
  engine::SdlInput fresh;
  std::vector<bool> reported;
  fresh.OnShownChanged = [&](bool shown) { reported.push_back(shown); };
  for (auto event : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED,
                     SDL_WINDOWEVENT_FOCUS_GAINED, SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_FOCUS_GAINED}) {
    fresh.Handle(WindowEvent(event));
  }
  EXPECT_EQ(reported, (std::vector<bool>{false, true, false, true}));
  EXPECT_TRUE(fresh.Shown());
}

TEST_F(SdlInputTest, CursorLockFollowsInputAndEscapeReleasesIt) {
  input.ApplyCursorLock();
  EXPECT_EQ(input.AppliedCursorLock(), CursorLockMode::None);
  Input::SetCursorLock(CursorLockMode::Locked);
  EXPECT_EQ(input.AppliedCursorLock(), CursorLockMode::None) << "applied on the next pump";
  input.PumpEvents();
  EXPECT_EQ(input.AppliedCursorLock(), CursorLockMode::Locked);

  input.Handle(Key(SDLK_a));
  EXPECT_EQ(Input::CursorLock(), CursorLockMode::Locked);
  input.Handle(Key(SDLK_ESCAPE));
  EXPECT_EQ(Input::CursorLock(), CursorLockMode::None);
  input.PumpEvents();
  EXPECT_EQ(input.AppliedCursorLock(), CursorLockMode::None);

  // Through SDL's own queue: the key comes in the pump, and the lock it leaves is applied.
  Input::SetCursorLock(CursorLockMode::Confined);
  input.PumpEvents();
  EXPECT_EQ(input.AppliedCursorLock(), CursorLockMode::Confined);
  SDL_Event escape = Key(SDLK_ESCAPE);
  ASSERT_EQ(SDL_PushEvent(&escape), 1) << SDL_GetError();
  input.PumpEvents();
  EXPECT_EQ(input.AppliedCursorLock(), CursorLockMode::None);
}

TEST_F(SdlInputTest, AKeyCountsAsPressedForOnePumpAndItsRepeatsDoNot) {
  SDL_Event f3 = Key(SDLK_F3);
  ASSERT_EQ(SDL_PushEvent(&f3), 1) << SDL_GetError();
  input.PumpEvents();
  EXPECT_TRUE(input.KeyPressed(SDLK_F3));
  EXPECT_FALSE(input.KeyPressed(SDLK_F2));
  f3.key.repeat = 1;  // held down
  ASSERT_EQ(SDL_PushEvent(&f3), 1) << SDL_GetError();
  input.PumpEvents();
  EXPECT_FALSE(input.KeyPressed(SDLK_F3));
}

TEST_F(SdlInputTest, QuitAndTheCloseButtonAskToQuit) {
  EXPECT_FALSE(input.QuitRequested());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  ASSERT_EQ(SDL_PushEvent(&quit), 1) << SDL_GetError();
  input.PumpEvents();
  EXPECT_TRUE(input.QuitRequested());

  SdlInput other;
  other.Handle(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));
  EXPECT_FALSE(other.QuitRequested());
  other.Handle(WindowEvent(SDL_WINDOWEVENT_CLOSE));
  EXPECT_TRUE(other.QuitRequested());
}

TEST_F(SdlInputTest, AResizeSetsTheScreenToThePictureInTheDrawable) {
  input.SetSizes(540, 960, 1080, 1920);
  input.Handle(WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 600, 800));
  // 1200 x 1600 drawable pixels hold a 900 x 1600 picture, 150 from the left.
  EXPECT_EQ(input.Picture(), (PixelRect{150, 0, 900, 1600}));
  EXPECT_EQ(Screen::Width(), 900);
  EXPECT_EQ(Screen::Height(), 1600);
  EXPECT_FLOAT_EQ(Screen::DpiScale(), 2.0f);
  input.Handle(MouseDown(100, 20));
  world.Step();
  EXPECT_EQ(Touches(), (std::vector<Seen>{{0, TouchPhase::Began, {50, 1560}}}));

  // A minimised window reports no size; the last one stays, quietly.
  LogCapture log;
  input.Handle(WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 0, 0));
  EXPECT_EQ(Screen::Width(), 900);
  EXPECT_EQ(log.Entries().size(), 0u);
  // Sizes that cannot be are refused with a warning.
  input.SetSizes(540, 0, 1080, 1920);
  EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
  EXPECT_EQ(input.DrawableHeight(), 1600);
  EXPECT_EQ(input.FromWindow(100, 20), (Vector2{50, 1560}));
}

TEST_F(SdlInputTest, F11AndAltEnterToggleFullScreenOncePerPress) {
  auto key = [](SDL_Keycode sym, Uint16 mod = KMOD_NONE, bool repeat = false) {
    SDL_Event e = Key(sym);
    e.key.keysym.mod = mod;
    e.key.repeat = repeat ? 1 : 0;
    return e;
  };
  struct Case {
    std::vector<SDL_Event> events;
    bool toggled;
    const char* what;
  };
  const Case cases[] = {
      {{key(SDLK_F11)}, true, "F11"},
      {{key(SDLK_RETURN, KMOD_LALT)}, true, "Alt+Enter"},
      {{key(SDLK_KP_ENTER, KMOD_RALT)}, true, "Alt+keypad Enter"},
      {{key(SDLK_RETURN)}, false, "Enter alone"},
      {{key(SDLK_F11, KMOD_NONE, true)}, false, "a held F11 repeating"},
      {{key(SDLK_F11), key(SDLK_RETURN, KMOD_LALT)}, false, "two presses in one frame cancel out"},
      {{}, false, "nothing"},
  };
  for (const Case& c : cases) {
    for (SDL_Event e : c.events) ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    input.PumpEvents();
    EXPECT_EQ(input.FullscreenToggled(), c.toggled) << c.what;
  }
}

}  // namespace
}  // namespace engine
