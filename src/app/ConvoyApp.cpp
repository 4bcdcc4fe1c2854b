/*
 * Turns the command line into one session and an exit status. RunConvoy wraps Run, which parses
 * the arguments, puts a data override in place, installs the settings and analytics services, and
 * then plays in a window or hands over to RunHeadlessMode. Those services are process-wide and are
 * set through static Use calls, so they have to be in place before a recording copies the settings
 * or a run reads them. A replay gets a scratch store filled from its recording; any other session
 * gets the data folder and its lock. A window session that finds no display can end up in
 * RunHeadlessMode as well.
 */
#include "app/ConvoyApp.h"

#include <memory>
#include <ostream>

#include "app/CommandLine.h"
#include "app/DataOverride.h"
#include "app/HeadlessRunner.h"
#include "app/PlayerProfile.h"
#include "app/WindowRunner.h"
#include "core/Framerate.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioRecorder.h"
#include "app/DataFolder.h"
#include "app/SavingNotice.h"
#include "platform/render/Screen.h"
#include "platform/services/DataFolderLock.h"
#include "platform/services/FileSettingsStore.h"
#include "platform/services/Haptics.h"
#include "platform/services/HapticsRecorder.h"
#include "platform/services/MemorySettingsStore.h"
#include "platform/services/MobileAnalytics.h"
#include "platform/services/OutputFile.h"
#include "platform/services/RecordingFile.h"
#include "platform/services/SocialSdk.h"
#include "platform/services/StoredSettings.h"

