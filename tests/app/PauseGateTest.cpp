// The window's pause, driven through the engine's input as a player drives it: keys open the
// pause menu over the stage, work its buttons and the settings; while the menu is up no frame
// runs, so no game time passes.
#include "app/PauseGate.h"

#include <SDL.h>

#include <algorithm>
#include <gtest/gtest.h>

#include "app/ReplayPlayer.h"
#include "app/StageSession.h"
#include "content/ControlsHint.h"
#include "content/Garage.h"
#include "content/GameSettings.h"
#include "content/PauseMenu.h"
#include "content/SoundLevels.h"
#include "core/Framerate.h"
#include "core/Wallet.h"
#include "core/GameManager.h"
#include "gunship/GunshipController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "movement/Car.h"
#include "platform/base/Time.h"
#include "platform/input/Controls.h"
#include "platform/sdl/SdlInput.h"
#include "platform/services/MemorySettingsStore.h"
#include "platform/services/RecordingFile.h"
#include "platform/services/TempFolder.h"
#include "platform/services/StoredSettings.h"

namespace app {
namespace {

using content::GameSettings;
using content::PauseMenu;

// Plays a whole stage session inside the test and feeds it SDL events through the real queue. Key
// and Window push events and then take one window frame with Step, where the gate either runs the
// world or holds it still. The tests then read the menu, the session and the engine's shared
// state: time, cursor lock, controls, sound levels and stored settings. That state is global, so
// the member order and TearDown matter: the in-memory store has to be in use before the session is
// built.
class PauseGateTest : public ::testing::Test {
 protected:
  // SDL takes pushed events only while its event subsystem is up, so it is started once before the
  // first test and stopped after the last.
  static void SetUpTestSuite() { ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError(); }
  static void TearDownTestSuite() { SDL_QuitSubSystem(SDL_INIT_EVENTS); }
  void SetUp() override {
    session.world.SetInputPump(pump);
    content::SoundLevels::Set(1.0f, 1.0f);
  }
  // Cursor lock and sound levels are static and outlive the session, so a test that ends in a
  // locked run or with lowered volume would otherwise leak into the next.
  void TearDown() override {
    engine::Input::SetCursorLock(engine::CursorLockMode::None);
    content::SoundLevels::Set(1.0f, 1.0f);
  }

  // Press and release go into the queue together and are pumped in the same window frame, so this
  // is a tap and cannot hold a key down. Each call also costs one Step, which is a game frame
  // whenever the gate is not paused.
  void Key(SDL_Keycode key, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
    e.type = SDL_KEYUP;
    SDL_PushEvent(&e);
    Step();
  }
  void Window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    SDL_PushEvent(&e);
    Step();
  }
  // Window frames; how many of them ran the stage.
  int Step(int n = 1) {
    int ran = 0;
    for (int i = 0; i < n; ++i) ran += gate.Step(session.world, input, pump, 1.0f / 60.0f) ? 1 : 0;
    return ran;
  }
  // Looked up on each use rather than kept, because RETRY loads the stage again in the middle of
  // some tests.
  PauseMenu& Menu() { return *PauseMenu::Instance(); }

