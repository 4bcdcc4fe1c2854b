/*
 * Lets the player look through the paints of each car, the gunship and the bike, buy them with
 * coins and wear them. The stored settings hold what is owned and worn; WornPaint and PaintOwned
 * turn that into paints of the data, and the Paint functions recolour models by swapping
 * materials. The panel itself keeps only a group and a paint position: each action changes one of
 * these or the store, then calls Show, which rebuilds the labels, buttons and preview from them.
 * WearPaints carries the worn paints to the models of a scene.
 */
#include "content/Garage.h"

#include <memory>
#include <set>

#include "content/Assets.h"
#include "content/GameData.h"
#include "content/ModelParts.h"
#include "content/ShotTracers.h"
#include "content/Templates.h"
#include "content/UiParts.h"
#include "core/AudioManager.h"
#include "core/Location.h"
#include "core/PaintStore.h"
#include "core/Wallet.h"
#include "gunship/GunshipController.h"
#include "gunship/Trace.h"
#include "movement/PlayerController.h"
#include "platform/base/Log.h"
#include "platform/base/Time.h"
#include "platform/effects/ParticleEffect.h"
#include "platform/effects/TrailRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/runtime/Scene.h"
#include "platform/runtime/World.h"
#include "platform/ui/Button.h"

namespace content {

using engine::Color;
using engine::Quaternion;
using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;
using MaterialPtr = std::shared_ptr<engine::Material>;

namespace {

const UiData::PanelsData& GarageStyle() { return Data().Ui.Panels; }
constexpr Color kGreyFace{0.42f, 0.43f, 0.45f, 1.0f};

// Each damaged or unknown stored value is reported once a run, however often it is read.
void WarnOnce(const std::string& message) {
  static std::set<std::string> told;
  if (told.insert(message).second) engine::Log::Warning(message);
}

// Makes a new material on each call, so a recolour reaches only the renderers it is given to. The
// name matters: PaintCar finds the paintable parts of a car by how their material's name ends.
MaterialPtr Coat(const std::string& name, Color color, bool unlit = false) {
  auto m = std::make_shared<engine::Material>(color, nullptr, name);
  m->Unlit = unlit;
  return m;
}

// Null both when there is no such child and when the child has no renderer, so callers test once.
engine::MeshRenderer* RendererOf(SceneObject& parent, std::string_view child) {
  engine::Transform* t = parent.transform().Find(child);
  return t ? t->sceneObject().GetComponent<engine::MeshRenderer>() : nullptr;
}

// Every renderer under `root` that draws with `from` draws with `to` instead.
void Swap(SceneObject& root, const std::shared_ptr<engine::Material>& from, const MaterialPtr& to) {
  // Without this, a null `from` would match the renderers that have no material and paint them
  // too.
  if (!from) return;
  std::vector<engine::MeshRenderer*> renderers;
  root.GetComponentsInChildren(renderers, true);
  for (engine::MeshRenderer* r : renderers) {
    if (r->Material == from) r->Material = to;
  }
}

// The shown name of a group: the car's location, or the gunship or bike.
std::string GroupTitle(const std::string& group) {
  if (group == PaintsData::kGunship) return "GUNSHIP & TRACERS";
  if (group == PaintsData::kBike) return "RIDE BIKE";
  std::string upper = group;
  // The cast to unsigned char is needed because toupper is undefined for negative values, which a
  // plain char can hold. "Desert" becomes "CAR: DESERT".
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return "CAR: " + upper;
}

// Ties a Garage method, fixed at compile time, to the button's click and hands the same button
// back, so that MakeGarage can create, bind and store it in one expression. The handler holds the
// garage's address.
template <auto Method>
engine::Button& Bound(engine::Button& button, Garage& garage) {
  button.OnClick.Add(engine::Handler::Of<Method>(&garage));
  return button;
}

// A shown button that cannot be pressed is grey.
void Offer(engine::Button* button, bool can, Color face) {
  if (!button) return;
  button->Interactable = can;
  if (auto* image = button->GetComponent<engine::Image>()) image->Color = can ? face : kGreyFace;
}

// The preview models, one a group, under `turntable`.
SceneObject& PreviewCar(SceneObject& turntable, const LocationTheme& theme) {
  SceneObject& holder = turntable.scene().CreateObject("Car" + theme.Name, &turntable.transform());
  // The names are relied on by the painting: PaintPreview looks up the child "Model", and PaintCar
  // recognises the endings "Body" and "Cabin".
  SceneObject& model = MakeCarModel(holder, "Model", Coat("PreviewBody", theme.CarBody),
                                    Coat("PreviewCabin", theme.CarCabin), theme.Kit);
  model.transform().SetLocalPosition({0, -1.2f, 0});
  return holder;
}

SceneObject& PreviewGun(SceneObject& turntable) {
  const Assets& a = Assets::Get();
  SceneObject& holder = turntable.scene().CreateObject("Gunship", &turntable.transform());
  SceneObject& weapon = turntable.scene().CreateObject("Weapon", &holder.transform());
  weapon.transform().SetLocalScale(Vector3::One() * 3.0f);
  weapon.transform().SetLocalPosition({0, 0.2f, -0.9f});
  // The stage's own gun: a paint on the preview swaps its materials on the preview's parts only.
  MakeGunModel(weapon);
  // Three rounds in flight ahead of the muzzle.
  for (int i = 0; i < 3; ++i) {
    // The rounds stand at 3.2, 4.3 and 5.4 along the barrel's direction. PaintPreview finds them
    // by the "Slug" their names start with, so the two must change together.
    AddPart(holder, "Slug" + std::to_string(i), a.Ball, Coat("PreviewTracer", a.Tracer->Color, true),
            {0, 0.2f, 3.2f + 1.1f * static_cast<float>(i)}, {0.3f, 0.3f, 0.9f});
  }
  return holder;
}

SceneObject& PreviewBike(SceneObject& turntable) {
  SceneObject& holder = turntable.scene().CreateObject("Bike", &turntable.transform());
  SceneObject& model = turntable.scene().CreateObject("Model", &holder.transform());
  model.transform().SetLocalScale(Vector3::One() * 1.6f);
  model.transform().SetLocalPosition({0, -1.6f, 0});
  // The ride's own bike and rider, its wheels turning.
  MakeBikeAndRider(model, Coat("PreviewFrame", Color::White));
  return holder;
}

// The paint on a preview model of `group`.
void PaintPreview(SceneObject& holder, const std::string& group, const Paint& paint) {
  // Runs on every Show, over a model that may already be painted. That works because each painter
  // looks for what the model wears now (the barrel's or frame's material, or a name ending that
  // the new materials keep), not for the first material it was built with.
  if (group == PaintsData::kGunship) {
    if (engine::Transform* weapon = holder.transform().Find("Weapon")) PaintGun(weapon->sceneObject(), paint);
    std::vector<engine::MeshRenderer*> renderers;
    holder.GetComponentsInChildren(renderers, true);
    for (engine::MeshRenderer* r : renderers) {
      if (r->sceneObject().Name.starts_with("Slug")) r->Material = Coat("PreviewTracer", paint.Trim, true);
    }
  } else if (group == PaintsData::kBike) {
    if (engine::Transform* model = holder.transform().Find("Model")) PaintBike(model->sceneObject(), paint);
  } else if (engine::Transform* model = holder.transform().Find("Model")) {
    PaintCar(model->sceneObject(), paint);
  }
}

}  // namespace

bool PaintOwned(const Paint& paint) {
  // Free paints are owned without asking the store, so they need no stored entry and a damaged one
  // cannot take them away.
  if (paint.Price == 0) return true;
  bool damaged = false;
  const bool owned = game::PaintStore::Owns(paint.Id, &damaged);
  if (damaged) {
    WarnOnce("The stored settings' \"" + game::PaintStore::OwnedKey(paint.Id) +
             "\" should be 0 or 1: the paint counts as not bought");
  }
  return owned;
}

// The paint a group wears, or null only when the group has no paints. The group's first paint is
// the default: it stands in when nothing is stored, when the stored code matches no paint and when
// the match was never bought. The fallback is only returned; the stored value is left as it is.
const Paint* WornPaint(std::string_view group) {
  const std::vector<const Paint*> paints = Data().Paints.Group(group);
  if (paints.empty()) return nullptr;
  const std::optional<int32_t> code = game::PaintStore::WornCode(group);
  if (!code) return paints.front();
  for (const Paint* p : paints) {
    // The store keeps a number for the paint, not its name, so each paint's code is worked out and
    // compared. The first match settles the result, even if it turns out not to be owned.
    if (game::PaintStore::Code(p->Id) != *code) continue;
    if (PaintOwned(*p)) return p;
    WarnOnce("The stored settings' \"" + game::PaintStore::WornKey(group) + "\" names " + p->Name +
             ", which was never bought: " + paints.front()->Name + " is worn instead");
    return paints.front();
  }
  WarnOnce("The stored settings' \"" + game::PaintStore::WornKey(group) + "\" holds " + std::to_string(*code) +
           ", which names no paint of " + std::string(group) + ": " + paints.front()->Name + " is worn instead");
  return paints.front();
}

void PaintCar(SceneObject& model, const Paint& paint) {
  // Each kit lays its parts out its own way; what they share is the two paintable materials, whose
  // names end in "Body" and "Cabin" (the built-in car's, each location's and the garage's own).
  const MaterialPtr body = Coat(paint.Id + "Body", paint.Main);
  // The new names keep the endings "Body" and "Cabin", which is what lets the same car be painted
  // again later.
  const MaterialPtr cabin = Coat(paint.Id + "Cabin", paint.Trim);
  std::vector<engine::MeshRenderer*> renderers;
  model.GetComponentsInChildren(renderers, true);
  for (engine::MeshRenderer* r : renderers) {
    // Parts without a material have no name to test and stay as they are.
    if (!r->Material) continue;
    // A copy: the first swap may free the material whose name this is.
    const std::string name = r->Material->Name;
    if (name.ends_with("Body")) {
      r->Material = body;
    } else if (name.ends_with("Cabin")) {
      r->Material = cabin;
    }
  }
}

// Whatever material the barrel wears marks the paintable parts: everything that shares it changes,
// and parts with another material keep theirs. A weapon without a "Barrel" child is left alone.
void PaintGun(SceneObject& weapon, const Paint& paint) {
  if (engine::MeshRenderer* barrel = RendererOf(weapon, "Barrel")) {
    // The explicit copy is needed. Swap takes `from` by reference, and the barrel is one of the
    // renderers it changes: given the barrel's own pointer, `from` would turn into the new
    // material midway and the parts after it would no longer match.
    Swap(weapon, std::shared_ptr<engine::Material>(barrel->Material), Coat(paint.Id + "Gun", paint.Main));
  }
}

void PaintTracers(ShotTracers& tracers, const Paint& paint) {
  const Color trim = paint.Trim;
  // The tail cools towards red as it fades: green drops to 65%, blue to 40% and alpha to zero. A
  // trim of (1, 0.8, 0.3) ends at (1, 0.52, 0.12, 0).
  const Color fade(trim.r, trim.g * 0.65f, trim.b * 0.4f, 0.0f);
  // One material serves the slugs of all the tracers. The trail and the glow carry colours of
  // their own, so they are set separately for each tracer below.
  const MaterialPtr slug = Coat(paint.Id + "Tracer", trim, true);
  for (const engine::Ref<game::Trace>& t : tracers.Tracers) {
    game::Trace* trace = t.Get();
    if (!trace) continue;
    SceneObject& o = trace->sceneObject();
    if (engine::MeshRenderer* r = RendererOf(o, "Slug")) r->Material = slug;
    if (auto* trail = o.GetComponent<engine::TrailRenderer>()) {
      trail->StartColor = trim;
      trail->EndColor = fade;
    }
    if (auto* glow = o.GetComponent<engine::ParticleEffect>()) {
      glow->StartColor = trim;
      glow->ColorOverLifetime = engine::Gradient(trim, fade);
    }
  }
}

void PaintBike(SceneObject& bike, const Paint& paint) {
  engine::MeshRenderer* frame = RendererOf(bike, "Frame");
  // With no frame there is no telling which parts wear the bike's paint, so nothing is changed,
  // not even the tank and helmet.
  if (!frame) return;
  // The bike's paint is whatever the frame wears (its fender shares it); the tank and the helmet
  // take the trim.
  const MaterialPtr from = frame->Material;
  const MaterialPtr main = Coat(paint.Id + "Frame", paint.Main);
  const MaterialPtr trim = Coat(paint.Id + "Tank", paint.Trim);
  std::vector<engine::MeshRenderer*> renderers;
  bike.GetComponentsInChildren(renderers, true);
  for (engine::MeshRenderer* r : renderers) {
    const std::string& part = r->sceneObject().Name;
    // The name is tested before the material, so the tank and helmet take the trim even if they
    // share the frame's material.
    if (part == "Tank" || part == "Helmet") {
      r->Material = trim;
    } else if (from && r->Material == from) {
      r->Material = main;
    }
  }
}

// Looks for each kind of paintable object and skips those the scene lacks, so one call serves both
// the stage and the ride. The paints come from the store through WornPaint, so a new choice must
// be stored before this is called.
void WearPaints(engine::Scene& scene) {
  if (auto* location = scene.FindFirst<game::Location>(true)) {
    const std::vector<LocationTheme>& themes = Data().Locations.Locations;
    // Locations and themes are paired by position: the scene's list must be in the same order as
    // the data's. The loop ends with the shorter of the two.
    for (size_t i = 0; i < location->_locations.size() && i < themes.size(); ++i) {
      SceneObject* model = location->_locations[i].PlayerModel.Get();
      const Paint* paint = WornPaint(themes[i].Name);
      if (model && paint) PaintCar(*model, *paint);
    }
  }
  const Paint* gunPaint = WornPaint(PaintsData::kGunship);
  if (auto* gun = scene.FindFirst<game::GunshipController>(true)) {
    if (SceneObject* weapon = gun->_weapon.Get(); weapon && gunPaint) PaintGun(*weapon, *gunPaint);
  }
  if (auto* tracers = scene.FindFirst<ShotTracers>(true); tracers && gunPaint) PaintTracers(*tracers, *gunPaint);
  if (auto* rider = scene.FindFirst<game::PlayerController>(true)) {
    const Paint* paint = WornPaint(PaintsData::kBike);
    if (SceneObject* bike = rider->BikeModelParent.Get(); bike && paint) PaintBike(*bike, *paint);
  }
}

void Turntable::Tick() {
  // Unscaled time keeps the model turning at the same rate when the game's time is slowed or
  // stopped.
  _angle += DegreesPerSecond * engine::Time::UnscaledDeltaTime();
  // Keeps the angle small, so the float does not lose precision over a long visit: 361.5 becomes
  // 1.5. One subtraction is enough as long as a tick turns less than a full circle.
  if (_angle > 360.0f) _angle -= 360.0f;
  transform().SetLocalRotation(Quaternion::Euler(0, _angle, 0));
}

// Null when there is no world or when the active scene has no garage, so callers must check.
Garage* Garage::Instance() {
  engine::World* world = engine::World::TryCurrent();
  return world ? world->ActiveScene().FindFirst<Garage>(true) : nullptr;
}

void Garage::OnCreate() { Show(); }

// The panel's own active flag is the open state; there is no second flag to keep in step with it.
bool Garage::IsOpen() const {
  const SceneObject* panel = Panel.Get();
  return panel && panel->ActiveSelf();
}

void Garage::Open() {
  if (game::AudioManager* audio = game::AudioManager::Instance()) audio->PlayButtonClickSound();
  // The ride opens on its bike, the stage on the car of the location played now.
  const bool ride = scene().FindFirst<game::PlayerController>(true) != nullptr;
  for (size_t g = 0; ride && g < Groups.size(); ++g) {
    if (Groups[g] == PaintsData::kBike) _group = g;
  }
  if (auto* location = ride ? nullptr : scene().FindFirst<game::Location>(true)) {
    const auto& themes = Data().Locations.Locations;
    // The index is checked against the themes before use, since it may be negative or past the end
    // of the data's list.
    const int32_t index = location->CurrentLocationIndex();
    for (size_t g = 0; index >= 0 && static_cast<size_t>(index) < themes.size() && g < Groups.size(); ++g) {
      if (Groups[g] == themes[static_cast<size_t>(index)].Name) _group = g;
    }
  }
  // A step of 0 keeps the group but moves to its worn paint and refreshes the labels and preview
  // before they are shown. It also plays no click, so opening sounds just the one above.
  StepGroup(0);
  if (SceneObject* start = StartPanel.Get()) start->SetActive(false);
  if (SceneObject* panel = Panel.Get()) panel->SetActive(true);
  if (SceneObject* preview = Preview.Get()) preview->SetActive(true);
}

bool Garage::Close() {
  // The result tells the caller whether there was a garage to close; when there was not, no click
  // sounds and the start panel is not touched.
  if (!IsOpen()) return false;
  if (game::AudioManager* audio = game::AudioManager::Instance()) audio->PlayButtonClickSound();
  if (SceneObject* panel = Panel.Get()) panel->SetActive(false);
  if (SceneObject* preview = Preview.Get()) preview->SetActive(false);
  if (SceneObject* start = StartPanel.Get()) start->SetActive(true);
  return true;
}

const std::string& Garage::GroupInView() const {
  // Returned by reference, so the fallback has to outlive the call; hence the static.
  static const std::string none;
  return _group < Groups.size() ? Groups[_group] : none;
}

std::vector<const Paint*> Garage::PaintsInView() const { return Data().Paints.Group(GroupInView()); }

const Paint* Garage::PaintInView() const {
  const std::vector<const Paint*> paints = PaintsInView();
  // Null when the group has no paints or the position is past the end. The button checks and the
  // labels all go through here and test for it.
  return _paint < paints.size() ? paints[_paint] : nullptr;
}

bool Garage::CanBuy() const {
  const Paint* p = PaintInView();
  // Having exactly the price is enough.
  return p && !PaintOwned(*p) && game::Wallet::GetValue() >= p->Price;
}

bool Garage::CanSelect() const {
  const Paint* p = PaintInView();
  // Compares addresses, not contents: both pointers come from the group's list in the same data,
  // so the same paint has the same address.
  return p && PaintOwned(*p) && WornPaint(GroupInView()) != p;
}

void Garage::StepGroup(int step) {
  if (Groups.empty()) return;
  const auto n = static_cast<int>(Groups.size());
  // Wraps round at both ends. In C++ a negative number's remainder is negative, so n is added
  // before the second %: with 5 groups, stepping -1 from 0 gives -1, then 4, and stepping +1 from
  // 4 gives 0. The cast to int comes first because an unsigned position could not go below zero.
  _group = static_cast<size_t>(((static_cast<int>(_group) + step) % n + n) % n);
  // Each group opens on the paint it wears.
  const std::vector<const Paint*> paints = PaintsInView();
  const Paint* worn = WornPaint(GroupInView());
  // Stays at the first paint when none in the list is the worn one.
  _paint = 0;
  for (size_t i = 0; i < paints.size(); ++i) {
    if (paints[i] == worn) _paint = i;
  }
  if (step != 0) {
    if (game::AudioManager* audio = game::AudioManager::Instance()) audio->PlayButtonClickSound();
  }
  Show();
}

void Garage::StepPaint(int step) {
  const auto n = static_cast<int>(PaintsInView().size());
  // An empty group would make the remainder below divide by zero.
  if (n == 0) return;
  _paint = static_cast<size_t>(((static_cast<int>(_paint) + step) % n + n) % n);
  if (game::AudioManager* audio = game::AudioManager::Instance()) audio->PlayButtonClickSound();
  Show();
}

void Garage::Buy() {
  const Paint* p = PaintInView();
  // The check is repeated here, so a call that does not come from an enabled button is refused
  // too. The store has the last word: if its purchase fails, there is no sound and no refresh.
  // Nothing here puts the paint on; that is left to Select.
  if (!p || !CanBuy() || !game::PaintStore::Buy(p->Id, p->Price)) return;
  if (game::AudioManager* audio = game::AudioManager::Instance()) audio->PlayScoreSound();
  Show();
}

void Garage::Select() {
  const Paint* p = PaintInView();
  if (!p || !CanSelect()) return;
  // Stored first, because WearPaints and Show both read the worn paint back from the store. In the
  // other order the scene would be given the old paint again.
  game::PaintStore::Wear(GroupInView(), p->Id);
  if (game::AudioManager* audio = game::AudioManager::Instance()) audio->PlaySkinSwitchSound();
  WearPaints(scene());
  Show();
}

// Rebuilds everything the panel displays from the position in view, the wallet and the store. Each
// method that changes one of these must end by calling it, or the labels and buttons go stale.
// Labels, buttons and models that are not set are skipped.
void Garage::Show() {
  const Paint* p = PaintInView();
  const std::vector<const Paint*> paints = PaintsInView();
  auto set = [](const engine::Ref<engine::TextLabel>& label, std::string text) {
    if (engine::TextLabel* l = label.Get()) l->Text = std::move(text);
  };
  set(WalletLabel, "COINS " + std::to_string(game::Wallet::GetValue()));
  set(GroupLabel, GroupTitle(GroupInView()));
  set(NameLabel, p ? p->Name : "");
  std::string status;
  if (p) {
    // Positions count from 0 but are shown from 1: the second of five paints, not owned and priced
    // 350, reads "2/5  350 COINS".
    status = std::to_string(_paint + 1) + "/" + std::to_string(paints.size()) + "  ";
    // Tested before ownership, since a worn paint is normally owned as well and would otherwise
    // read as OWNED.
    if (WornPaint(GroupInView()) == p) {
      status += "WORN";
    } else if (PaintOwned(*p)) {
      status += "OWNED";
    } else {
      status += std::to_string(p->Price) + " COINS";
    }
  }
  set(StatusLabel, status);
  Offer(BuyButton.Get(), CanBuy(), GarageStyle().ButtonFace);
  Offer(SelectButton.Get(), CanSelect(), GarageStyle().SecondFace);
  for (size_t g = 0; g < PreviewModels.size(); ++g) {
    SceneObject* model = PreviewModels[g].Get();
    if (!model) continue;
    // Groups and PreviewModels run in parallel, so one position picks both. Only the model in view
    // is active, and it wears the paint being looked at, whether or not it is owned; nothing is
    // stored by looking.
    model->SetActive(g == _group);
    if (g == _group && p) PaintPreview(*model, GroupInView(), *p);
  }
}

Garage& MakeGarage(engine::Scene& scene, SceneObject& canvas, SceneObject& startPanel) {
  SceneObject& panel = scene.CreateObject("GaragePanel", &canvas.transform());
  AddRect(panel, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  // Clear in the middle, where the preview turns; the whole panel takes the presses that miss
  // its buttons.
  AddImage(panel, Color(0, 0, 0, 0));
  panel.AddComponent<engine::Button>([](engine::Button& b) { b.Interactable = false; });
  // The panels' shade colour, but with an opacity of its own so the texts stay readable over the
  // scene.
  const Color shade(GarageStyle().Shade.r, GarageStyle().Shade.g, GarageStyle().Shade.b, 0.92f);
  SceneObject& top = scene.CreateObject("TopShade", &panel.transform());
  AddRect(top, {0, 1}, {1, 1}, {0, -110}, {0, 220});
  AddImage(top, shade);
  SceneObject& bottom = scene.CreateObject("BottomShade", &panel.transform());
  // On a canvas 960 high this covers the lower 480 units and the top shade the upper 220, leaving
  // a clear band of 260 between them for the preview. The texts and buttons below are placed from
  // the canvas's middle, so those at -40 and lower fall on this shade and those at 300 and higher
  // on the top one.
  AddRect(bottom, {0, 0}, {1, 0}, {0, 240}, {0, 480});
  AddImage(bottom, shade);

  // Added before the buttons because their handlers need its address.
  auto& garage = panel.AddComponent<Garage>();
  AddText(panel, "Title", "GARAGE", {0, 420}, {480, 80}, 64, GarageStyle().Text);
  // Labels made with no text here are kept in the garage and filled in by Show.
  garage.WalletLabel = AddText(panel, "Wallet", "", {0, 356}, {480, 44}, 30, GarageStyle().Coin);
  Bound<&Garage::PreviousGroup>(MakeButton(panel, "PreviousGroup", "<", {-220, 300}, {72, 64}, GarageStyle().SecondFace,
                                           40, GarageStyle().ButtonText),
                                garage);
  garage.GroupLabel = AddText(panel, "Group", "", {0, 300}, {340, 56}, 30, GarageStyle().Next);
  Bound<&Garage::NextGroup>(
      MakeButton(panel, "NextGroup", ">", {220, 300}, {72, 64}, GarageStyle().SecondFace, 40, GarageStyle().ButtonText),
      garage);

  Bound<&Garage::PreviousPaint>(MakeButton(panel, "PreviousPaint", "<", {-220, -40}, {72, 64}, GarageStyle().SecondFace,
                                           40, GarageStyle().ButtonText),
                                garage);
  garage.NameLabel = AddText(panel, "PaintName", "", {0, -40}, {340, 56}, 34, GarageStyle().Text);
  Bound<&Garage::NextPaint>(
      MakeButton(panel, "NextPaint", ">", {220, -40}, {72, 64}, GarageStyle().SecondFace, 40, GarageStyle().ButtonText),
      garage);
  garage.StatusLabel = AddText(panel, "Status", "", {0, -98}, {480, 44}, 28, GarageStyle().Coin);
  garage.BuyButton = Bound<&Garage::Buy>(MakeButton(panel, "BuyButton", "BUY", {-115, -185}, {210, 84},
                                                    GarageStyle().ButtonFace, 38, GarageStyle().ButtonText),
                                         garage);
  garage.SelectButton = Bound<&Garage::Select>(MakeButton(panel, "SelectButton", "SELECT", {115, -185}, {210, 84},
                                                          GarageStyle().SecondFace, 34, GarageStyle().ButtonText),
                                               garage);
  Bound<&Garage::BackButton>(MakeButton(panel, "BackButton", "BACK", {0, -300}, {300, 84}, GarageStyle().ButtonFace, 38,
                                        GarageStyle().ButtonText),
                             garage);
  AddText(panel, "Hint", "Paint is for looks: it changes nothing else", {0, -390}, {500, 40}, 22, GarageStyle().Faint);

  // The groups: each location's car, then the gunship and the bike.
  for (const LocationTheme& theme : Data().Locations.Locations) {
    // Groups without paints are left out, so stepping through the groups does not stop at an empty
    // one.
    if (!Data().Paints.Group(theme.Name).empty()) garage.Groups.push_back(theme.Name);
  }
  for (std::string_view group : {PaintsData::kGunship, PaintsData::kBike}) {
    if (!Data().Paints.Group(group).empty()) garage.Groups.emplace_back(group);
  }
  // Without a tagged camera there is no preview; the panel still works, as Show then has no models
  // to go through.
  if (SceneObject* camera = scene.FindWithTag("MainCamera")) {
    // A child of the camera, so the model keeps its place on the screen wherever the camera is.
    SceneObject& preview = scene.CreateObject("GaragePreview", &camera->transform());
    // In the clear band, tipped a little towards the camera so its roof shows.
    preview.transform().SetLocalPosition({0, 2.1f, 17.0f});
    preview.transform().SetLocalRotation(Quaternion::Euler(-20, 0, 0));
    SceneObject& turntable = scene.CreateObject("Turntable", &preview.transform());
    turntable.AddComponent<Turntable>();
    for (const std::string& group : garage.Groups) {
      // Stays null for the gunship and the bike, which are not locations; the choice below relies
      // on that.
      const LocationTheme* theme = nullptr;
      for (const LocationTheme& t : Data().Locations.Locations) {
        if (t.Name == group) theme = &t;
      }
      SceneObject& model = theme                           ? PreviewCar(turntable, *theme)
                           : group == PaintsData::kGunship ? PreviewGun(turntable)
                                                           : PreviewBike(turntable);
      // One model is added for each group, in the order of Groups, because Show finds the model by
      // the group's position.
      garage.PreviewModels.emplace_back(model);
    }
    // Hidden until Open, which switches the preview and the panel on together; Close switches both
    // off.
    preview.SetActive(false);
    garage.Preview = preview;
  }
  garage.Panel = panel;
  garage.StartPanel = startPanel;
  panel.SetActive(false);

  // Sits on the start panel, so it disappears with that panel while the garage is open and returns
  // with it on closing.
  auto& open = MakeButton(startPanel, "GarageButton", "GARAGE", {0, -225}, {240, 72}, GarageStyle().SecondFace, 30,
                          GarageStyle().ButtonText);
  Bound<&Garage::OpenButton>(open, garage);
  return garage;
}

}  // namespace content
