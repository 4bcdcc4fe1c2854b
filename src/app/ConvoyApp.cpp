#include "app/ConvoyApp.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <ostream>

#include "app/CommandLine.h"
#include "app/DataOverride.h"
#include "app/HeadlessRunner.h"
#include "app/PlayerProfile.h"
#include "app/OutputFile.h"
#include "app/SessionRecording.h"
#include "app/WindowRunner.h"
#include "core/Framerate.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioRecorder.h"
#include "app/DataFolder.h"
#include "platform/render/Screen.h"
#include "platform/services/DataFolderLock.h"
#include "platform/services/FileSettingsStore.h"
#include "platform/services/Haptics.h"
#include "platform/services/HapticsRecorder.h"
#include "platform/services/StoredSettings.h"

namespace app {
namespace {

// An app run never reads what the headless recorders hear or feel, so they keep none of it.
void UseQuietRecorders() {
  engine::Audio::Use(std::make_shared<engine::AudioRecorder>(engine::AudioRecorder::Keep::Nothing));
  engine::Haptics::Use(std::make_shared<engine::HapticsRecorder>(engine::HapticsRecorder::Keep::Nothing));
}

int Failed(std::ostream& err, const std::string& message) {
  err << "convoy: " << message << "\n";
  return 1;
}

// A recording is a few hundred kilobytes a run; anything past this is not one worth reading.
constexpr std::uintmax_t kMaxRecordingBytes = 256u << 20;

bool ReadRecording(const std::string& path, SessionRecording& out, std::string* error) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) {
    *error = "cannot read " + path + ": " + ec.message();
    return false;
  }
  if (size > kMaxRecordingBytes) {
    *error = path + " is too large to be a recording";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in && !in.eof()) {
    *error = "cannot read " + path;
    return false;
  }
  if (!SessionRecording::FromJson(text, out, error)) {
    *error = path + " is not a recording this game can play: " + *error;
    return false;
  }
  if (out.build != SessionRecording::ThisBuild()) {
    *error = path + " was recorded by the " + out.build + " build, whose float results differ from this " +
             SessionRecording::ThisBuild() + " build's: replay it on the " + out.build + " build";
    return false;
  }
  return true;
}