  // Declared ahead of the session because members are built in order: the initializer puts the
  // empty store in use first, so the session starts from default settings and not from a player's
  // own.
  std::shared_ptr<engine::MemorySettingsStore> store = [] {
    auto s = std::make_shared<engine::MemorySettingsStore>();
    engine::StoredSettings::Use(s);
    return s;
  }();
  StageSession session{false};
  engine::SdlInput input;
  // Captures this and reads input when called, so the fixture must stay in place while the world
  // or the gate uses it.
  std::function<void()> pump = [this] { input.PumpEvents(); };
  PauseGate gate;
};

TEST_F(PauseGateTest, EscapeFreezesTheRunAndTheMenuResumesItWhereItWas) {
  Step(10);
  Key(SDLK_RETURN);  // START, the start panel's first button
  Step(60);
  ASSERT_TRUE(session.stage.Gun->IsEnabled()) << "the run is under way";
  EXPECT_EQ(engine::Input::CursorLock(), engine::CursorLockMode::Locked);

  Key(SDLK_ESCAPE);
  ASSERT_TRUE(gate.Paused());
  EXPECT_TRUE(Menu().PausePanel->ActiveSelf());
  EXPECT_EQ(engine::Input::CursorLock(), engine::CursorLockMode::None) << "the menu needs the cursor";
  // Taken after the Escape frame has run, so the exact comparisons below cover only the 120 window
  // frames that follow.
  const double gameTime = engine::Time::ScaledTime();
  const uint64_t frame = engine::Time::FrameCount();
  const engine::Vector3 car = session.stage.Car->transform().Position();
  EXPECT_TRUE(content::SoundLevels::Held()) << "the stage's sounds wait with it";
  EXPECT_EQ(Step(120), 0);
  EXPECT_EQ(engine::Time::ScaledTime(), gameTime);
  EXPECT_EQ(engine::Time::FrameCount(), frame);
  EXPECT_EQ(session.stage.Car->transform().Position(), car);
  // Keys aim and fire no more while paused: a panel holds them.
  Key(SDLK_LEFT);
  EXPECT_EQ(engine::Controls::Aim(), engine::Vector2{});

  Key(SDLK_HOME);  // nothing
  Key(SDLK_TAB);   // RESUME, the first
  // Tab goes on to RETRY and Shift+Tab back to RESUME. If the step back failed, Return would press
  // RETRY.
  Key(SDLK_TAB);
  Key(SDLK_TAB, KMOD_LSHIFT);
  Key(SDLK_RETURN);
  EXPECT_FALSE(gate.Paused());
  EXPECT_FALSE(content::SoundLevels::Held());
  EXPECT_EQ(engine::Input::CursorLock(), engine::CursorLockMode::Locked) << "the run's lock is back";
  // All 30 window frames count as run, so the gate holds nothing back once the menu has closed.
  EXPECT_EQ(Step(30), 30);
  EXPECT_GT(engine::Time::ScaledTime(), gameTime);
  EXPECT_NE(session.stage.Car->transform().Position(), car);

  // Escape again closes the menu as well.
  Key(SDLK_ESCAPE);
  EXPECT_TRUE(gate.Paused());
  Key(SDLK_ESCAPE);
  EXPECT_FALSE(gate.Paused());
}

// The stage is still on its start panel here, so the pause must work without a run under way, and
// resuming must not lock the cursor.
TEST_F(PauseGateTest, TheWindowGoingToTheBackgroundPausesWithTheMenuShown) {
  Step(5);
  Window(SDL_WINDOWEVENT_FOCUS_LOST);
  EXPECT_TRUE(gate.Paused());
  EXPECT_TRUE(Menu().PausePanel->ActiveSelf());
  // Coming back leaves the menu up until the player resumes.
  Window(SDL_WINDOWEVENT_FOCUS_GAINED);
  EXPECT_TRUE(gate.Paused());
  // No Tab comes first: with no button chosen yet, the press goes to the panel's first one.
  Key(SDLK_SPACE);  // RESUME
  EXPECT_FALSE(gate.Paused());
  EXPECT_EQ(engine::Input::CursorLock(), engine::CursorLockMode::None) << "back on the start panel, free";
}

TEST_F(PauseGateTest, APadPulledOutPausesTheRunAndLeavesAPauseThatIsUpAsItIs) {
  std::string error;
  ASSERT_TRUE(input.StartPads(&error)) << error;
  // Attaching only queues the news of the device; the Step lets the input take it in. The returned
  // index is SDL's device index, good for detaching as long as the list of devices does not
  // change.
  const auto plug = [this] {
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                SDL_CONTROLLER_BUTTON_MAX, 0);
    EXPECT_GE(index, 0) << SDL_GetError();
    Step();
    return index;
  };
  const auto pull = [this](int index) {
    SDL_JoystickDetachVirtual(index);
    Step();
  };
  Step(5);
  Key(SDLK_RETURN);  // START
  Step(10);
  // One window frame passes with the pad present before it is detached, so the input has seen it
  // come before it sees it go.
  pull(plug());
  EXPECT_TRUE(gate.Paused()) << "the run stops when its pad goes";
  Key(SDLK_ESCAPE);
  EXPECT_FALSE(gate.Paused());

