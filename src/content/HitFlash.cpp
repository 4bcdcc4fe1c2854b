/*
 * Tints the model while a countdown runs, restarted by a drop in health since the previous tick.
 * The first frame gathers the renderers and registers for the biker's wake-up, which Tick relies
 * on once it has gone to sleep.
 */
#include "content/HitFlash.h"

#include "platform/runtime/SceneObject.h"
#include "platform/base/Time.h"

namespace content {

void HitFlash::OnFirstFrame() {
  _renderers.clear();
  if (engine::SceneObject* model = Model.Get()) {
    std::vector<engine::MeshRenderer*> found;
    model->GetComponentsInChildren(found, true);
    for (engine::MeshRenderer* r : found) _renderers.emplace_back(*r);
  }
  if (game::BaseBiker* biker = Biker.Get()) {
    _lastHp = biker->CurHp();
    biker->WakeOnChange(*this);
  }
}

void HitFlash::OnDisable() {
  // Cut short here, a flash would leave its colour override on the renderers.
  if (_left > 0.0f) SetFlash(false);
  _left = 0.0f;
}

void HitFlash::Tick() {
  game::BaseBiker* biker = Biker.Get();
  if (!biker) return;
  const float hp = biker->CurHp();
  // A pooled biker comes back with full health: only a drop is a hit.
  if (hp < _lastHp) {
    // Restarts the countdown rather than adding to it: a second hit mid-flash gives one full
    // Duration again.
    _left = Duration;
    SetFlash(true);
  } else if (_left > 0.0f) {
    _left -= engine::Time::DeltaTime();
    if (_left <= 0.0f) SetFlash(false);
  }
  _lastHp = hp;
  if (_left <= 0.0f) Sleep();
}

void HitFlash::SetFlash(bool on) {
  for (const auto& ref : _renderers) {
    if (engine::MeshRenderer* r = ref.Get()) {
      if (on) {
        r->ColorOverride = FlashColor;
      } else {
        r->ColorOverride.reset();
      }
    }
  }
}

}  // namespace content