int RunHeadlessMode(const Options& options, std::ostream& out, std::ostream& err) {
  OutputFile report, record;
  std::string error;
  if (!options.reportPath.empty() && !report.Open(options.reportPath, &error)) {
    return Failed(err, "no runs played: the report " + error);
  }
  if (!options.recordPath.empty() && !record.Open(options.recordPath, &error)) {
    return Failed(err, "no runs played: the recording " + error);
  }
  HeadlessOptions headless;
  headless.runs = options.runs;
  headless.seed = options.seed.value_or(1);
  headless.scene = options.scene;
  if (const PlayerProfile* player = PlayerProfile::Find(options.player)) headless.player = *player;
  if (options.frames) headless.secondsPerRun = static_cast<float>(*options.frames) / 60.0f;
  SessionRecording recording, replay;
  if (!options.replayPath.empty()) {
    if (!ReadRecording(options.replayPath, replay, &error)) return Failed(err, "no runs played: " + error);
    headless.runs = static_cast<int>(replay.runs.size());
    headless.seed = replay.seed;
    headless.secondsPerRun = static_cast<float>(replay.frames) / 60.0f;
    headless.replay = &replay;
  }
  if (!options.replayPath.empty()) engine::Screen::SetSize(replay.screenWidth, replay.screenHeight);
  if (record.IsOpen()) {
    recording.seed = headless.seed;
    recording.screenWidth = engine::Screen::Width();
    recording.screenHeight = engine::Screen::Height();
    recording.player = std::string(headless.player.Name);
    recording.frames = options.frames.value_or(static_cast<int>(headless.secondsPerRun * 60.0f));
    headless.record = &recording;
  }
  const auto results = RunHeadless(headless, out);
  if (report.IsOpen() && !report.Write(ReportJson(results, headless.seed), &error)) {
    return Failed(err, "could not write the report: " + error);
  }
  if (record.IsOpen() && !record.Write(recording.ToJson(), &error)) {
    return Failed(err, "could not write the recording: " + error);
  }
  return 0;
}

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const ParseResult parsed = ParseCommandLine(args);
  if (!parsed.error.empty()) {
    err << "convoy: " << parsed.error << "\n\n" << Usage();
    return 2;
  }
  const Options& options = parsed.options;
  if (options.help) {
    out << Usage();
    return 0;
  }
  if (options.version) {
    out << VersionLine();
    return 0;
  }
  DataOverride data;
  if (!options.dataPath.empty()) {
    std::string refused;
    switch (data.Use(options.dataPath, &refused)) {
      case DataOverride::Outcome::Used: break;
      case DataOverride::Outcome::WrongName: err << "convoy: " << refused << "\n\n" << Usage(); return 2;
      case DataOverride::Outcome::Unreadable: return Failed(err, "nothing played: " + refused);
    }
  }

  std::string fallbackNote;
  const std::filesystem::path dataDir =
      options.dataDir.empty() ? engine::DefaultDataDir(&fallbackNote) : std::filesystem::path(options.dataDir);
  if (!fallbackNote.empty()) err << "convoy: " << fallbackNote << " (--data-dir DIR chooses another)\n";
  const DataFolder folder = PrepareDataFolder(dataDir);
  // Held to the end of the run. Only the copy that owns the lock saves: a second copy on the same
  // folder, or one that could not take the lock at all, plays on without saving, so no copy's
  // saves are lost to another's.
  engine::DataFolderLock lock(dataDir);
  SetSavingNotice("");
  auto mode = engine::FileSettingsStore::Mode::ReadWrite;
  if (folder.writable && lock.GetState() == engine::DataFolderLock::State::HeldByAnother) {
    err << "convoy: another copy of the game is using the data folder " << dataDir.string()
        << "; playing without saving settings\n";
    SetSavingNotice("Playing without saving: another copy is open");
    mode = engine::FileSettingsStore::Mode::ReadOnly;
  } else if (folder.writable && lock.GetState() == engine::DataFolderLock::State::Unavailable) {
    err << "convoy: warning: the data folder " << dataDir.string() << " cannot be locked (" << lock.Problem()
        << "); playing without saving settings or analytics\n";
    SetSavingNotice("Playing without saving: the data folder cannot be locked");
    mode = engine::FileSettingsStore::Mode::ReadOnly;
  }
  UseDataFolder(folder, mode, err);
  UseQuietRecorders();

  if (options.headless) return RunHeadlessMode(options, out, err);

  std::string error;
  if (!options.screenshotPath.empty()) {
    OutputFile probe;  // only a check: removed again if it made the file
    if (!probe.Open(options.screenshotPath, &error)) return Failed(err, "no screenshot taken: " + error);
  }
  OutputFile record;
  if (!options.recordPath.empty() && !record.Open(options.recordPath, &error)) {
    return Failed(err, "nothing played: the recording " + error);
  }
  WindowRun run;
  run.seed = options.seed.value_or(1);
  run.gunFxPanel = options.gunFxPanel;
  game::Framerate::ForceShow = options.fps;
  SessionRecording recording;
  if (record.IsOpen()) run.record = &recording;
  SessionRecording replay;
  if (!options.replayPath.empty()) {
    if (!ReadRecording(options.replayPath, replay, &error)) return Failed(err, "nothing shown: " + error);
    run.seed = replay.seed;
    run.replay = &replay.runs[0];
    run.replayFrames = replay.frames;
    if (replay.runs.size() > 1) out << "convoy: showing run 1 of the " << replay.runs.size() << " recorded\n";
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
      if (record.IsOpen() && !record.Write(recording.ToJson(), &error)) {
        return Failed(err, "could not write the recording: " + error);
      }
      return 0;
    case WindowOutcome::Failed: return Failed(err, message);
    case WindowOutcome::NoDisplay:
      if (!options.screenshotPath.empty()) return Failed(err, "no window for the screenshot: " + message);
      if (run.replay) {
        return Failed(err, "no window to show the replay in: " + message + " (without --watch it plays headless)");
      }
      out << "convoy: no display (" << message << "); playing headless instead (convoy --headless)\n";
      record.Close();  // the headless run opens it again for its own recording
      return RunHeadlessMode(options, out, err);
  }
  return 1;
}

}  // namespace

int RunConvoy(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  int status = Run(args, out, err);
  // What was printed is part of the result: output that could not be written is a failure.
  out.flush();
  if (!out) {
    err << "convoy: could not write the output\n";
    if (status == 0) status = 1;
  }
  return status;
}

}  // namespace app
