// The garage: paints bought with the wallet's coins, kept in the stored settings, worn by the
// stage's car, gun and tracers and the ride's bike from the next start.
#include "content/Garage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "content/GameData.h"
#include "content/RideScene.h"
#include "content/ShotTracers.h"
#include "content/StageScene.h"
#include "core/Location.h"
#include "core/PaintStore.h"
#include "core/Wallet.h"
#include "gunship/GunshipController.h"
#include "gunship/Trace.h"
#include "movement/PlayerController.h"
#include "platform/base/LogCapture.h"
#include "platform/render/MeshRenderer.h"
#include "platform/services/FileSettingsStore.h"
#include "platform/services/StoredSettings.h"
#include "platform/ui/Button.h"
#include "support/TestWorld.h"

namespace content {
namespace {

using engine::Color;
using engine::StoredSettings;
using game::PaintStore;
using game::Wallet;

// Looks a paint up by id and hands out a reference to the entry in Data() itself. Callers can
// therefore compare its address with what WornPaint and PaintInView return, as long as they keep a
// reference and not a copy.
const Paint& PaintOf(std::string_view id) {
  const Paint* p = Data().Paints.Find(id);
  EXPECT_NE(p, nullptr) << id;
  // Static, so the reference returned for an unknown id stays valid after the call. The failed
  // expectation above has already named the id by then.
  static const Paint none;
  return p ? *p : none;
}

Color ColourOf(engine::SceneObject& model, std::string_view part) {
  engine::Transform* t = model.transform().Find(part);
  EXPECT_NE(t, nullptr) << part;
  auto* r = t ? t->sceneObject().GetComponent<engine::MeshRenderer>() : nullptr;
  // A missing part, renderer or material gives a negative colour, which matches no colour made of
  // ordinary channels, so a comparison in the caller fails instead of a null pointer being
  // followed.
  return r && r->Material ? r->Material->Color : Color(-1, -1, -1, -1);
}

// How many parts of `model` are drawn in `colour`.
int PartsIn(engine::SceneObject& model, Color colour) {
  std::vector<engine::MeshRenderer*> renderers;
  model.GetComponentsInChildren(renderers, true);
  int n = 0;
  // The whole && expression is the condition of the ?:, so a renderer without a material adds 0.
  // The colours are compared exactly, with no tolerance.
  for (engine::MeshRenderer* r : renderers) n += r->Material && r->Material->Color == colour ? 1 : 0;
  return n;
}

// The car model the current location shows.
engine::SceneObject& CurrentCar(engine::Scene& scene) {
  auto* location = scene.FindFirst<game::Location>(true);
  return *location->_locations[static_cast<size_t>(location->CurrentLocationIndex())].PlayerModel.Get();
}

// Each test calls LoadStage first, because `garage` is null until then. The pointer is set only
// there, so after a scene reload it no longer stands for the current garage and has to be fetched
// anew before use.
class GarageTest : public ::testing::Test {
 protected:
  void LoadStage() {
    world.world.LoadScene("Stage", [&](engine::Scene& s) { stage = BuildStage(s); });
    world.Step();
    garage = Garage::Instance();
    ASSERT_NE(garage, nullptr);
  }
  // Opens the garage on `group` at the paint `id`.
  void Show(std::string_view group, std::string_view id) {
    garage->Open();
    // Takes at most one step for each group, so a group that does not exist ends in the failed
    // ASSERT below and not in an endless loop.
    for (size_t i = 0; i < garage->Groups.size() && garage->GroupInView() != group; ++i) garage->NextGroup();
    ASSERT_EQ(garage->GroupInView(), group);
    // At most ten steps are taken, so a paint further than that from the one first in view would
    // not be reached.
    for (int i = 0; i < 10 && garage->PaintInView() && garage->PaintInView()->Id != id; ++i) garage->NextPaint();
    ASSERT_EQ(garage->PaintInView()->Id, id);
  }