namespace app {
namespace {

// An app run never reads what the headless recorders hear or feel, so they keep none of it.
void UseQuietRecorders() {
  engine::Audio::Use(std::make_shared<engine::AudioRecorder>(engine::AudioRecorder::Keep::Nothing));
  engine::Haptics::Use(std::make_shared<engine::HapticsRecorder>(engine::HapticsRecorder::Keep::Nothing));
}

// Returns the failure status, so a caller can report and leave in one statement: `return
// Failed(err, ...)`.
int Failed(std::ostream& err, const std::string& message) {
  err << "convoy: " << message << "\n";
  return 1;
}

// Opens a recording to play, checked whole before anything is played.
bool OpenReplay(const std::string& path, engine::RecordingReader& replay, std::string* error) {
  if (!replay.Open(path, error)) {
    if (!error->starts_with("cannot read")) *error = path + " is not a recording this game can play: " + *error;
    return false;
  }
  const std::string& build = replay.Start().build;
  // A recording holds input, not results, so the game is computed again while it plays. With other
  // float results the same touches would meet a different game, so the build names must match
  // exactly.
  if (build != engine::RecordingStart::ThisBuild()) {
    *error = path + " was recorded by the " + build + " build, whose float results differ from this " +
             engine::RecordingStart::ThisBuild() + " build's: replay it on the " + build + " build";
    return false;
  }
  return true;
}

// A replay plays from the settings its recording carries, in a store of its own: whatever the
// data folder holds, it plays the levels and outcomes it was made on, and it writes nothing there.
void UseScratchStore(const engine::RecordingStart& start) {
  // The store is filled before it is installed, so no reader of StoredSettings can find it without
  // the recorded values.
  auto store = std::make_shared<engine::MemorySettingsStore>();
  for (const auto& [key, value] : start.settings) store->SetInt(key, value);
  engine::StoredSettings::Use(store);
  auto social = std::make_shared<engine::SocialSdkRecorder>();
  auto mobile = std::make_shared<engine::MobileAnalyticsRecorder>();
  social->SetKeepEvents(false);
  mobile->SetKeepEvents(false);
  engine::SocialSdk::Use(social);
  engine::MobileAnalytics::Use(mobile);
  SetSavingNotice("");
}

// Writes the head of a recording that is already open. The settings are copied as they stand at
// this call, so it has to come after the store is installed and before play changes anything;
// UseScratchStore later puts the same values back for a replay.
bool BeginRecording(engine::RecordingWriter& record, uint32_t seed, std::string player, std::string* error) {
  engine::RecordingStart start;
  start.seed = seed;
  start.player = std::move(player);
  start.settings = engine::StoredSettings::Current().AllValues();
  return record.Begin(start, error);
}

// Plays a headless session; `replay` is null unless a recording is being played back. The output
// files are opened before the runs, so a path that cannot be written costs no playing time, and
// they are filled only after RunHeadless returns.
int RunHeadlessMode(const Options& options, engine::RecordingReader* replay, std::ostream& out, std::ostream& err) {
  engine::OutputFile report;
  engine::RecordingWriter record;
  std::string error;
  if (!options.reportPath.empty() && !report.Open(options.reportPath, &error)) {
    return Failed(err, "no runs played: the report " + error);
  }
  if (!options.recordPath.empty() && !record.Open(options.recordPath, &error)) {
    return Failed(err, "no runs played: the recording " + error);
  }
  // The files themselves are compared, not their names: "./x" and "x", or a link, are one file.
  if (report.IsOpen() && record.IsOpen() && report.IsSameFile(record.File())) {
    return Failed(err, "no runs played: --record and --report name the same file");
  }
  if (replay && report.IsOpen() && report.IsFile(options.replayPath)) {
    return Failed(err, "no runs played: --report names the recording being replayed, which it would overwrite");
  }
  HeadlessOptions headless;
  headless.runs = options.runs;
  // Without --seed the seed is 1 rather than a random number, so plain runs start alike; the
  // window uses the same default.
  headless.seed = options.seed.value_or(1);
  headless.scene = options.scene;
  // A name that Find does not know leaves the player HeadlessOptions starts with.
  if (const PlayerProfile* player = PlayerProfile::Find(options.player)) headless.player = *player;
  // Frames become seconds at 60 a second: --frames 90 gives runs of 1.5 seconds.
  if (options.frames) headless.secondsPerRun = static_cast<float>(*options.frames) / 60.0f;
  std::string replayProblem;
  // The recording decides the number of runs, the seed, the length and the screen size, replacing
  // what was set from the options above. `replayProblem` is passed by address and has to outlive
  // RunHeadless.
  if (replay) {
    headless.runs = replay->End().runs;
    headless.seed = replay->Start().seed;
    headless.secondsPerRun = static_cast<float>(replay->End().frames) / 60.0f;
    headless.replay = replay;
    headless.replayProblem = &replayProblem;
    engine::Screen::SetSize(replay->End().screenWidth, replay->End().screenHeight);
  }
  engine::RecordingEnd recorded;
  if (record.IsOpen()) {
    if (!BeginRecording(record, headless.seed, std::string(headless.player.Name), &error)) {
      return Failed(err, "no runs played: the recording " + error);
    }
    recorded.screenWidth = engine::Screen::Width();
    recorded.screenHeight = engine::Screen::Height();
    // A --frames value is stored as the whole number it was, without a trip through seconds. Only
    // the default length is turned back into frames: 10 seconds would be stored as 600.
    recorded.frames = options.frames.value_or(static_cast<int>(headless.secondsPerRun * 60.0f));
    headless.record = &record;
  }
  const auto results = RunHeadless(headless, out);
  // RunHeadless reports a broken replay through the pointer given above, so this can be known only
  // now. It is checked before the report is written, so a replay that stopped short leaves no
  // results that look complete.
  if (!replayProblem.empty()) return Failed(err, "the replay stopped short: " + replayProblem);
  if (report.IsOpen() && !report.Write(ReportJson(results, headless.seed), &error)) {
    return Failed(err, "could not write the report: " + error);
  }
  if (record.IsOpen() && !record.Finish(recorded, &error)) {
    return Failed(err, "could not write the recording: " + error);
  }
  return 0;
}

// The data folder's stored settings and analytics, saved only by the copy that owns its lock.
void UseTheDataFolder(const Options& options, std::unique_ptr<engine::DataFolderLock>& lock, std::ostream& err) {
  std::string fallbackNote;
  const std::string dataDir =
      options.dataDir.empty() ? engine::DefaultDataDir(&fallbackNote).string() : options.dataDir;
  if (!fallbackNote.empty()) err << "convoy: " << fallbackNote << " (--data-dir DIR chooses another)\n";
  // Comes before the lock, because it makes the folder if needed and the lock is taken on that
  // folder.
  const DataFolder folder = PrepareDataFolder(dataDir);
  // Held to the end of the run. Only the copy that owns the lock saves: a second copy on the same
  // folder, or one that could not take the lock at all, plays on without saving, so no copy's
  // saves are lost to another's.
  lock = std::make_unique<engine::DataFolderLock>(dataDir);
  SetSavingNotice("");
  auto mode = engine::FileSettingsStore::Mode::ReadWrite;
  // Both branches ask for a writable folder. One that cannot be written keeps ReadWrite here, and
  // UseDataFolder then picks the unsaved store and gives its own warning, so the player is not
  // told twice.
  if (folder.writable && lock->GetState() == engine::DataFolderLock::State::HeldByAnother) {
    err << "convoy: another copy of the game is using the data folder " << dataDir
        << "; playing without saving settings\n";
    SetSavingNotice("Playing without saving: another copy is open");
    mode = engine::FileSettingsStore::Mode::ReadOnly;
  } else if (folder.writable && lock->GetState() == engine::DataFolderLock::State::Unavailable) {
    err << "convoy: warning: the data folder " << dataDir << " cannot be locked (" << lock->Problem()
        << "); playing without saving settings or analytics\n";
    SetSavingNotice("Playing without saving: the data folder cannot be locked");
    mode = engine::FileSettingsStore::Mode::ReadOnly;
  }
  UseDataFolder(folder, mode, err);
}

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const ParseResult parsed = ParseCommandLine(args);
  if (!parsed.error.empty()) {
    err << "convoy: " << parsed.error << "\n\n" << Usage();
    return 2;
  }
  const Options& options = parsed.options;
  // Help wins over version when both are given. Both leave before the data folder is made or
  // locked, so asking for text touches no saved state.
  if (options.help) {
    out << Usage();
    return 0;
  }
  if (options.version) {
    out << VersionLine();
    return 0;
  }
  // Declared ahead of the session's other objects so that it is destroyed after them: the replaced
  // data stays in force for the whole session, and every return below puts the shipped data back.
  DataOverride data;
  if (!options.dataPath.empty()) {
    std::string refused;
    // A wrong name is a mistake in the command line, so it shows the usage and returns 2; a path
    // that cannot be read is a failure and returns 1.
    switch (data.Use(options.dataPath, &refused)) {
      case DataOverride::Outcome::Used: break;
      case DataOverride::Outcome::WrongName: err << "convoy: " << refused << "\n\n" << Usage(); return 2;
      case DataOverride::Outcome::Unreadable: return Failed(err, "nothing played: " + refused);
    }
  }