  // The second pad goes while the settings are open over the pause. Were its loss handled like
  // Escape, the menu would step back to the pause panel.
  const int index = plug();
  Key(SDLK_ESCAPE);
  Key(SDLK_TAB);
  Key(SDLK_TAB);
  Key(SDLK_TAB);
  Key(SDLK_RETURN);  // SETTINGS
  ASSERT_TRUE(Menu().SettingsOpen());
  pull(index);
  EXPECT_TRUE(gate.Paused());
  EXPECT_TRUE(Menu().SettingsOpen()) << "pulling a pad out is no step back";
}

TEST_F(PauseGateTest, RetryPlaysTheStageAgainAndQuitAsksTheWindowToClose) {
  Step(5);
  // The count is compared with its value before the RETRY, as building the session may already
  // have counted loads. The reload is looked for after one more Step, since the press itself only
  // asks for it.
  const int loads = session.loads;
  Key(SDLK_ESCAPE);
  Key(SDLK_DOWN);  // RESUME
  Key(SDLK_DOWN);  // RETRY
  Key(SDLK_RETURN);
  EXPECT_FALSE(gate.Paused());
  Step();
  EXPECT_EQ(session.loads, loads + 1);

  Key(SDLK_ESCAPE);
  // Tab goes through RESUME, RETRY, SETTINGS and QUIT. Reaching the button must not raise the
  // flag; only pressing it does.
  for (int i = 0; i < 4; ++i) Key(SDLK_TAB);  // QUIT, the last
  EXPECT_FALSE(Menu().QuitAsked());
  Key(SDLK_RETURN);
  EXPECT_TRUE(Menu().QuitAsked());
}

// Walks the panel by Tab alone, so the key counts depend on the order of its buttons: adding or
// moving one shifts every press after it.
TEST_F(PauseGateTest, TheSettingsAreKeptUnderTheirOwnKeysAndTakeEffectAtOnce) {
  // A value set beforehand shows whether the volume settings write over the older sound switch.
  store->SetInt("Audio", 0);
  Step(5);
  Key(SDLK_ESCAPE);
  Key(SDLK_TAB);
  Key(SDLK_TAB);
  Key(SDLK_TAB);
  Key(SDLK_RETURN);  // SETTINGS
  ASSERT_TRUE(Menu().SettingsOpen());
  EXPECT_LT(Menu().SettingsPanel->GetComponent<engine::Image>()->Color.a, 0.9f) << "over the run, the stage shows";
  EXPECT_TRUE(gate.Paused());
  Key(SDLK_TAB);     // music -
  Key(SDLK_RETURN);  // 9
  Key(SDLK_RETURN);  // 8
  Key(SDLK_TAB);
  Key(SDLK_TAB);     // effects -
  Key(SDLK_RETURN);  // 9
  Key(SDLK_TAB);     // effects +
  Key(SDLK_RETURN);  // 10: the most
  Key(SDLK_RETURN);
  Key(SDLK_TAB);  // aim speed -
  Key(SDLK_TAB);  // aim speed +
  Key(SDLK_RETURN);
  Key(SDLK_TAB);  // aim mode
  Key(SDLK_RETURN);
  Key(SDLK_TAB);  // full screen
  Key(SDLK_RETURN);
  Key(SDLK_TAB);  // frame rate: hidden until asked for, so this shows it
  Key(SDLK_RETURN);
  // The fallback of -1 is a value no setting takes, so a key that was never written fails here
  // instead of passing as a default.
  EXPECT_EQ(store->GetInt(GameSettings::kMusicVolumeKey, -1), 8);
  EXPECT_EQ(store->GetInt(GameSettings::kEffectsVolumeKey, -1), 10);
  EXPECT_EQ(store->GetInt(GameSettings::kAimSensitivityKey, -1), 125);
  EXPECT_EQ(store->GetInt(GameSettings::kAimModeKey, -1), 1);
  EXPECT_EQ(store->GetInt(GameSettings::kFullScreenKey, -1), 1);
  EXPECT_EQ(store->GetInt(GameSettings::kFrameRateKey, -1), 1);
  EXPECT_EQ(store->GetInt("Audio", -1), 0) << "the sound switch keeps its own key and value";
  EXPECT_FLOAT_EQ(content::SoundLevels::Music(), 0.8f);
  EXPECT_FLOAT_EQ(content::SoundLevels::Effects(), 1.0f);
  EXPECT_TRUE(Menu().Settings().fullScreen) << "for the window to follow";
  EXPECT_TRUE(session.world.ActiveScene().FindFirst<game::Framerate>(true)->ShowFps);
  EXPECT_EQ(Menu().MusicValue->Text, "8");
  // Sensitivity is stored as a whole percentage and shown as a factor: 125 reads as 1.25.
  EXPECT_EQ(Menu().SensitivityValue->Text, "1.25");
  EXPECT_EQ(Menu().AimModeValue->Text, "FOLLOW");

  // Escape steps back to the pause panel, and again to the game.
  Key(SDLK_ESCAPE);
  EXPECT_TRUE(Menu().PausePanel->ActiveSelf());
  EXPECT_FALSE(Menu().SettingsOpen());
  Key(SDLK_ESCAPE);
  EXPECT_FALSE(gate.Paused());

  // A fresh scene reads them back.
  Key(SDLK_ESCAPE);
  Key(SDLK_TAB);
  Key(SDLK_TAB);
  Key(SDLK_RETURN);  // RETRY
  // The reload replaces the scene, so what the next lines find was read back from the store and
  // not left over in the old menu.
  Step();
  EXPECT_TRUE(session.world.ActiveScene().FindFirst<game::Framerate>(true)->ShowFps);
  EXPECT_EQ(Menu().Settings().musicVolume, 8);
}

