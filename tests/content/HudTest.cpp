// The run's display and the gun's feedback on the real stage: the car's bar, pop-up, hop and help
// bubble, the coin total, the ammo row, tracers, a biker's hit flash and an explosion's layers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "content/BurstChain.h"
#include "content/DeathBlast.h"
#include "content/HitFlash.h"
#include "content/DebugPanel.h"
#include "content/GameData.h"
#include "content/Panels.h"
#include "content/PauseMenu.h"
#include "content/ShotTracers.h"
#include "content/StageScene.h"
#include "core/Wallet.h"
#include "enemies/EnemiesController.h"
#include "enemies/Enemy.h"
#include "gunship/ExplosionMaker.h"
#include "gunship/GunFxDebug.h"
#include "gunship/Projectile.h"
#include "gunship/GunshipController.h"
#include "hud/AmmoBelt.h"
#include "hud/CoinCounter.h"
#include "hud/HpBar.h"
#include "hud/TextEffect.h"
#include "loot/LootObject.h"
#include "movement/Car.h"
#include "platform/animation/AnimationPlayer.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/services/StoredSettings.h"
#include "platform/ui/ImmediateGui.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "content/TrackContent.h"
#include "track/Obstacle.h"
#include "platform/effects/ParticleEffect.h"
#include "platform/math/Mathf.h"
#include "platform/ui/TextLabel.h"
#include "platform/services/DataFiles.h"
#include "platform/services/TempFolder.h"
#include "support/TestWorld.h"

namespace {

// A stage whose run has already begun, as the start each test needs. It is loaded, stepped five
// times, started through its own button and stepped three times more, so a test that wants a later
// moment adds its own steps.
struct RunningStage {
  testing_support::TestWorld world;
  content::Stage stage;

