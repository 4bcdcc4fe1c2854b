#pragma once
// The garage: paint jobs for the convoy car (each location's), the gunship with its tracers and
// the ride's bike, bought with the wallet's coins and worn from then on. A GARAGE button on the
// start panel opens it in place of that panel; the paint under choice turns on a model in the
// clear band of the panel. Cosmetic only: a paint changes colours and nothing else.
#include <string>
#include <string_view>
#include <vector>

#include "content/PaintsData.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"

namespace engine {
class Button;
class Scene;
}  // namespace engine

namespace content {

class ShotTracers;

// Whether `paint` is the player's: a stock paint always is, any other once bought.
bool PaintOwned(const Paint& paint);
// The paint `group` wears: the stored choice when it names an owned paint of the group, else the
// group's stock paint (a damaged or unknown stored value is reported once, and the stock paint is
// worn). Null for a group without paints.
const Paint* WornPaint(std::string_view group);

// The car model `model` (as MakeCarModel builds it) in `paint`: its body and its cabin colours.
void PaintCar(engine::SceneObject& model, const Paint& paint);
// The gun under `weapon` (every part in its barrels' material) in the paint's main colour.
void PaintGun(engine::SceneObject& weapon, const Paint& paint);
// The tracers' slugs, trails and glow in the paint's trim colour.
void PaintTracers(ShotTracers& tracers, const Paint& paint);
// The ride's bike: its frame and whatever shares its paint (the fender) in the main colour, its tank
// and the helmet in the trim.
void PaintBike(engine::SceneObject& bike, const Paint& paint);
// Everything in `scene` that wears a paint, in the worn paints: each location's car, the gun and
// its tracers, the rider's bike.
void WearPaints(engine::Scene& scene);

// Turns its object about its up axis.
class Turntable : public engine::Behaviour {
 public:
  float DegreesPerSecond = 45.0f;
  void Tick() override;

 private:
  float _angle = 0.0f;
};

class Garage : public engine::Behaviour {
 public:
  engine::Ref<engine::SceneObject> Panel;
  engine::Ref<engine::SceneObject> StartPanel;  // hidden while the garage is open
  engine::Ref<engine::SceneObject> Preview;     // under the main camera, shown with the panel
  engine::Ref<engine::TextLabel> WalletLabel;
  engine::Ref<engine::TextLabel> GroupLabel;
  engine::Ref<engine::TextLabel> NameLabel;
  engine::Ref<engine::TextLabel> StatusLabel;
  engine::Ref<engine::Button> BuyButton;
  engine::Ref<engine::Button> SelectButton;
  // The group each preview model shows, and the models (one a group).
  std::vector<std::string> Groups;
  std::vector<engine::Ref<engine::SceneObject>> PreviewModels;

  // The active scene's garage, or null.
  static Garage* Instance();

  void OnCreate() override;
  bool IsOpen() const;
  // Opens on the ride's bike or the stage's car (the location played now), its worn paint in view.
  void Open();
  // Back to the start panel; false when the garage was not open.
  bool Close();

  // The group and paint in view (for the tests and the buttons).
  const std::string& GroupInView() const;
  const Paint* PaintInView() const;
  bool CanBuy() const;
  bool CanSelect() const;

  // Bound to the buttons.
  void OpenButton() { Open(); }
  void BackButton() { Close(); }
  void PreviousGroup() { StepGroup(-1); }
  void NextGroup() { StepGroup(1); }
  void PreviousPaint() { StepPaint(-1); }
  void NextPaint() { StepPaint(1); }
  // Takes the price out of the wallet and keeps the paint; nothing when it cannot be bought.
  void Buy();
  // Wears the paint in view (owned only), with the skin-switch sound.
  void Select();

 private:
  void StepGroup(int step);
  void StepPaint(int step);
  void Show();
  std::vector<const Paint*> PaintsInView() const;

  size_t _group = 0;
  size_t _paint = 0;
};

// The garage's panel on `canvas` and its GARAGE button on `startPanel`, with the preview models
// under the scene's main camera; call inside the scene's builder, after the gun, the car and
// the locations.
Garage& MakeGarage(engine::Scene& scene, engine::SceneObject& canvas, engine::SceneObject& startPanel);

}  // namespace content
