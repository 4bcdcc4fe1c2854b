/*
 * Turns three game states into level events. OnGameStateChange picks the event, and SendEvent
 * reads the stored level into one parameter map, reports it to mobile analytics in the same call
 * and leaves the social SDK to a routine that may finish many frames later. The level counter must
 * not move before that map is built.
 */
#include "core/Analytics.h"

#include <string>

#include "core/GameEvents.h"
#include "platform/runtime/Scene.h"
#include "platform/base/Log.h"
#include "platform/services/MobileAnalytics.h"
#include "platform/services/SocialSdk.h"
#include "platform/services/StoredSettings.h"

namespace game {

namespace {
constexpr const char* kLevelKey = "Level";

const char* SocialEventName(SocialEventType type) {
  switch (type) {
    case SocialEventType::LevelFinish: return "LevelFinish";
    case SocialEventType::LevelStart: return "LevelStart";
    case SocialEventType::LevelFail: return "LevelFail";
  }
  return "Unknown";
}
}  // namespace

int32_t Analytics::Level() const { return engine::StoredSettings::GetInt(kLevelKey, 1); }
void Analytics::SetLevel(int32_t level) { engine::StoredSettings::SetInt(kLevelKey, level); }

void Analytics::OnCreate() {
  if (Instantiate.Get()) {
    scene().Destroy(*this);
  } else {
    Instantiate = this;
  }
  _onGameStateChangeSubscription =
      GameEvents::Instance().OnGameStateChange.Listen(engine::Handler::Of<&Analytics::OnGameStateChange>(this));
}

void Analytics::OnGameStateChange(GameStateAction state) {
  switch (state) {
    case GameStateAction::GamePreStart: LevelStartEvent(); break;
    case GameStateAction::GameOver: LevelFailEvent(); break;
    case GameStateAction::Win:
      LevelFinishEvent();
      // The counter rises only after the finish event has read it: winning level 3 reports 3 and
      // then stores 4, which the next start event reports.
      SetLevel(Level() + 1);
      break;
    default: break;
  }
}

void Analytics::LevelStartEvent() { SendEvent(SocialEventType::LevelStart, "LevelStart"); }

void Analytics::LevelFailEvent() {
  engine::Log::Info("level_fail event triggered " + std::to_string(Level()));
  SendEvent(SocialEventType::LevelFail, "LevelFail");
}

void Analytics::LevelFinishEvent() { SendEvent(SocialEventType::LevelFinish, "LevelFinish"); }

void Analytics::SendEvent(SocialEventType type, const char* name) {
  // Shared ownership keeps the map alive for the routine, which can still be waiting after this
  // call has returned.
  auto params = std::make_shared<const engine::EventParams>(engine::EventParams{{"level", Level()}});
  StartRoutine(GetSendSocialEvent(params, type));
  engine::MobileAnalytics::SharedInstance().ReportEvent(name, *params);
}

// The parameters are fixed when the event happens, so an event held back until the SDK is ready
// still carries its own level, even if a win has raised the counter since.
engine::Routine Analytics::GetSendSocialEvent(std::shared_ptr<const engine::EventParams> eventParams,
                                              SocialEventType type) {
  while (!engine::SocialSdk::IsInitialized()) co_await engine::NextFrame{};
  engine::SocialSdk::LogAppEvent(SocialEventName(type), std::nullopt, *eventParams);
}

}  // namespace game