TEST_F(PauseGateTest, TheStartPanelOpensTheSettingsAndBackReturnsToIt) {
  Step(5);
  ASSERT_NE(session.stage.Flow.SettingsButton, nullptr);
  // Clicked directly, outside a window frame, so the gate learns of the open settings only at the
  // Step below.
  EXPECT_TRUE(session.stage.Flow.SettingsButton->Click());
  EXPECT_TRUE(Menu().SettingsOpen());
  const auto shade = [this] { return Menu().SettingsPanel->GetComponent<engine::Image>()->Color.a; };
  EXPECT_GT(shade(), 0.95f) << "the start panel does not read through the settings";
  Step();
  EXPECT_TRUE(gate.Paused());
  // Opened from the start panel, the settings have no pause panel beneath them, so a single Escape
  // closes the whole menu.
  Key(SDLK_ESCAPE);
  EXPECT_FALSE(Menu().IsOpen());
  EXPECT_FALSE(gate.Paused());
  EXPECT_TRUE(session.stage.Flow.Manager->StartPanel->ActiveSelf());
}

TEST_F(PauseGateTest, TheGarageIsWorkedWithKeysAndAPadAndBackLeavesItForTheStartPanel) {
  // The wallet reads this key, so the purchase below has 300 coins to draw on.
  store->SetInt("Coins", 300);
  Step(5);
  content::Garage* garage = content::Garage::Instance();
  ASSERT_NE(garage, nullptr);
  engine::SceneObject& startPanel = *session.stage.Flow.Manager->StartPanel.Get();
  Key(SDLK_TAB);  // START
  Key(SDLK_TAB);  // GARAGE
  Key(SDLK_RETURN);
  ASSERT_TRUE(garage->IsOpen());
  EXPECT_FALSE(startPanel.ActiveSelf());
  EXPECT_FALSE(gate.Paused()) << "the garage is a panel between runs, not a pause";
  EXPECT_EQ(garage->PaintInView()->Id, "fields-stock");
  // Four Tabs end on the paints' > button, and the Return after them moves the view from
  // fields-stock to fields-harvest.
  for (int i = 0; i < 4; ++i) Key(SDLK_TAB);  // <, > of the groups, then < and > of the paints
  Key(SDLK_RETURN);
  ASSERT_EQ(garage->PaintInView()->Id, "fields-harvest");
  Key(SDLK_TAB);  // BUY
  Key(SDLK_RETURN);
  // Buying takes exactly the price and does not yet put the paint on; that needs SELECT.
  EXPECT_EQ(game::Wallet::GetValue(), 300 - garage->PaintInView()->Price);
  Key(SDLK_TAB);  // SELECT
  Key(SDLK_SPACE);
  EXPECT_EQ(content::WornPaint("Fields")->Id, "fields-harvest");

  Key(SDLK_ESCAPE);
  EXPECT_FALSE(garage->IsOpen()) << "Escape leaves the garage";
  EXPECT_TRUE(startPanel.ActiveSelf());
  EXPECT_FALSE(Menu().IsOpen()) << "and opens no pause menu on the way";
  EXPECT_FALSE(gate.Paused());

  // A pad's B goes back as Escape does, and so does its Start.
  std::string error;
  ASSERT_TRUE(input.StartPads(&error)) << error;
  const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                              SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(index, 0) << SDL_GetError();
  // SDL_JoystickFromInstanceID finds only joysticks that are open, so the input needs this frame
  // to open the new pad first.
  Step();
  SDL_Joystick* pad = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
  ASSERT_NE(pad, nullptr);
  for (SDL_GameControllerButton back : {SDL_CONTROLLER_BUTTON_B, SDL_CONTROLLER_BUTTON_START}) {
    garage->Open();
    ASSERT_TRUE(garage->IsOpen());
    // A virtual button is a state sampled at each update, not a queued event. Without a Step
    // between press and release the press would never be seen.
    SDL_JoystickSetVirtualButton(pad, back, 1);
    Step();
    SDL_JoystickSetVirtualButton(pad, back, 0);
    Step();
    EXPECT_FALSE(garage->IsOpen()) << SDL_GameControllerGetStringForButton(back);
    EXPECT_TRUE(startPanel.ActiveSelf()) << SDL_GameControllerGetStringForButton(back);
    EXPECT_FALSE(Menu().IsOpen()) << SDL_GameControllerGetStringForButton(back);
  }
  SDL_JoystickDetachVirtual(index);
  Step();
}