  testing_support::TestWorld world;
  Stage stage;
  Garage* garage = nullptr;
};

TEST_F(GarageTest, BuyingWithTooFewCoinsChangesNothing) {
  LoadStage();
  const Paint& harvest = PaintOf("fields-harvest");
  // One coin short of the price, the closest sum that must still be refused.
  Wallet::AddCoins(harvest.Price - 1);
  Show("Fields", harvest.Id);
  EXPECT_FALSE(garage->CanBuy());
  EXPECT_FALSE(garage->BuyButton->Interactable) << "BUY is greyed while the wallet is short";
  // The purchase is tried three ways: by the greyed button, by the garage's own Buy and by the
  // store directly. The refusal must hold in each, so it cannot rest on the button's state alone.
  garage->BuyButton->Click();
  garage->Buy();
  EXPECT_FALSE(PaintStore::Buy(harvest.Id, harvest.Price));
  EXPECT_EQ(Wallet::GetValue(), harvest.Price - 1);
  // A refused purchase must leave no key at all, not just one that holds 0. The same is asked of
  // the worn key after Select.
  EXPECT_FALSE(StoredSettings::HasKey(PaintStore::OwnedKey(harvest.Id)));
  EXPECT_FALSE(garage->CanSelect()) << "a paint not bought cannot be worn";
  garage->Select();
  EXPECT_FALSE(StoredSettings::HasKey(PaintStore::WornKey("Fields")));

  // One coin more and it sells; BUY is greyed again once it is owned.
  Wallet::AddCoins(1);
  // One step back and one on ends at the same paint, so BUY is looked at after a change of view
  // made with the new balance.
  garage->PreviousPaint();
  garage->NextPaint();
  EXPECT_TRUE(garage->BuyButton->Interactable);
  garage->BuyButton->Click();
  // The wallet held the price less one, then one more coin, so exactly the price was there to
  // spend and nothing may be left.
  EXPECT_EQ(Wallet::GetValue(), 0);
  EXPECT_TRUE(PaintOwned(harvest));
  EXPECT_FALSE(garage->BuyButton->Interactable);
}

TEST(PaintStoreTest, APurchaseIsStoredOnceAndSurvivesARestart) {
  testing_support::TestWorld world;
  // The folder's name joins the run's seed and the address of `world`, which makes it unlikely
  // that two runs at the same time share a folder. Whatever an earlier run left under that name is
  // removed before the first store opens.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() /
      ("convoy-garage-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
       std::to_string(reinterpret_cast<uintptr_t>(&world)));
  std::filesystem::remove_all(dir);
  const Paint& barn = PaintOf("fields-barn");
  {
    auto store = std::make_shared<engine::FileSettingsStore>(dir);
    StoredSettings::Use(store);
    Wallet::AddCoins(2000);
    EXPECT_TRUE(PaintStore::Buy(barn.Id, barn.Price));
    EXPECT_FALSE(PaintStore::Buy(barn.Id, barn.Price)) << "an owned paint is not sold twice";
    PaintStore::Wear("Fields", barn.Id);
    EXPECT_EQ(Wallet::GetValue(), 2000 - barn.Price);
    int owned = 0;
    for (const auto& [key, value] : store->Values()) owned += key.starts_with("PaintOwned.") ? 1 : 0;
    EXPECT_EQ(owned, 1);
    // Two owners hold the file store, StoredSettings and the local `store`. This call ends the
    // first hold and the end of the block the second, and both must be gone before the same folder
    // is opened again below.
    StoredSettings::Use(std::make_shared<engine::MemorySettingsStore>());  // the old store writes and closes
  }
  StoredSettings::Use(std::make_shared<engine::FileSettingsStore>(dir));
  EXPECT_EQ(Wallet::GetValue(), 2000 - barn.Price);
  EXPECT_TRUE(PaintOwned(barn));
  // Compares addresses: the id read back from the file must lead to the very entry in Data() that
  // `barn` refers to.
  EXPECT_EQ(WornPaint("Fields"), &barn);
  EXPECT_EQ(WornPaint("Desert")->Id, "desert-stock") << "the other groups keep their stock paints";
  // The world's own store goes back in before the folder is deleted, so the file store is let go
  // while its folder still exists.
  StoredSettings::Use(world.settings);
  std::filesystem::remove_all(dir);
}

TEST(PaintStoreTest, ADamagedOrUnknownStoredValueFallsBackToTheStockPaintWithOneWarning) {
  struct Case {
    const char* what;
    int32_t worn;   // what "PaintWorn.Desert" holds
    int32_t owned;  // what "PaintOwned.desert-cactus" holds (-1: nothing)
  };
  // The worn paint is stored as a number made from its id, not as the id's text, so the damaged
  // cases can be written as plain integers.
  const int32_t cactus = PaintStore::Code("desert-cactus");
  // Each case breaks a different link. 987654321 names no paint, and -5 is refused even with an
  // owned mark of 1. The cactus code is a real one, but first there is no owned mark at all and
  // then the mark holds 7.
  for (const Case& c : {Case{"a code that names no paint", 987654321, -1}, Case{"a negative code", -5, 1},
                        Case{"a paint never bought", cactus, -1}, Case{"a damaged owned mark", cactus, 7}}) {
    SCOPED_TRACE(c.what);
    // A world for each case, so that the settings stored for one case do not reach the next.
    testing_support::TestWorld world;
    StoredSettings::SetInt(PaintStore::WornKey("Desert"), c.worn);
    if (c.owned >= 0) StoredSettings::SetInt(PaintStore::OwnedKey("desert-cactus"), c.owned);
    // Capturing starts after the values are stored, so the count covers just the two reads below.
    engine::LogCapture log;
    EXPECT_EQ(WornPaint("Desert")->Id, "desert-stock");
    EXPECT_EQ(WornPaint("Desert")->Id, "desert-stock");
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u) << "one warning, however often it is read";
    // The fallback must not write. The default of 0 differs from each stored value, so a key that
    // had been erased would show up here too.
    EXPECT_EQ(StoredSettings::GetInt(PaintStore::WornKey("Desert"), 0), c.worn) << "the stored value is kept";
  }
}

TEST_F(GarageTest, TheWornPaintShowsOnTheCarGunAndTracersInTheNextStage) {
  LoadStage();
  const Paint& harvest = PaintOf("fields-harvest");
  const Paint& hornet = PaintOf("gunship-hornet");
  ASSERT_EQ(Data().Locations.Locations[0].Name, "Fields");
  // Shows that the stock colour is on the car to begin with; without this, the count of 0 after
  // the reload would prove nothing.
  EXPECT_GT(PartsIn(CurrentCar(world.world.ActiveScene()), PaintOf("fields-stock").Main), 0);
  // Exactly the sum of the two prices, so the empty wallet checked further down means that both
  // paints were paid for.
  Wallet::AddCoins(harvest.Price + hornet.Price);
  Show("Fields", harvest.Id);
  garage->Buy();
  // Counted just before the click, so the last sound checked below is one that the click on SELECT
  // added and not one left from buying.
  const size_t playsBefore = world.audio->Plays().size();
  garage->SelectButton->Click();
  EXPECT_EQ(WornPaint("Fields"), &harvest);
  ASSERT_GT(world.audio->Plays().size(), playsBefore);
  EXPECT_EQ(world.audio->Plays().back().clip, "skinSwitch");
  Show("gunship", hornet.Id);
  garage->Buy();
  garage->Select();
  EXPECT_EQ(Wallet::GetValue(), 0);

  // The next start: a fresh stage, built from the stored choice.
  world.world.ActiveScene().RequestReload();
  world.Step();
  // Fetched after the step, because the reload replaces the scene and the objects found in the old
  // one must not be used any more.
  engine::Scene& next = world.world.ActiveScene();
  engine::SceneObject& car = CurrentCar(next);
  EXPECT_GT(PartsIn(car, harvest.Main), 0);
  EXPECT_GT(PartsIn(car, harvest.Trim), 0);
  EXPECT_EQ(PartsIn(car, PaintOf("fields-stock").Main), 0) << "no part keeps the stock body";
  EXPECT_EQ(PartsIn(car, PaintOf("fields-stock").Trim), 0) << "no part keeps the stock cabin";
  auto* gun = next.FindFirst<game::GunshipController>(true);
  EXPECT_EQ(ColourOf(*gun->_weapon.Get(), "Barrel"), hornet.Main);
  EXPECT_EQ(ColourOf(*gun->_weapon.Get(), "Body"), hornet.Main);
  auto* tracers = next.FindFirst<ShotTracers>(true);
  ASSERT_FALSE(tracers->Tracers.empty());
  EXPECT_EQ(ColourOf(tracers->Tracers[0]->sceneObject(), "Slug"), hornet.Trim);
  // The other locations' cars keep their stock paints.
  auto* location = next.FindFirst<game::Location>(true);
  // The paint belongs to one group alone: the car at index 1 must show its own stock colour and
  // none of the harvest paint.
  EXPECT_GT(PartsIn(*location->_locations[1].PlayerModel.Get(), PaintOf("desert-stock").Main), 0);
  EXPECT_EQ(PartsIn(*location->_locations[1].PlayerModel.Get(), harvest.Main), 0);
}

// The gunship's preview turns the stage's own gun: the same parts in the same places, and a paint
// in view colours the parts the stage's gun would wear it on.
TEST_F(GarageTest, ThePreviewsGunIsTheStagesGun) {
  LoadStage();
  // The defaulted comparison is exact: the same name, the same mesh object by address, and equal
  // position and scale. Colour is left out because the two guns wear different paints here.
  struct Part {
    std::string name;
    const engine::Mesh* mesh;
    engine::Vector3 position, scale;
    bool operator==(const Part&) const = default;
  };
  // The parts drawn on the gun itself (the crosshair's and the flash's are further down or undrawn),
  // and the names of those in `colour`.
  auto partsOf = [](engine::SceneObject& weapon, std::vector<Part>& parts, Color colour,
                    std::multiset<std::string>& in) {
    // Goes through the direct children alone. Those without a renderer are skipped, so both lists
    // hold drawn parts in child order.
    for (engine::Transform* t : weapon.transform().Children()) {
      auto* r = t->sceneObject().GetComponent<engine::MeshRenderer>();
      if (!r) continue;
      parts.push_back({t->sceneObject().Name, r->Mesh.get(), t->LocalPosition(), t->LocalScale()});
      if (r->Material && r->Material->Color == colour) in.insert(t->sceneObject().Name);
    }
  };
  const Paint& hornet = PaintOf("gunship-hornet");
  Show("gunship", hornet.Id);
  size_t group = 0;
  while (group < garage->Groups.size() && garage->Groups[group] != PaintsData::kGunship) ++group;
  // PreviewModels goes by the same index as Groups, so the index found for the gunship must lie
  // inside it before it is used.
  ASSERT_LT(group, garage->PreviewModels.size());
  engine::Transform* preview = garage->PreviewModels[group]->transform().Find("Weapon");
  ASSERT_NE(preview, nullptr);
  engine::SceneObject& gun = *world.world.ActiveScene().FindFirst<game::GunshipController>(true)->_weapon.Get();

  std::vector<Part> stageParts, previewParts;
  std::multiset<std::string> stagePainted, previewPainted;
  // The two guns are in different colours, the stage's in what it was built with and the preview's
  // in hornet. Each is therefore searched for its own colour, and the names found are compared
  // instead of the colours.
  partsOf(gun, stageParts, ColourOf(gun, "Barrel"), stagePainted);
  partsOf(preview->sceneObject(), previewParts, hornet.Main, previewPainted);
  EXPECT_EQ(std::count_if(previewParts.begin(), previewParts.end(), [](const Part& p) { return p.name == "Barrel"; }),
            3);
  EXPECT_TRUE(previewParts == stageParts)
      << "the preview has " << previewParts.size() << " parts, the stage's gun " << stageParts.size();
  // A multiset keeps repeated names, so the three parts called "Barrel" count three times; a plain
  // set would hide one that was left unpainted.
  EXPECT_EQ(previewPainted, stagePainted) << "the paint goes on the parts the stage's gun wears it on";
  EXPECT_EQ(previewPainted.count("Barrel"), 3u);
}

// The ride's bike in the worn paint, all of it: the frame's colour on every part that had it
// (the fender too), the trim on the tank and the helmet; and the garage's preview is that bike,
// painted the same.
TEST(RidePaintTest, TheRidersBikeAndItsPreviewWearTheBikePaintAllOver) {
  testing_support::TestWorld world;
  const Paint& police = PaintOf("bike-police");
  Wallet::AddCoins(police.Price);
  ASSERT_TRUE(PaintStore::Buy(police.Id, police.Price));
  // Worn before the scene is loaded, since the bike takes its paint when the ride is built.
  PaintStore::Wear(PaintsData::kBike, police.Id);
  world.world.LoadScene("Ride", [](engine::Scene& s) { BuildRide(s); });
  world.Step();
  auto* rider = world.world.ActiveScene().FindFirst<game::PlayerController>(true);
  ASSERT_NE(rider, nullptr);
  engine::SceneObject& bike = *rider->BikeModelParent.Get();
  // Each part's name and colour, in order.
  const auto parts = [](engine::SceneObject& model) {
    std::vector<std::pair<std::string, Color>> out;
    std::vector<engine::MeshRenderer*> renderers;
    model.GetComponentsInChildren(renderers, true);
    for (engine::MeshRenderer* r : renderers) out.emplace_back(r->sceneObject().Name, r->Material->Color);
    return out;
  };
  std::multiset<std::string> main, trim;
  for (const auto& [name, colour] : parts(bike)) {
    if (colour == police.Main) main.insert(name);
    if (colour == police.Trim) trim.insert(name);
  }
  // The sets must match exactly, so a part that wrongly took one of the two colours fails the test
  // just as a part that missed it does.
  EXPECT_EQ(main, (std::multiset<std::string>{"Fender", "Frame"}));
  EXPECT_EQ(trim, (std::multiset<std::string>{"Helmet", "Tank"}));

  Garage* garage = Garage::Instance();
  ASSERT_NE(garage, nullptr) << "the ride's start panel has the garage too";
  garage->Open();
  ASSERT_EQ(garage->GroupInView(), PaintsData::kBike) << "the ride opens on its bike";
  ASSERT_EQ(garage->PaintInView(), &police) << "on the paint it wears";
  engine::SceneObject* preview = nullptr;
  // Groups and PreviewModels share their index. The bike itself hangs under the preview's child
  // called "Model".
  for (size_t g = 0; g < garage->Groups.size(); ++g) {
    if (garage->Groups[g] == PaintsData::kBike)
      preview = &garage->PreviewModels[g]->transform().Find("Model")->sceneObject();
  }
  ASSERT_NE(preview, nullptr);
  // The lists are compared in order and length, so an extra, missing or moved part counts as a
  // difference, not just a wrong colour.
  EXPECT_EQ(parts(*preview), parts(bike)) << "the same parts in the same colours";
}

}  // namespace
}  // namespace content
