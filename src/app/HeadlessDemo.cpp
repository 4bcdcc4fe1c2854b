/*
 * Plays a small chase without a window and prints how it goes: one car and three bikers on a
 * looped road. RunHeadlessDemo seeds the random numbers, builds the scene and steps the world at
 * 60 frames a second until the director has ended the run or the frames are used up. DemoDirector
 * is driven by engine callbacks and game events: its first frame announces the start, its own
 * handler then starts the timers, and both the timer and Tick finish through End.
 */
#include "app/HeadlessDemo.h"

#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "core/GameEvents.h"
#include "core/RoutineCollection.h"
#include "movement/PathFollower.h"
#include "platform/math/Mathf.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/World.h"
#include "platform/services/Random.h"

namespace app {
namespace {

using engine::Vector3;
using game::GameEvents;
using game::GameStateAction;
using game::PathFollower;

// The number is padded to six characters so the lines stay aligned: two seconds prints as "[
// 2.00s] ".
std::string Stamp() {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "[%6.2fs] ", engine::Time::ScaledTime());
  return buffer;
}

// Starts the run on its first frame, reports the convoy every two seconds, and ends the run when
// a biker catches the car or the time is up.
class DemoDirector : public engine::Behaviour {
 public:
  std::ostream* Out = nullptr;
  engine::Ref<PathFollower> Car;
  std::vector<engine::Ref<PathFollower>> Bikers;
  // At 60 frames a second this is about 600 frames; a demo given clearly fewer runs out of frames
  // before the car can win.
  float RunSeconds = 10.0f;
  bool Ended = false;
  bool Won = false;

  void OnCreate() override {
    GameEvents::Instance().OnGameStateChange.Add(engine::Handler::Of<&DemoDirector::OnGameStateChange>(this));
  }
  void OnDestroy() override {
    // The handler holds a pointer to this object, so it must not stay registered after the object
    // is gone.
    GameEvents::Instance().OnGameStateChange.Remove(engine::Handler::Of<&DemoDirector::OnGameStateChange>(this));
  }

  // Sent as events rather than done here, so OnGameStateChange prints both states and starts the
  // timers on GameStart. OnCreate has to have subscribed by then.
  void OnFirstFrame() override {
    GameEvents::GameStateChange(GameStateAction::GamePreStart);
    GameEvents::GameStateChange(GameStateAction::GameStart);
  }

  void OnGameStateChange(GameStateAction state) {
    *Out << Stamp() << "state " << game::ToString(state) << '\n';
    if (state == GameStateAction::GameStart) {
      _report = StartRoutine(game::RoutineCollection::Repeat(2.0f, [this] { Report(); }, 0.0f));
      StartRoutine(game::RoutineCollection::DelayBy(RunSeconds, [this] { End(true); }));
    }
  }

  void Tick() override {
    if (Ended || !Car) return;
    for (const auto& biker : Bikers) {
      // Caught means within 1 m behind the car or anywhere past it: with the car at 50 m, a biker
      // at 49 m is enough. The first such biker in the list is the one named.
      if (biker->DistanceTravelled >= Car->DistanceTravelled - 1.0f) {
        *Out << Stamp() << biker->sceneObject().Name << " rams the car\n";
        End(false);
        return;
      }
    }
  }

 private:
  void Report() {
    *Out << Stamp() << "car at " << Rounded(Car->DistanceTravelled) << " m";
    for (const auto& biker : Bikers) {
      *Out << ", " << biker->sceneObject().Name << " " << Rounded(Car->DistanceTravelled - biker->DistanceTravelled)
           << " m behind";
    }
    *Out << '\n';
  }
  // The timer and Tick can both get here, even in the same frame, and the first call decides the
  // result. Ended is set before the event is sent, so a handler that leads back here changes
  // nothing.
  void End(bool won) {
    if (Ended) return;
    Ended = true;
    Won = won;
    StopRoutine(_report);
    for (const auto& biker : Bikers) biker->SetEnabled(false);
    Car->SetEnabled(false);
    GameEvents::GameStateChange(won ? GameStateAction::Win : GameStateAction::GameOver);
  }
  static std::string Rounded(float v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f", v);
    return buffer;
  }

  engine::RoutineHandle _report;
};

// A long closed loop of gentle curves.
std::vector<Vector3> DemoRoadPoints() {
  std::vector<Vector3> points;
  const int count = 48;
  for (int i = 0; i < count; ++i) {
    const float a = 2.0f * engine::Mathf::Pi * static_cast<float>(i) / count;
    // Five gentle waves of up to 8 percent around the ellipse. At i = 12, a quarter of the way,
    // the factor is 1.08 and x is 324 instead of 300. The last point stops one step short of the
    // first, so no point is doubled.
    const float wobble = 1.0f + 0.08f * std::sin(5.0f * a);
    points.push_back({300.0f * wobble * std::sin(a), 0.0f, 200.0f * wobble * std::cos(a)});
  }
  return points;
}

}  // namespace

DemoResult RunHeadlessDemo(int frames, uint32_t seed, std::ostream& out) {
  // Must come before the scene is built, because the bikers' speeds and starting places are drawn
  // there.
  engine::Random::InitState(seed);
  engine::World world;
  DemoDirector* director = nullptr;
  world.LoadScene("Demo", [&](engine::Scene& scene) {
    engine::SceneObject& road = scene.CreateObject("Road");
    road.Tag = "Path";
    auto& path = road.AddComponent<engine::RoadPath>();
    const auto points = DemoRoadPoints();
    path.SetControlPoints(points);

    auto follower = [&](const std::string& name, float speed, float distance, bool isPlayer) {
      engine::SceneObject& o = scene.CreateObject(name);
      return engine::Ref<PathFollower>(o.AddComponent<PathFollower>([&](PathFollower& f) {
        f.Path = path;
        f.MovementSpeed = speed;
        f.DistanceTravelled = distance;
        f.IsPlayer = isPlayer;
      }));
    };
    engine::Ref<PathFollower> car = follower("car", 12.0f, 40.0f, true);
    std::vector<engine::Ref<PathFollower>> bikers;
    // Bikers start 15 to 40 m behind the car and are 0.5 to 4 faster. At the extremes, a biker at
    // 16 from 25 m has 14 m to close and needs 3.5 seconds, while one at 12.5 from 0 m needs 78
    // and cannot catch the car in a 10-second run.
    for (int i = 0; i < 3; ++i) {
      bikers.push_back(follower("biker-" + std::to_string(i + 1), engine::Random::Range(12.5f, 16.0f),
                                engine::Random::Range(0.0f, 25.0f), false));
    }
    director = &scene.CreateObject("Director").AddComponent<DemoDirector>([&](DemoDirector& d) {
      d.Out = &out;
      d.Car = car;
      d.Bikers = bikers;
    });
    out << "Convoy headless demo (seed " << seed << "): road of " << static_cast<int>(path.Length()) << " m, a car and "
        << bikers.size() << " bikers\n";
  });

  DemoResult result;
  // The frame in which the run ends is counted too. The director belongs to the scene, so the
  // pointer is used only while `world` is alive.
  for (; result.frames < frames && !director->Ended; ++result.frames) world.RunFrame(1.0f / 60.0f);
  result.won = director->Won;
  out << (director->Ended ? (result.won ? "The convoy got through" : "The convoy was stopped")
                          : "Out of frames before the run ended")
      << " after " << result.frames << " frames\n";
  return result;
}

}  // namespace app