// Plays held keys live, writes them to a file, reads them back and replays them in a second
// session. The aim must match exactly, not nearly.
TEST_F(PauseGateTest, HeldKeysAreRecordedAndReplayTheSameAim) {
  convoy_test::TempFolder folder;
  const std::string path = (folder.Path() / "held.json").string();
  engine::RecordingWriter recording;
  std::string error;
  ASSERT_TRUE(recording.Open(path, &error) && recording.Begin({}, &error)) << error;
  engine::InputRecording::Start();
  Step(5);
  Key(SDLK_RETURN);  // START
  // Key would release at once, so the events are pushed by hand: Right stays down for 30 frames,
  // with Space joining it for the last 10.
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_RIGHT;
  SDL_PushEvent(&e);
  Step(20);
  e.key.keysym.sym = SDLK_SPACE;
  SDL_PushEvent(&e);
  Step(10);
  e.type = SDL_KEYUP;
  SDL_PushEvent(&e);
  e.key.keysym.sym = SDLK_RIGHT;
  SDL_PushEvent(&e);
  Step(10);
  const std::vector<engine::RecordedInput> held = engine::InputRecording::Stop();
  recording.AddRun(held);
  ASSERT_TRUE(recording.Finish({}, &error)) << error;
  const std::pair<float, float> aimed = session.stage.Gun->TargetRotation();
  EXPECT_GT(aimed.second, 15.0f) << "turned right for a third of a second";
  // Frame count is shared engine state, so it is read before the second session is built and
  // starts running frames.
  const int frames = static_cast<int>(engine::Time::FrameCount());

  engine::RecordingReader back;
  ASSERT_TRUE(back.Open(path, &error)) << error;
  std::vector<engine::RecordedInput> run;
  // Runs in the file are numbered from 1.
  ASSERT_TRUE(back.ReadRun(1, run, &error)) << error;
  ASSERT_EQ(run.size(), held.size());
  EXPECT_TRUE(std::any_of(run.begin(), run.end(),
                          [](const auto& recorded) { return recorded.kind == engine::RecordedInput::Kind::Hold; }));
  StageSession replayed(false);
  StartReplay(replayed, run);
  // No gate and no SDL input here: the recorded events alone drive the world, for as many frames
  // as the live run took.
  for (int i = 0; i < frames; ++i) replayed.world.RunFrame(1.0f / 60.0f);
  EXPECT_EQ(replayed.stage.Gun->TargetRotation(), aimed);
}

