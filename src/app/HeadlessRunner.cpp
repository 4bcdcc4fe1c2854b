#include "app/HeadlessRunner.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <ostream>

#include "app/AutoPlayer.h"
#include "app/ReplayPlayer.h"
#include "app/RunWatcher.h"
#include "platform/services/StoredSettings.h"
#include "app/StageSession.h"
#include "content/RideProgress.h"
#include "content/StageScene.h"
#include "core/Wallet.h"
#include "movement/Car.h"
#include "movement/WinZone.h"
#include "platform/input/InputRecording.h"
#include "platform/base/Time.h"
#include "platform/runtime/World.h"
#include "platform/services/RecordingFile.h"
#include "platform/services/SocialSdk.h"

namespace app {
namespace {

constexpr float kFrameTime = 1.0f / 60.0f;
// Longest a finished run may take to bring up its panel and have the button pressed.
constexpr int kMaxFramesToNextRun = 20 * 60;

std::string Verdict(const RunResult& r) {
  if (r.won) return "won";
  return r.over ? "lost" : "survived";
}

// Plays the run already loaded in `session` until it ends or the time limit.
RunResult PlayRun(StageSession& session, RunWatcher& watcher, int run, float seconds) {
  watcher.Reset();
  RunResult result;
  result.run = run;
  const int frames = static_cast<int>(seconds * 60.0f);
  int frame = 0;
  int startFrame = -1;
  int bunkerFrame = -1;
  for (; frame < frames && !watcher.over && session.loads == run; ++frame) {
    session.world.RunFrame(kFrameTime);
    if (startFrame < 0 && watcher.started) startFrame = frame;
    const game::WinZone* bunker = session.stage.Track.Bunker;
    if (bunkerFrame < 0 && bunker && bunker->Finishing()) bunkerFrame = frame;
  }
  if (bunkerFrame >= 0) result.bunkerAt = static_cast<float>(bunkerFrame - std::max(startFrame, 0)) * kFrameTime;
  result.seconds = static_cast<float>(frame - std::max(startFrame, 0)) * kFrameTime;
  result.carHealth = session.Health();
  result.ride = session.kind == SceneKind::Ride;
  if (const content::RideProgress* progress = session.ride.Progress) result.distance = progress->Distance();
  result.over = watcher.over;
  result.won = watcher.won;
  result.kills = watcher.kills;
  result.coins = watcher.over      ? watcher.coinsEarned
                 : watcher.started ? game::Wallet::GetValue() - watcher.coinsAtStart
                                   : 0;
  result.stage = watcher.stage;
  result.location = watcher.location;
  result.level = watcher.level;
  return result;
}

// Lets the built-in player press the panel's button; a run that did not end (or a panel that
// never came) is cut short by reloading, as closing and reopening the game would. A run past its
// time limit plays no further: what it did afterwards would change the stored progress unseen.
void MoveToNextRun(StageSession& session, int run, bool ended) {
  for (int i = 0; ended && i < kMaxFramesToNextRun && session.loads == run; ++i) session.world.RunFrame(kFrameTime);
  if (session.loads != run) return;
  session.world.ActiveScene().RequestReload();
  session.world.RunFrame(kFrameTime);
}

}  // namespace

std::string RunLine(const RunResult& r) {
  char line[260];
  std::snprintf(line, sizeof line,
                "run %d: stage %d, location %d, level %d, %s: %s after %.1f s, %d kills, %d coins, %s health %d", r.run,
                r.stage, r.location, r.level, r.profile.c_str(), Verdict(r).c_str(), r.seconds, r.kills, r.coins,
                r.ride ? "rider" : "car", r.carHealth);
  std::string text = line;
  if (r.ride) {
    char ridden[48];
    std::snprintf(ridden, sizeof ridden, ", ridden %.0f m", static_cast<double>(r.distance));
    text += ridden;
  } else {
    char bunker[48] = ", bunker not reached";
    if (r.bunkerAt >= 0.0f) std::snprintf(bunker, sizeof bunker, ", bunker at %.1f s", r.bunkerAt);
    text += bunker;
  }
  return text;
}

std::vector<RunResult> RunHeadless(const HeadlessOptions& options, std::ostream& out) {
  std::vector<RunResult> results;
  RunWatcher watcher;
  {
    // A replay stands a replay player where the built-in player would be, on every load.
    StageSession session(!options.replay, true, options.seed, options.scene, options.player);
    // One run's events in memory at a time.
    std::vector<engine::RecordedInput> replayEvents;
    auto replayRun = [&](int run) {
      if (run > options.replay->End().runs) return;
      std::string problem;
      if (!options.replay->ReadRun(run, replayEvents, &problem) && options.replayProblem) {
        *options.replayProblem = problem;
      }
      StartReplay(session, replayEvents);
    };
    if (options.replay) replayRun(1);
    // The social SDK finishes its start-up a few frames in, as it would on a phone; a replay's
    // player puts itself in the pump first.
    if (!options.replay) session.world.SetInputPump([] { engine::SocialSdk::Backend().Update(); });
    // A run's recording holds everything up to the next run's load, the panel press included;
    // what the load itself sets off (the old player letting go of its finger) is stamped with the
    // next run's first frame, so it goes with the next run, whose player is there to replay it.
    std::vector<engine::RecordedInput> carried;
    for (int run = 1; run <= options.runs; ++run) {
      if (options.record) engine::InputRecording::Start();
      RunResult r = PlayRun(session, watcher, run, options.secondsPerRun);
      // The level's end is written at once, not a moment later.
      if (r.over) engine::StoredSettings::Flush();
      r.profile = options.replay ? options.replay->Start().player : std::string(options.player.Name);
      out << RunLine(r) << '\n';
      results.push_back(r);
      if (run < options.runs) MoveToNextRun(session, run, r.over);
      if (options.record) {
        std::vector<engine::RecordedInput> events = std::move(carried);
        carried.clear();
        const uint64_t nextFrame = engine::Time::FrameCount() + 1;
        for (engine::RecordedInput& e : engine::InputRecording::Stop()) {
          (run < options.runs && e.frame >= nextFrame ? carried : events).push_back(std::move(e));
        }
        options.record->AddRun(std::move(events));
      }
      if (options.replay && run < options.runs) replayRun(run + 1);
    }
  }
  int won = 0, lost = 0, kills = 0, coins = 0;
  float seconds = 0.0f;
  for (const RunResult& r : results) {
    won += r.won;
    lost += r.over && !r.won;
    kills += r.kills;
    coins += r.coins;
    seconds += r.seconds;
  }
  char summary[240];
  std::snprintf(
      summary, sizeof summary,
      "summary: %d runs, %d won, %d lost, %d survived the time limit, %.1f kills, %.1f coins and %.1f s a run",
      options.runs, won, lost, options.runs - won - lost,
      options.runs ? static_cast<float>(kills) / static_cast<float>(options.runs) : 0.0f,
      options.runs ? static_cast<float>(coins) / static_cast<float>(options.runs) : 0.0f,
      options.runs ? seconds / static_cast<float>(options.runs) : 0.0f);
  out << summary << '\n';
  return results;
}

std::string ReportJson(const std::vector<RunResult>& results, uint32_t seed) {
  // Seconds to the hundredth, so the report reads 3.3 rather than the float's 3.299999952316284.
  auto hundredths = [](float seconds) { return std::round(static_cast<double>(seconds) * 100.0) / 100.0; };
  nlohmann::ordered_json runs = nlohmann::ordered_json::array();
  for (const RunResult& r : results) {
    runs.push_back({{"run", r.run},
                    {"stage", r.stage},
                    {"location", r.location},
                    {"level", r.level},
                    {"result", Verdict(r)},
                    {"seconds", hundredths(r.seconds)},
                    {"kills", r.kills},
                    {"coins", r.coins},
                    {r.ride ? "riderHealth" : "carHealth", r.carHealth},
                    {"profile", r.profile}});
    if (r.ride) {
      runs.back()["distance"] = std::round(static_cast<double>(r.distance));
    } else {
      runs.back()["bunkerAt"] =
          r.bunkerAt >= 0.0f ? nlohmann::ordered_json(hundredths(r.bunkerAt)) : nlohmann::ordered_json(nullptr);
    }
  }
  const nlohmann::ordered_json report = {{"seed", seed}, {"runs", std::move(runs)}};
  return report.dump(2) + "\n";
}

}  // namespace app
