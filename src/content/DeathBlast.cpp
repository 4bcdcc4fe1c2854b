/*
 * Watches for the biker's model going from shown to hidden and answers that one change with the
 * explosion effect, the wreck, a camera jolt and a dip in the music. Tick compares the model with
 * the state kept from the previous tick, then ages the wreck until its time is up. Enabling and
 * disabling both put the wreck away, so none is carried over.
 */
#include "content/DeathBlast.h"

#include "content/StageMusic.h"
#include "gunship/GunshipController.h"
#include "movement/Car.h"
#include "platform/base/Time.h"
#include "platform/runtime/Scene.h"
#include "platform/runtime/SceneObject.h"

namespace content {

bool DeathBlast::ModelShown() const {
  game::BaseBiker* biker = Biker.Get();
  engine::SceneObject* model = biker ? biker->BikeModelParent.Get() : nullptr;
  return model && model->ActiveSelf();
}

void DeathBlast::OnEnable() {
  // Starts from the present state, so a model already hidden at enable does not count as a death.
  _wasShown = ModelShown();
  PutWreckAway();
  if (game::BaseBiker* biker = Biker.Get()) biker->WakeOnChange(*this);
}

void DeathBlast::OnDisable() { PutWreckAway(); }

void DeathBlast::Tick() {
  const bool shown = ModelShown();
  if (_wasShown && !shown) {
    if (engine::ParticleEffect* ps = Biker->ExplosionPs.Get()) {
      ps->Stop();
      ps->Play();
      ++_blasts;
    }
    BlowUpWreck();
    JoltNearTheCar();
    if (!_music) _music = scene().FindFirst<StageMusic>();
    if (StageMusic* music = _music.Get()) music->DuckNow();
  }
  _wasShown = shown;
  if (_wreckOut) {
    _wreckAge += engine::Time::DeltaTime();
    if (_wreckAge >= WreckSeconds) PutWreckAway();
  }
  // Stays awake while a wreck is out, because its age is counted here.
  if (!_wreckOut) Sleep();
}

void DeathBlast::BlowUpWreck() {
  game::ExplosionMaker* wreck = Wreck.Get();
  game::BaseBiker* biker = Biker.Get();
  engine::SceneObject* model = biker ? biker->BikeModelParent.Get() : nullptr;
  if (!wreck || !model) return;
  // The wreck takes the bike's place (the ram may have moved it), assembled, then blows apart.
  engine::Transform& place = wreck->transform();
  place.SetPosition(model->transform().Position());
  place.SetRotation(model->transform().Rotation());
  // Still active means an earlier blast's pieces are lying about, so they are put together before
  // exploding again.
  if (wreck->sceneObject().ActiveSelf()) wreck->Reassemble();
  wreck->sceneObject().SetActive(true);
  wreck->Explode();
  _wreckOut = true;
  _wreckAge = 0.0f;
}

void DeathBlast::PutWreckAway() {
  // Cleared before the early return, so the ageing stops even when the wreck is gone or inactive.
  _wreckOut = false;
  game::ExplosionMaker* wreck = Wreck.Get();
  if (!wreck || !wreck->sceneObject().ActiveSelf()) return;
  wreck->Reassemble();
  wreck->sceneObject().SetActive(false);
}

void DeathBlast::JoltNearTheCar() {
  game::Car* car = game::Car::Instance();
  game::BaseBiker* biker = Biker.Get();
  if (!car || !biker) return;
  const engine::Vector3 at = biker->ExplosionPs ? biker->ExplosionPs->transform().Position() : transform().Position();
  if (engine::Vector3::Distance(at, car->transform().Position()) > JoltDistance) return;
  if (!_gun) _gun = scene().FindFirst<game::GunshipController>();
  if (game::GunshipController* gun = _gun.Get()) {
    gun->Jolt(JoltSeconds, JoltStrength);
    ++_jolts;
  }
}

}  // namespace content