TEST_F(PauseGateTest, TheStartPanelsControlsLineIsForTheDeviceUsedLast) {
  Step(3);
  const engine::TextLabel& line = *session.world.ActiveScene().FindFirst<content::ControlsHint>()->Label;
  EXPECT_EQ(line.Text, "Drag to aim, hold to fire");
  // Shift neither aims nor fires, yet any key press is enough to make the keyboard the device used
  // last.
  Key(SDLK_LSHIFT);
  Step();
  EXPECT_EQ(line.Text, "Arrows or WASD aim, Space fires");
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = 100;
  e.motion.y = 100;
  e.motion.xrel = 4;
  SDL_PushEvent(&e);
  // With the mouse in use again the aim mode picks the wording: Follow says point where the
  // default says drag.
  engine::Controls::SetAimMode(engine::AimMode::Follow);
  Step(2);
  EXPECT_EQ(line.Text, "Point to aim, hold to fire");
  engine::Controls::SetLastDevice(engine::InputDevice::Pad);  // as a pad's press does (see the pad tests)
  Step();
  EXPECT_EQ(line.Text, "Stick aims, trigger fires, A presses");
}

TEST_F(PauseGateTest, ARetryFromThePauseMenuReplaysOnTheSameFrame) {
  engine::InputRecording::Start();
  Step(5);
  Key(SDLK_RETURN);  // START
  Step(30);
  Key(SDLK_ESCAPE);
  // These window frames do not advance the frame count that the recording is timed by, so the
  // replay has no pause to sit through.
  Step(20);  // frozen: no frame runs
  Key(SDLK_TAB);
  Key(SDLK_TAB);
  Key(SDLK_RETURN);  // RETRY
  const int loads = session.loads;
  // Zero stands for not reloaded yet; the loop gives the reload five window frames to arrive.
  uint64_t reloadedAt = 0;
  for (int i = 0; i < 5 && !reloadedAt; ++i) {
    Step();
    if (session.loads != loads) reloadedAt = engine::Time::FrameCount();
  }
  const std::vector<engine::RecordedInput> events = engine::InputRecording::Stop();
  ASSERT_NE(reloadedAt, 0u);

  StageSession replayed(false);
  ReplayPlayer* player = StartReplay(replayed, events);
  const int replayedLoads = replayed.loads;
  uint64_t replayReloadedAt = 0;
  // Five frames beyond the expected one are allowed, so a late reload shows up as a wrong frame
  // number and one that never comes ends the loop with zero.
  for (uint64_t f = 0; f < reloadedAt + 5 && !replayReloadedAt; ++f) {
    ASSERT_EQ(player->Missed(), 0) << "every recorded press found its button";
    replayed.world.RunFrame(1.0f / 60.0f);
    if (replayed.loads != replayedLoads) replayReloadedAt = engine::Time::FrameCount();
  }
  EXPECT_EQ(replayReloadedAt, reloadedAt);
  // Searched for in the replayed scene, not through Menu(), because the fixture's own session is
  // still alive beside it.
  EXPECT_FALSE(replayed.world.ActiveScene().FindFirst<PauseMenu>()->IsOpen());
}

// Volumes are clamped to 0 to 10, so 99 becomes 10 and -4 becomes 0. A sensitivity of 130 falls to
// the step at 125, and 1 rises to the minimum. An aim mode of 7 is no known mode and counts as not
// following.
TEST(GameSettingsTest, DamagedValuesAreBroughtIntoRange) {
  auto store = std::make_shared<engine::MemorySettingsStore>();
  engine::StoredSettings::Use(store);
  store->SetInt(GameSettings::kMusicVolumeKey, 99);
  store->SetInt(GameSettings::kEffectsVolumeKey, -4);
  store->SetInt(GameSettings::kAimSensitivityKey, 130);
  store->SetInt(GameSettings::kAimModeKey, 7);
  store->SetInt(GameSettings::kFrameRateKey, 0);
  const GameSettings s = GameSettings::Load();
  EXPECT_EQ(s.musicVolume, 10);
  EXPECT_EQ(s.effectsVolume, 0);
  EXPECT_EQ(s.aimSensitivity, 125);
  EXPECT_FALSE(s.followAim);
  EXPECT_FALSE(s.showFrameRate);
  store->SetInt(GameSettings::kAimSensitivityKey, 1);
  EXPECT_EQ(GameSettings::Load().aimSensitivity, GameSettings::kMinSensitivity);
  // The store in use is shared by the whole process, so the damaged values must not stay behind
  // for a later test.
  engine::StoredSettings::Use(nullptr);
}

}  // namespace
}  // namespace app
