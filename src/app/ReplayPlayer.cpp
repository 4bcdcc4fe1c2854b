#include "app/ReplayPlayer.h"

#include <algorithm>

#include "app/StageSession.h"
#include "content/PauseMenu.h"
#include "platform/input/Controls.h"
#include "platform/input/Input.h"
#include "platform/runtime/Scene.h"
#include "platform/runtime/SceneObject.h"
#include "platform/base/Time.h"
#include "platform/services/SocialSdk.h"
#include "platform/ui/Button.h"

namespace app {

using engine::RecordedInput;
using Kind = RecordedInput::Kind;

void ReplayPlayer::SetEvents(std::vector<RecordedInput> events) {
  std::stable_sort(events.begin(), events.end(), [](const RecordedInput& a, const RecordedInput& b) {
    return a.frame != b.frame ? a.frame < b.frame : (!a.inFrame && b.inFrame);
  });
  _events = std::move(events);
  _next = 0;
}

void ReplayPlayer::Pump() {
  const uint64_t frame = engine::Time::FrameCount();
  while (_next < _events.size() && _events[_next].frame <= frame && !_events[_next].inFrame) Apply(_events[_next++]);
}

void ReplayPlayer::Tick() {
  const uint64_t frame = engine::Time::FrameCount();
  while (_next < _events.size() && _events[_next].frame <= frame) Apply(_events[_next++]);
}

void ReplayPlayer::Apply(const RecordedInput& e) {
  switch (e.kind) {
    case Kind::Press: engine::Input::PressFinger(e.finger, e.position); return;
    case Kind::Move: engine::Input::MoveFinger(e.finger, e.position); return;
    case Kind::Release: engine::Input::ReleaseFinger(e.finger); return;
    case Kind::Cancel: engine::Input::CancelFinger(e.finger); return;
    case Kind::Hold:
      engine::Controls::SetAim(e.position);
      engine::Controls::SetFireHeld(e.finger != 0);
      return;
    case Kind::Click: {
      engine::SceneObject* object = scene().Find(e.button);
      // The pause menu's buttons were pressed on a menu the replay never opened (opening it is
      // no input of the game's): it is shown for the press and put away after it.
      content::PauseMenu* menu = object ? nullptr : content::PauseMenu::Instance();
      if (menu) object = menu->Reveal(e.button);
      engine::Button* button = object ? object->GetComponent<engine::Button>() : nullptr;
      if (!button || !button->Click()) ++_missed;
      if (menu && menu->IsOpen()) menu->Resume();
      _clicked = true;
      return;
    }
  }
}

ReplayPlayer* StartReplay(StageSession& session, const std::vector<RecordedInput>& events) {
  engine::Scene& scene = session.world.ActiveScene();
  ReplayPlayer* replay = nullptr;
  scene.Build([&] {
    replay =
        &scene.CreateObject("AutoPlayer").AddComponent<ReplayPlayer>([&](ReplayPlayer& p) { p.SetEvents(events); });
  });
  // Held by a weak handle: a reload that takes the player away leaves the pump doing nothing.
  session.world.SetInputPump([player = engine::Ref<ReplayPlayer>(replay)] {
    if (ReplayPlayer* p = player.Get()) p->Pump();
    engine::SocialSdk::Backend().Update();  // as the headless pump does
  });
  return replay;
}

}  // namespace app