  RunningStage() {
    world.world.LoadScene("Stage", [&](engine::Scene& s) { stage = content::BuildStage(s); });
    world.Step(5);
    // An EXPECT, since ASSERT returns from the function and cannot be used in a constructor. If
    // the click is refused the test fails but its body still runs, on a stage that was never
    // started.
    EXPECT_TRUE(stage.StartButton->Click());
    world.Step(3);
  }
  // Asks the world each time instead of keeping a reference, so it follows the scene that is
  // active at the moment of the call.
  engine::Scene& scene() { return world.world.ActiveScene(); }
};

TEST(HudTest, TheCarShowsItsHealthAndEveryHitOnIt) {
  RunningStage run;
  game::Car& car = *run.stage.Car;
  game::HpBar* bar = car.HealthBar.Get();
  ASSERT_NE(bar, nullptr);
  // Has to hold before the next line goes through the canvas.
  ASSERT_TRUE(bar->Canvas);
  EXPECT_TRUE(bar->Canvas->IsDrawn()) << "shown once the car drives";
  EXPECT_EQ(bar->NumberLabel->Text, "100");
  ASSERT_TRUE(car._helpBubble);
  EXPECT_TRUE(car._helpBubble->IsPlaying()) << "the help bubble comes up at the start";
  run.world.Step(60 * 4);
  EXPECT_FALSE(car._helpBubble->IsPlaying()) << "and goes again";

  // The bar starts at 100, so this hit leaves 65 and the slider at 65 / 100 = 0.65. The hop and
  // the pop-up are looked for after one step, the number and the slider after sixty more.
  car.TakeDamage(35);
  run.world.Step(1);
  engine::AnimationPlayer* hop = car.Animator->GetComponent<engine::AnimationPlayer>();
  ASSERT_NE(hop, nullptr);
  EXPECT_EQ(hop->CurrentClip(), "Jump");
  EXPECT_EQ(bar->DamagePopUp->PopLabel->Text, "-35");
  run.world.Step(60);
  EXPECT_EQ(bar->NumberLabel->Text, "65");
  EXPECT_FLOAT_EQ(bar->Slider->Value(), 0.65f);

  // 70 is more than the 65 left, so this hit wrecks the car. The bar must be hidden at once, as no
  // step is run in between.
  car.TakeDamage(70);
  EXPECT_FALSE(bar->Canvas->IsDrawn()) << "hidden with the wreck";
}

TEST(HudTest, TheCoinCounterFollowsTheWallet) {
  RunningStage run;
  game::CoinCounter* counter = run.scene().FindFirst<game::CoinCounter>();
  ASSERT_NE(counter, nullptr);
  EXPECT_EQ(counter->CountLabel->Text, std::to_string(game::Wallet::GetValue()));
  // No step follows, so the label has to change within the call that adds the coins and not at
  // some later frame.
  game::Wallet::AddCoins(50);
  EXPECT_EQ(counter->CountLabel->Text, std::to_string(game::Wallet::GetValue()));
  // Only a lower limit, because the wallet need not have been empty before the 50 coins came in.
  EXPECT_GE(game::Wallet::GetValue(), 50);
}

TEST(HudTest, EveryShotFlashesSendsATracerAndSpendsARoundThatComesBack) {
  RunningStage run;
  auto* tracers = run.stage.Gun->GetComponent<content::ShotTracers>();
  game::AmmoBelt* belt = run.scene().FindFirst<game::AmmoBelt>();
  ASSERT_NE(tracers, nullptr);
  ASSERT_NE(belt, nullptr);
  EXPECT_EQ(belt->Shown(), belt->Rounds);
  // The finger stays down for all thirty steps, so the gun fires again and again; the sounds
  // played are then the independent count of its shots.
  engine::Input::PressFinger(0, {270, 400});
  run.world.Step(30);
  int shots = 0;
  for (const auto& p : run.world.audio->Plays()) shots += p.clip == "shot";
  EXPECT_GE(shots, 4);
  EXPECT_EQ(tracers->Shots(), shots) << "one tracer and one muzzle flash a shot";
  // The remainder lets the belt start over when it runs out. With 12 rounds, 5 shots leave 12 - 5
  // = 7 showing, and after 12 shots the remainder is 0, so a full belt is expected.
  EXPECT_EQ(belt->Shown(), belt->Rounds - shots % belt->Rounds);
  engine::Input::ReleaseFinger(0);
  run.world.Step(60);
  EXPECT_EQ(belt->Shown(), belt->Rounds) << "the belt fills up again once firing stops";
}

TEST(HudTest, TracersKeepFlyingWithWhicheverFlashTheGunEffectsPanelShows) {
  RunningStage run;
  auto* tracers = run.stage.Gun->GetComponent<content::ShotTracers>();
  ASSERT_NE(tracers, nullptr);
  // Counts from the start of the world, so the loop below takes the difference before and after
  // each burst to get the shots of one variant.
  auto shotsHeard = [&] {
    int shots = 0;
    for (const auto& p : run.world.audio->Plays()) shots += p.clip == "shot";
    return shots;
  };
  ASSERT_TRUE(content::ToggleGunFxPanel(run.scene()));
  run.world.Step(2);
  auto* panel = run.scene().FindFirst<game::GunFxDebug>();
  ASSERT_NE(panel, nullptr);
  for (int variant = 0; variant < 2; ++variant) {
    const int shotsBefore = shotsHeard();
    const int tracedBefore = tracers->Shots();
    engine::Input::PressFinger(0, {270, 400});
    run.world.Step(30);
    engine::Input::ReleaseFinger(0);
    // Two steps after the release let the burst come to its end before the shots and the tracers
    // are counted.
    run.world.Step(2);
    const int shots = shotsHeard() - shotsBefore;
    EXPECT_GE(shots, 4);
    // The two counts must grow by the same amount with either flash, so a tracer may not depend on
    // which flash effect is in use. The addition is done before the output, so the variants are
    // numbered from 1 in the message.
    EXPECT_EQ(tracers->Shots() - tracedBefore, shots) << "flash variant " << panel->FlashIndex() + 1;
    panel->NextFlash();
    run.world.Step(2);
  }
}

// The display's look is data/ui.json's: read again (as F5 does), the next stage built shows it.
TEST(HudTest, TheDisplayTakesItsLookFromTheDataReadAgain) {
  convoy_test::TempFolder folder;
  std::string text = engine::DataFiles::Read("ui.json").Text;
  for (auto [from, to] : {std::pair<std::string, std::string>{"\"rounds\": 12", "\"rounds\": 6"},
                          {"\"full\": [0.24, 0.66, 0.2]", "\"full\": [0.1, 0.2, 0.9]"}}) {
    const size_t at = text.find(from);
    // Stops if the shipped file no longer has the text, since an edit that did not happen would
    // leave the checks below testing the unchanged look.
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
  }
  convoy_test::WriteBytes(folder.Path() / "ui.json", text);
  // From here on, reading ui.json gives the edited copy, but the values in use change only with
  // ReloadData. Its empty result means that the edited file was accepted without a warning.
  engine::DataFiles::Replace("ui.json", folder.Path() / "ui.json");
  EXPECT_TRUE(content::ReloadData().empty());
  {
    // Built after the reload, as the stage takes the look when it is made. The inner block ends it
    // before the shipped data comes back.
    RunningStage run;
    auto* belt = run.scene().FindFirst<game::AmmoBelt>();
    ASSERT_NE(belt, nullptr);
    EXPECT_EQ(belt->Rounds, 6);
    EXPECT_EQ(belt->Shown(), 6);
    game::HpBar* bar = run.stage.Car->HealthBar.Get();
    ASSERT_NE(bar, nullptr);
    // The file gives three numbers, and the fourth expected here is an alpha of 1. The car has not
    // been hit, so the fill shows the colour called "full".
    EXPECT_EQ(bar->FillImage->Color, engine::Color(0.1f, 0.2f, 0.9f, 1.0f)) << "a full bar";
  }
  // Both steps are needed to put things back: the replacement is dropped and then the data is read
  // again. Otherwise later tests in the same process would go on with 6 rounds.
  engine::DataFiles::ClearReplacements();
  EXPECT_TRUE(content::ReloadData().empty());
  EXPECT_EQ(content::Data().Ui.Hud.Rounds, 12);
}

// The panel shows the fields of the effects in use, read from the effect's own field list, and
// the next effect's once a button steps on.
TEST(HudTest, TheGunEffectsPanelShowsTheFieldsOfTheEffectsInUse) {
  RunningStage run;
  ASSERT_TRUE(content::ToggleGunFxPanel(run.scene()));
  run.world.Step(2);
  auto* panel = run.scene().FindFirst<game::GunFxDebug>();
  ASSERT_NE(panel, nullptr);
  engine::Transform& box = *panel->transform().Find("Box");
  // Finds the label anew at each call, so the text after a button press is the current one.
  auto text = [&](const char* name) { return box.Find(name)->sceneObject().GetComponent<engine::TextLabel>()->Text; };
  // The line break is part of what is searched for, so a count of 80 would not pass for 8.
  EXPECT_NE(text("FlashFields").find("Bursts[0].count: 8\n"), std::string::npos) << text("FlashFields");
  EXPECT_NE(text("HitFields").find("Bursts[0].count: 12\n"), std::string::npos) << text("HitFields");
  EXPECT_NE(text("FlashFields").find("EmitShape: sphere\n"), std::string::npos);
  // Raises the button's event directly, without going through Click. The flash steps from index 0
  // to 1 and its first burst from 8 to 14; the hit effect's goes from 12 to 20 in the same way
  // below.
  box.Find("NextFlash")->sceneObject().GetComponent<engine::Button>()->OnClick.Raise();
  EXPECT_EQ(panel->FlashIndex(), 1);
  EXPECT_NE(text("FlashFields").find("Bursts[0].count: 14\n"), std::string::npos) << text("FlashFields");
  box.Find("NextHit")->sceneObject().GetComponent<engine::Button>()->OnClick.Raise();
  EXPECT_NE(text("HitFields").find("Bursts[0].count: 20\n"), std::string::npos) << text("HitFields");
}

// Every shot's round shows while it flies; one that struck throws its sparks where it lands.
TEST(HudTest, AShotsRoundShowsInFlightAndSparksWhereItStruck) {
  RunningStage run;
  auto* tracers = run.stage.Gun->GetComponent<content::ShotTracers>();
  ASSERT_NE(tracers, nullptr);
  // There must be as many rounds as tracers, so that no tracer goes without one.
  ASSERT_EQ(tracers->Projectiles.size(), tracers->Tracers.size());
  engine::Input::PressFinger(0, {270, 400});
  int shownInFlight = 0, sparked = 0;
  // Steps one frame at a time, because a round that flies and lands within a longer step would
  // never be seen. Both sums count rounds in each frame, so one round in sight for five frames
  // adds five.
  for (int frame = 0; frame < 40; ++frame) {
    run.world.Step();
    for (const auto& p : tracers->Projectiles) {
      shownInFlight += p->Model->ActiveSelf();
      sparked += p->HitPs->IsPlaying();
    }
  }
  engine::Input::ReleaseFinger(0);
  // Time for the rounds still in the air to land. Until then Arrivals would trail behind Shots.
  run.world.Step(60);
  EXPECT_GT(shownInFlight, 0);
  EXPECT_EQ(tracers->Arrivals(), tracers->Shots()) << "every round landed";
  // The built-in aim at the screen's middle strikes the road ahead, so some rounds spark.
  EXPECT_GT(sparked, 0);
  for (const auto& p : tracers->Projectiles) EXPECT_FALSE(p->Model->ActiveSelf()) << "put away on landing";
}

// A biker's death throws its bike apart; the pieces lie about and are put away; a blast near the
// car jolts the camera and ends back where it rests.
TEST(HudTest, ABikersDeathThrowsItsWreckAndABlastNearTheCarJoltsTheCamera) {
  RunningStage run;
  game::Enemy* enemy = nullptr;
  // There is no break, so this ends with the last active biker in the list; any one will do.
  for (const auto& e : run.stage.Enemies->Enemies) {
    if (e && e->sceneObject().ActiveSelf()) enemy = e.Get();
  }
  ASSERT_NE(enemy, nullptr);
  auto* blast = enemy->GetComponent<content::DeathBlast>();
  ASSERT_NE(blast, nullptr);
  game::ExplosionMaker* wreck = blast->Wreck.Get();
  ASSERT_NE(wreck, nullptr);
  EXPECT_FALSE(wreck->sceneObject().ActiveSelf()) << "no wreck while the biker rides";
  blast->JoltDistance = 1e4f;  // whatever the biker's distance, this one counts as near
  engine::Transform& camera = engine::Camera::Main()->transform();
  // Both values are copied before the damage is done: the rotation to measure the shake against,
  // and below it the place of the bike, from which the flying pieces are measured.
  const engine::Quaternion rest = camera.LocalRotation();
  const engine::Vector3 bikeAt = enemy->BikeModelParent->transform().Position();
  // Far more than is needed, so that this single hit is sure to kill.
  enemy->TakeDamage(1000.0f);
  run.world.Step(3);
  EXPECT_TRUE(blast->WreckOut());
  EXPECT_EQ(blast->Jolts(), 1);
  EXPECT_GT(engine::Quaternion::Angle(camera.LocalRotation(), rest), 0.05f) << "the camera shakes";
  run.world.Step(40);
  float spread = 0.0f;
  // The largest distance of any piece is kept, so the check below asks that at least one flew more
  // than 1.5 away, not that each of them did.
  for (const auto& part : wreck->Parts) {
    EXPECT_EQ(part->transform().Parent(), nullptr) << "loose";
    spread = std::max(spread, engine::Vector3::Distance(part->transform().Position(), bikeAt));
  }
  EXPECT_GT(spread, 1.5f) << "the pieces flew apart";
  EXPECT_LT(engine::Quaternion::Angle(camera.LocalRotation(), rest), 0.01f) << "the jolt is short";
  // After the wreck is put away the pieces must hang under it again. Left loose, they would not be
  // hidden along with it.
  run.world.Step(60 * 3);
  EXPECT_FALSE(blast->WreckOut());
  EXPECT_FALSE(wreck->sceneObject().ActiveSelf());
  for (const auto& part : wreck->Parts) EXPECT_EQ(&part->transform().Parent()->sceneObject(), &wreck->sceneObject());
}

// How much of the screen an explosion covers: every live particle as a disc of its size at its
// depth, marked on a grid of 4-pixel cells, so overlapping particles count once.
struct Coverage {
  // Cells covered by one effect or more, each counted once. Layers that overlap share cells, so
  // the counts in `layers` can add up to more than this.
  int total = 0;
  std::vector<std::pair<std::string, int>> layers;  // per effect, alone
};

Coverage ScreenCoverage(const engine::SceneObject& blast) {
  const engine::Camera* camera = engine::Camera::Main();
  // One cell more than the division gives, so a last strip narrower than 4 pixels still has a
  // cell. A screen of 540 by 960 makes a grid of 136 by 241.
  const int w = engine::Screen::Width() / 4 + 1, h = engine::Screen::Height() / 4 + 1;
  // How many pixels a length of 1 covers at depth 1. With a height of 960 and a view angle of 60
  // degrees this is 480 / tan(30) = about 831, and dividing by a particle's depth gives its scale
  // there.
  const float pixelsPerUnit = 0.5f * static_cast<float>(engine::Screen::Height()) /
                              std::tan(camera->FieldOfView * 0.5f * engine::Mathf::Deg2Rad);
  std::vector<char> all(static_cast<size_t>(w * h), 0);
  std::vector<engine::ParticleEffect*> effects;
  blast.GetComponentsInChildren(effects, true);
  Coverage c;
  for (const engine::ParticleEffect* e : effects) {
    std::vector<char> own(all.size(), 0);
    const auto particles = e->Particles();
    for (int i = 0; i < e->ParticleCount(); ++i) {
      // Particles that have almost faded out are not counted, as they add nothing the player would
      // notice.
      if (particles[static_cast<size_t>(i)].color.a < 0.1f) continue;
      const engine::Vector3 p = camera->WorldToScreenPoint(e->WorldPosition(i));
      // Leaves out what is behind the camera or almost at it; the depth is divided by on the next
      // line, so a value near 0 would give a huge disc.
      if (p.z <= 0.1f) continue;
      // The radius in cells: half the size, scaled to pixels at this depth, then divided by 4. At
      // 831 pixels per unit, a particle of size 1 at depth 20 gets 0.5 * 831 / 20 / 4 = about 5.2
      // cells.
      const float r = 0.5f * particles[static_cast<size_t>(i)].size * pixelsPerUnit / p.z / 4.0f;
      // The reach is the radius cut to a whole number plus one, so the square searched below holds
      // the whole disc: a radius of 5.2 is searched 6 cells to each side.
      const int x0 = static_cast<int>(p.x / 4.0f), y0 = static_cast<int>(p.y / 4.0f), ri = static_cast<int>(r) + 1;
      // Both loops are cut to the grid, so a particle whose centre lies off the screen still marks
      // the part of its disc that is on it, and no index falls outside the arrays.
      for (int y = std::max(0, y0 - ri); y <= std::min(h - 1, y0 + ri); ++y) {
        for (int x = std::max(0, x0 - ri); x <= std::min(w - 1, x0 + ri); ++x) {
          const float dx = static_cast<float>(x - x0), dy = static_cast<float>(y - y0);
          // Marks the cell for this effect and for the whole blast together. At the centre both
          // distances are 0, so even a tiny particle on the grid covers one cell.
          if (dx * dx + dy * dy <= r * r) own[static_cast<size_t>(y * w + x)] = all[static_cast<size_t>(y * w + x)] = 1;
        }
      }
    }
    // Added even when the effect covers nothing, so the entries keep the order of the effects and
    // LargestCoverage can match them by index from frame to frame.
    c.layers.emplace_back(e->sceneObject().Name, static_cast<int>(std::count(own.begin(), own.end(), 1)));
  }
  c.total = static_cast<int>(std::count(all.begin(), all.end(), 1));
  return c;
}

// The most an explosion covers while it plays, with each layer's own most.
Coverage LargestCoverage(RunningStage& run, const engine::SceneObject& blast) {
  Coverage most;
  for (int frame = 0; frame < 90; ++frame) {
    run.world.Step();
    const Coverage now = ScreenCoverage(blast);
    // The first frame supplies the names and the starting counts; later frames only raise them.
    if (most.layers.empty()) most.layers = now.layers;
    // The whole and each layer are raised separately, so their largest values may come from
    // different frames and need not fit together as one picture.
    most.total = std::max(most.total, now.total);
    for (size_t i = 0; i < now.layers.size() && i < most.layers.size(); ++i)
      most.layers[i].second = std::max(most.layers[i].second, now.layers[i].second);
  }
  return most;
}

// A biker's death reads from the gunship: its fire, smoke and debris together cover at least a
// third of what a row's blast covers at the same distance from the camera, and each layer shows.
TEST(HudTest, ABikersBlastReadsFromTheGunshipBesideARowsBlast) {
  RunningStage run;
  run.world.Step(60);
  game::Enemy* enemy = nullptr;
  for (const auto& e : run.stage.Enemies->Enemies) {
    if (e && e->sceneObject().ActiveSelf()) enemy = e.Get();
  }
  ASSERT_NE(enemy, nullptr);
  engine::Transform& camera = engine::Camera::Main()->transform();
  const engine::SceneObject& bikerBlast = enemy->ExplosionPs->sceneObject();
  enemy->TakeDamage(1000.0f);
  // The offset is taken right after the hit, before LargestCoverage steps the game on for 90
  // frames. It is what lets the row's blast be put at the same distance later.
  const engine::Vector3 fromCamera = bikerBlast.transform().Position() - camera.Position();
  const Coverage biker = LargestCoverage(run, bikerBlast);

  // A row of the first kind, put where the biker's blast was as the camera sees it, going up.
  engine::SceneObject& row = run.scene().Instantiate(content::RowTemplates().front(), nullptr);
  auto* obstacle = row.GetComponent<game::Obstacle>();
  ASSERT_NE(obstacle, nullptr);
  engine::ParticleEffect* rowFire = obstacle->_explosionPosition.Get();
  ASSERT_NE(rowFire, nullptr);
  // Moves the row so that its fire, not its own origin, lands on the wanted point, by taking off
  // the fire's offset from the row. If the point is at 30 and the fire sits 2 ahead of the row,
  // the row goes to 28. The camera's position is read afresh because it may have moved since.
  row.transform().SetPosition(camera.Position() + fromCamera -
                              (rowFire->transform().Position() - row.transform().Position()));
  // The fire is played directly, so the row need not be shot first and just its explosion is
  // measured.
  rowFire->Play();
  const Coverage rowBlast = LargestCoverage(run, rowFire->sceneObject());

  for (const auto& [name, cells] : biker.layers) {
    std::printf("blast: biker %s covers %d cells\n", name.c_str(), cells);
    EXPECT_GT(cells, 0) << name << " shows";
  }
  // Printed on success as well, so the log shows how near the limit the blast is. The divisor is
  // at least 1, in case the row's blast covered nothing.
  std::printf("blast: biker %d cells, row %d cells at the same place (%.2f of it)\n", biker.total, rowBlast.total,
              static_cast<float>(biker.total) / static_cast<float>(std::max(1, rowBlast.total)));
  EXPECT_GE(biker.layers.size(), 3u) << "fire, smoke and debris";
  // The third is asked for by multiplying, which loses nothing to whole-number division: 40 cells
  // against 120 pass, 40 against 121 do not.
  EXPECT_GE(3 * biker.total, rowBlast.total);
  // A cell is 4 by 4 pixels, hence the 16. On a screen of 540 by 960 the limit is 518400 / 16 /
  // 100 = 324 cells.
  EXPECT_GE(biker.total, engine::Screen::Width() * engine::Screen::Height() / 16 / 100) << "at least 1% of the screen";
}

// A kill's "+1" rises from where the biker was on screen, not from somewhere else.
TEST(HudTest, AKillsCounterLabelRisesFromTheBikerOnScreen) {
  RunningStage run;
  run.world.Step(60 * 3);
  game::Enemy* enemy = nullptr;
  for (const auto& e : run.stage.Enemies->Enemies) {
    if (e && e->sceneObject().ActiveSelf()) enemy = e.Get();
  }
  ASSERT_NE(enemy, nullptr);
  engine::Camera* camera = engine::Camera::Main();
  // Worked out before the damage, while the biker is still at the place the label has to start
  // from.
  const engine::Vector3 bike = camera->WorldToScreenPoint(enemy->BikeModelParent->transform().Position());
  std::vector<game::TextEffect*> before;
  run.scene().FindAll(before);  // the gun may have shot a biker of its own already
  enemy->TakeDamage(1000.0f);
  std::vector<game::TextEffect*> labels;
  run.scene().FindAll(labels);
  // Leaves only the labels that came with this kill. No step is run since the first search, so
  // nothing else had a chance to add one.
  std::erase_if(labels, [&](game::TextEffect* label) { return std::ranges::find(before, label) != before.end(); });
  ASSERT_EQ(labels.size(), 1u);
  auto* rect = labels[0]->GetComponent<engine::RectTransform>();
  // The label's position is in canvas units and the biker's in pixels; the canvas scale turns the
  // first into the second, so that the two can be compared at any window size.
  const float scale = rect->GetCanvas()->ScaleFactor();
  const engine::Vector2 start = rect->AnchoredPosition * scale;
  EXPECT_NEAR(start.x, bike.x, 30.0f) << "bike at " << bike.x << ", " << bike.y;
  EXPECT_NEAR(start.y, bike.y, 60.0f) << "bike at " << bike.x << ", " << bike.y;
  run.world.Step(30);
  // `start` is already in pixels, so the new height is scaled too before the rise of more than 10
  // pixels is asked for.
  EXPECT_GT(rect->AnchoredPosition.y * scale, start.y + 10.0f) << "it rises";
}

// A coin's "+N" rises from the coin where it was shot, on screen.
TEST(HudTest, APickupsCounterLabelRisesFromThePickupOnScreen) {
  RunningStage run;
  engine::Camera* camera = engine::Camera::Main();
  game::LootObject* coin = nullptr;
  engine::Vector3 at;
  std::vector<game::LootObject*> loot;
  run.scene().FindAll(loot);
  for (game::LootObject* l : loot) {
    const engine::Vector3 p = camera->WorldToScreenPoint(l->transform().Position());
    // Takes a coin in front of the camera and well inside the picture, away from its edges, so the
    // place compared below is really on the screen.
    if (p.z > 0.0f && p.x > 40.0f && p.x < 500.0f && p.y > 100.0f && p.y < 900.0f) {
      coin = l;
      at = p;
      break;
    }
  }
  ASSERT_NE(coin, nullptr) << "a coin in sight";
  // The label is looked for without a step in between, so it is still where it began, and the coin
  // can still be read for its value below.
  coin->TakeDamage(1.0f);
  std::vector<game::TextEffect*> labels;
  run.scene().FindAll(labels);
  ASSERT_EQ(labels.size(), 1u);
  auto* rect = labels[0]->GetComponent<engine::RectTransform>();
  const engine::Vector2 start = rect->AnchoredPosition * rect->GetCanvas()->ScaleFactor();
  EXPECT_NEAR(start.x, at.x, 30.0f);
  EXPECT_NEAR(start.y, at.y, 30.0f);
  EXPECT_EQ(labels[0]->Text(), "+" + std::to_string(coin->CoinsValue));
}

// The frame-rate label is a tuning aid: hidden until asked for, and when shown it keeps clear of
// the health bar and the coin counter, in a tall window and in a short wide one.
TEST(HudTest, TheFrameRateLabelWaitsToBeAskedForAndNeverCoversTheHud) {
  RunningStage run;
  run.world.Step(2);
  run.world.world.DrawImmediate();
  EXPECT_EQ(engine::ImmediateGui::Count(), 0u) << "hidden by default";
  content::ToggleFrameRateLabel(run.scene());
  // The default given is the opposite of what is expected, so this passes only if the choice was
  // really stored. The check after the menu's switch does the same with a default of 1.
  EXPECT_EQ(engine::StoredSettings::GetInt("ShowFrameRate", 0), 1) << "the choice is kept";
  content::PauseMenu* menu = run.scene().FindFirst<content::PauseMenu>();
  ASSERT_NE(menu, nullptr);
  menu->OpenSettings();
  EXPECT_EQ(menu->FrameRateValue->Text, "ON") << "the settings panel shows what F2 chose";
  menu->ToggleFrameRate();
  EXPECT_EQ(engine::StoredSettings::GetInt("ShowFrameRate", 1), 0) << "and flips it from there";
  // Switches the label on again, since the checks below need it drawn.
  menu->ToggleFrameRate();
  menu->BackButton();
  game::HpBar* bar = run.stage.Car->HealthBar.Get();
  game::CoinCounter* coins = run.scene().FindFirst<game::CoinCounter>();
  ASSERT_NE(coins, nullptr);
  // Takes the rectangle of the slider's parent, not of the slider alone, as the area that the
  // label must leave free.
  auto* barRect = bar->Slider->sceneObject().transform().Parent()->sceneObject().GetComponent<engine::RectTransform>();
  auto* coinRect = coins->GetComponent<engine::RectTransform>();
  ASSERT_NE(barRect, nullptr);
  ASSERT_NE(coinRect, nullptr);
  // Strict comparisons, so rectangles that only touch do not overlap: one ending at 100 and
  // another starting at 100 are clear of each other.
  auto overlaps = [](const engine::Rect& a, const engine::Rect& b) {
    return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
  };
  for (const auto& [w, h] : {std::pair{540, 960}, std::pair{225, 400}}) {
    SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
    engine::Screen::SetSize(w, h);
    // The steps come after the change of size and before drawing, so the rectangles compared below
    // belong to the new window.
    run.world.Step(2);
    run.world.world.DrawImmediate();
    // Exactly one label must have been drawn, and the lines below read it by index 0.
    ASSERT_EQ(engine::ImmediateGui::Count(), 1u);
    const engine::Rect label = engine::ImmediateGui::At(0).ScreenRect;
    EXPECT_FALSE(overlaps(label, barRect->ScreenRect()));
    EXPECT_FALSE(overlaps(label, coinRect->ScreenRect()));
    // The text has to fit the height of its own box, with one pixel allowed for rounding;
    // otherwise it could reach the bar even though the boxes are clear of each other.
    EXPECT_LE(static_cast<float>(engine::ImmediateGui::At(0).FontSize), label.height + 1.0f);
  }
  content::ToggleFrameRateLabel(run.scene());
  run.world.Step(2);
  // Empties the list left by the earlier drawing, so the count below can only come from the draw
  // that follows.
  engine::ImmediateGui::Clear();
  run.world.world.DrawImmediate();
  EXPECT_EQ(engine::ImmediateGui::Count(), 0u) << "and hidden again";
}

TEST(HudTest, AHitFlashesTheBikerAndItsExplosionPlaysEveryLayer) {
  RunningStage run;
  game::Enemy* enemy = nullptr;
  for (const auto& e : run.stage.Enemies->Enemies) {
    if (e && e->sceneObject().ActiveSelf()) enemy = e.Get();
  }
  ASSERT_NE(enemy, nullptr);
  auto* flash = enemy->GetComponent<content::HitFlash>();
  ASSERT_NE(flash, nullptr);
  // A hit the biker survives: it must flash, and the count of one blast further down shows that
  // this hit did not set off the explosion.
  enemy->TakeDamage(35.0f);
  run.world.Step(1);
  EXPECT_TRUE(flash->Flashing());
  std::vector<engine::MeshRenderer*> parts;
  enemy->BikeModelParent->GetComponentsInChildren(parts, true);
  ASSERT_FALSE(parts.empty());
  // The flash lies over the part's own colour as an override and does not change its material, so
  // ending it only means clearing the override.
  EXPECT_TRUE(parts.front()->ColorOverride.has_value());
  run.world.Step(10);
  EXPECT_FALSE(flash->Flashing());
  EXPECT_FALSE(parts.front()->ColorOverride.has_value()) << "the biker's own colours come back";

  // The chain sits on the same object as the main explosion effect and holds the two further
  // layers that must play along with it.
  auto* chain = enemy->ExplosionPs->GetComponent<content::BurstChain>();
  ASSERT_NE(chain, nullptr);
  ASSERT_EQ(chain->Layers.size(), 2u);
  auto* blast = enemy->GetComponent<content::DeathBlast>();
  ASSERT_NE(blast, nullptr);
  enemy->TakeDamage(100.0f);  // blows it up
  run.world.Step(2);
  EXPECT_EQ(blast->Blasts(), 1);
  EXPECT_TRUE(enemy->ExplosionPs->IsPlaying());
  for (const auto& layer : chain->Layers) EXPECT_TRUE(layer->IsPlaying()) << layer->sceneObject().Name;
}

}  // namespace
