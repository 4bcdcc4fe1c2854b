#include "app/HeadlessRunner.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <ostream>

#include "app/AutoPlayer.h"
#include "app/ReplayPlayer.h"
#include "app/SessionRecording.h"
#include "app/StageSession.h"
#include "content/StageScene.h"
#include "core/GameEvents.h"
#include "enemies/EnemiesController.h"
#include "enemies/Enemy.h"
#include "gunship/GunshipController.h"
#include "movement/Car.h"
#include "platform/input/InputRecording.h"
#include "platform/runtime/World.h"
#include "platform/services/Random.h"
#include "platform/ui/Button.h"

namespace app {
namespace {

// Counts what a run's listeners hear: kills, and whether the run ended.
struct RunListener {
  int kills = 0;
  bool over = false;
  bool won = false;
  void OnKill(game::Enemy*) { ++kills; }
  void OnGameStateChange(game::GameStateAction state) {
    if (state == game::GameStateAction::GameOver) over = true;
    if (state == game::GameStateAction::Win) over = won = true;
  }
};

RunResult PlayOnce(int run, uint32_t seed, float seconds, const HeadlessOptions& options) {
  engine::Random::InitState(engine::Random::SeedForRun(seed, run));
  if (options.record) engine::InputRecording::Start();
  RunListener listener;
  auto kill = engine::Handler::Of<&RunListener::OnKill>(&listener);
  auto state = engine::Handler::Of<&RunListener::OnGameStateChange>(&listener);
  game::Enemy::OnDie.Add(kill);
  game::GameEvents::Instance().OnGameStateChange.Add(state);

  RunResult result;
  result.run = run;
  {
    StageSession session(!options.replay);
    engine::World& world = session.world;
    const content::Stage& stage = session.stage;
    AutoPlayer* player = session.player;
    ReplayPlayer* replay = options.replay ? StartReplay(session, options.replay->runs[static_cast<size_t>(run - 1)])
                                          : nullptr;
    const int frames = static_cast<int>(seconds * 60.0f);
    int frame = 0;
    int startFrame = -1;
    for (; frame < frames && !listener.over; ++frame) {
      world.RunFrame(1.0f / 60.0f);
      if (startFrame < 0 && (player ? player->Started() : replay->Started())) startFrame = frame;
    }
    result.seconds = static_cast<float>(frame - std::max(startFrame, 0)) / 60.0f;
    result.carHealth = stage.Car ? stage.Car->CurHp() : 0;
  }
  game::Enemy::OnDie.Remove(kill);
  game::GameEvents::Instance().OnGameStateChange.Remove(state);
  if (options.record) options.record->runs.push_back(engine::InputRecording::Stop());
  result.over = listener.over;
  result.won = listener.won;
  result.kills = listener.kills;
  return result;
}

std::string Verdict(const RunResult& r) {
  if (r.won) return "won";
  return r.over ? "lost" : "survived";
}

}  // namespace

std::vector<RunResult> RunHeadless(const HeadlessOptions& options, std::ostream& out) {
  std::vector<RunResult> results;
  for (int run = 1; run <= options.runs; ++run) {
    const RunResult r = PlayOnce(run, options.seed, options.secondsPerRun, options);
    char line[160];
    std::snprintf(line, sizeof line, "run %d: %s after %.1f s, %d kills, %d coins, car health %d", r.run,
                  Verdict(r).c_str(), r.seconds, r.kills, r.coins, r.carHealth);
    out << line << '\n';
    results.push_back(r);
  }
  int won = 0, lost = 0, kills = 0;
  float seconds = 0.0f;
  for (const RunResult& r : results) {
    won += r.won;
    lost += r.over && !r.won;
    kills += r.kills;
    seconds += r.seconds;
  }
  char summary[200];
  std::snprintf(summary, sizeof summary, "summary: %d runs, %d won, %d lost, %d survived the time limit, %.1f kills and %.1f s a run",
                options.runs, won, lost, options.runs - won - lost,
                options.runs ? static_cast<float>(kills) / static_cast<float>(options.runs) : 0.0f,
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
                    {"result", Verdict(r)},
                    {"seconds", hundredths(r.seconds)},
                    {"kills", r.kills},
                    {"coins", r.coins},
                    {"carHealth", r.carHealth}});
  }
  const nlohmann::ordered_json report = {{"seed", seed}, {"runs", std::move(runs)}};
  return report.dump(2) + "\n";
}

}  // namespace app