  std::string error;
  engine::RecordingReader replay;
  // Must stay declared before `saveBeforeUnlocking`. Locals are destroyed in reverse order, so the
  // flush runs while the lock is still held. It stays null for a replay, which never takes the
  // folder.
  std::unique_ptr<engine::DataFolderLock> lock;
  // Whatever the way out, the last changes are on disk before the lock is let go.
  struct SaveBeforeUnlocking {
    // The settings store may write from a background thread (see GameSaving), so asking for a
    // flush is not enough; this waits until it is done.
    ~SaveBeforeUnlocking() { engine::StoredSettings::FlushAndWait(); }
  } saveBeforeUnlocking;
  if (!options.replayPath.empty()) {
    // Opened before any service is replaced, since the scratch store is filled from the
    // recording's start.
    if (!OpenReplay(options.replayPath, replay, &error)) {
      return Failed(err, (options.headless ? "no runs played: " : "nothing shown: ") + error);
    }
    UseScratchStore(replay.Start());
  } else {
    UseTheDataFolder(options, lock, err);
  }
  UseQuietRecorders();
  engine::RecordingReader* replaying = options.replayPath.empty() ? nullptr : &replay;

  if (options.headless) return RunHeadlessMode(options, replaying, out, err);

  // Tried before the window opens, so a path that cannot be written is refused before any frame is
  // played.
  if (!options.screenshotPath.empty()) {
    engine::OutputFile probe;  // only a check: removed again if it made the file
    if (!probe.Open(options.screenshotPath, &error)) return Failed(err, "no screenshot taken: " + error);
  }
  engine::RecordingWriter record;
  if (!options.recordPath.empty() && !record.Open(options.recordPath, &error)) {
    return Failed(err, "nothing played: the recording " + error);
  }
  WindowRun run;
  run.seed = options.seed.value_or(1);
  run.gunFxPanel = options.gunFxPanel;
  // A static, so it is set on every window run, to false as well; otherwise an earlier call in the
  // same process could leave the label on.
  game::Framerate::ForceShow = options.fps;
  engine::RecordingEnd recorded;
  if (record.IsOpen()) {
    // --player is not passed to a window run, so the recording keeps the default player name of
    // RecordingStart.
    if (!BeginRecording(record, run.seed, engine::RecordingStart{}.player, &error)) {
      return Failed(err, "nothing played: the recording " + error);
    }
    run.record = &record;
    // RunWindow gets the address of `recorded` to fill in, and Finish writes it below; the
    // headless path sets these values itself.
    run.recordEnd = &recorded;
  }
  // `run.replay` points at this vector, so it has to live until RunWindow returns.
  std::vector<engine::RecordedInput> firstRun;
  if (replaying) {
    // Runs are numbered from 1. Only the first is shown, and its recorded seed replaces the one
    // from --seed.
    if (!replay.ReadRun(1, firstRun, &error)) return Failed(err, "nothing shown: " + error);
    run.seed = replay.Start().seed;
    run.replay = &firstRun;
    run.replayFrames = replay.End().frames;
    if (replay.End().runs > 1) out << "convoy: showing run 1 of the " << replay.End().runs << " recorded\n";
  }
  run.scene = options.scene;
  if (options.windowSize) {
    run.windowWidth = options.windowSize->first;
    run.windowHeight = options.windowSize->second;
  }
  run.screenshotPath = options.screenshotPath;
  if (options.frames) run.screenshotFrames = *options.frames;
  std::string message;
  switch (RunWindow(run, &message)) {
    case WindowOutcome::Done:
      if (!message.empty()) out << "convoy: " << message << "\n";
      if (record.IsOpen() && !record.Finish(recorded, &error)) {
        return Failed(err, "could not write the recording: " + error);
      }
      return 0;
    case WindowOutcome::Failed: return Failed(err, message);
    // Only ordinary play falls back to headless. A screenshot and a watched replay need the window
    // itself, so they fail; that is why RunHeadlessMode can be given a null replay here.
    case WindowOutcome::NoDisplay:
      if (!options.screenshotPath.empty()) return Failed(err, "no window for the screenshot: " + message);
      if (run.replay) {
        return Failed(err, "no window to show the replay in: " + message + " (without --watch it plays headless)");
      }
      out << "convoy: no display (" << message << "); playing headless instead (convoy --headless)\n";
      record.File().Close();  // the headless run opens it again for its own recording
      return RunHeadlessMode(options, nullptr, out, err);
  }
  // Each case above returns, so this is reached only for an outcome that none of them names.
  return 1;
}

}  // namespace

int RunConvoy(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  int status = Run(args, out, err);
  // What was printed is part of the result: output that could not be written is a failure.
  out.flush();
  // A stream keeps its error state, so this also catches a write that failed long before the
  // flush. Only a 0 is turned into 1: a refused command line still returns 2.
  if (!out) {
    err << "convoy: could not write the output\n";
    if (status == 0) status = 1;
  }
  return status;
}

}  // namespace app
