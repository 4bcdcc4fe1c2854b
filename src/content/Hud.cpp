/*
 * Builds the display as a tree of rects, images and labels under one root, then leaves it to game
 * components to keep it current. Each part's helper makes its objects from the outside in and adds
 * the driving component last, because that component takes references to the pieces made before
 * it. The coin counter and ammo row are complete once built, while the help bubble and health bar
 * are returned so that the car can hold them. Colours and some of the layout come from the style
 * data; the other offsets are fixed here and depend on one another.
 */
#include "content/Hud.h"

#include <string>
#include <vector>

#include "content/GameData.h"
#include "content/UiParts.h"
#include "gunship/GunshipController.h"
#include "hud/AmmoBelt.h"
#include "hud/BulletDisplay.h"
#include "hud/CoinCounter.h"
#include "hud/HpBar.h"
#include "hud/PopUpLabel.h"
#include "movement/Car.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimationPlayer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextLabel.h"

namespace content {

using engine::Color;
using engine::SceneObject;
using engine::Vector2;

namespace {

// The display's look and layout: data/ui.json's (canvas units of a 540 x 960 screen).
const UiData::HudData& HudStyle() { return Data().Ui.Hud; }

SceneObject& Child(SceneObject& parent, const std::string& name) {
  return parent.scene().CreateObject(name, &parent.transform());
}

engine::TextLabel& HudLabel(SceneObject& o, const std::string& text, int size, Color color,
                            engine::TextAlignment align = engine::TextAlignment::MiddleCenter) {
  return o.AddComponent<engine::TextLabel>([&](engine::TextLabel& t) {
    t.Text = text;
    t.FontSize = size;
    t.Color = color;
    t.Alignment = align;
  });
}

// The car's bar on a canvas of its own, which the car switches on when it drives and off when it
// dies; a pop-up beside it counts every hit.
game::HpBar& MakeHealthBar(SceneObject& hud) {
  SceneObject& root = Child(hud, "CarHealth");
  AddRect(root, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  auto& canvas = root.AddComponent<engine::Canvas>();
  canvas.SortOrder = -1;  // under the panels, which shade it between runs
  canvas.SetEnabled(false);
  SceneObject& back = Child(root, "Bar");
  AddRect(back, {0.5f, 1}, {0.5f, 1}, HudStyle().BarAt, HudStyle().BarSize);
  AddImage(back, HudStyle().Back);
  SceneObject& area = Child(back, "FillArea");
  // The negative size shrinks the stretched area by 8 units in all, which leaves a 4 unit rim of
  // the backing around the fill.
  AddRect(area, {0, 0}, {1, 1}, {0, 0}, {-8, -8});
  SceneObject& fill = Child(area, "Fill");
  // Starts with no width at the area's left edge; the left-hand pivot keeps that edge in place as
  // the slider widens it.
  auto& fillRect = AddRect(fill, {0, 0}, {0, 1}, {0, 0}, {0, 0}, {0, 0.5f});
  auto& fillImage = AddImage(fill, HudStyle().Full);
  auto& slider = area.AddComponent<engine::Slider>([&](engine::Slider& s) {
    s.FillRect = fillRect;
    s.FillImage = fillImage;
  });
  // The caption and the number sit on the bar itself, readable over any sky or snow.
  SceneObject& caption = Child(back, "Caption");
  // Caption and number share the same full-width box, inset 12 units at each end, and stay apart
  // only by their opposite alignment. Longer text in either can run into the other.
  AddRect(caption, {0, 0}, {1, 1}, {0, 0}, {-24, 0});
  HudLabel(caption, "CONVOY", 20, HudStyle().Text, engine::TextAlignment::MiddleLeft);
  SceneObject& number = Child(back, "Number");
  AddRect(number, {0, 0}, {1, 1}, {0, 0}, {-24, 0});
  auto& numberLabel = HudLabel(number, "100", 22, HudStyle().Text, engine::TextAlignment::MiddleRight);
  SceneObject& pop = Child(root, "PopUp");
  // Half the bar's width plus 40, half the pop-up's own 80, puts the two edge to edge: for a bar
  // 200 wide the centre moves 140 to the right and the pop-up covers 100 to 180.
  AddRect(pop, {0.5f, 1}, {0.5f, 1}, HudStyle().BarAt + Vector2{HudStyle().BarSize.x * 0.5f + 40, 0}, {80, 34});
  SceneObject& popText = Child(pop, "Label");
  AddRect(popText, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {80, 34});
  // Empty and fully transparent, so nothing shows beside the bar before the first hit.
  auto& popLabel = HudLabel(popText, "", 28, Color::Clear);
  auto& popUp = pop.AddComponent<game::PopUpLabel>([&](game::PopUpLabel& p) {
    p.Duration = 1.2f;
    p.PopLabel = popLabel;
    p.PopLabelHeight = 34.0f;
    p.ExpCurve = engine::Curve::EaseInOut(0, 0, 1, 1);
  });
  return root.AddComponent<game::HpBar>([&](game::HpBar& b) {
    b.Canvas = canvas;
    b.ChangeColor = true;
    b.FillImage = fillImage;
    // Colour keys run from an empty bar at 0 to a full one at 1, with Half exactly at the middle;
    // the single alpha key keeps the fill opaque throughout.
    b.FillColor.SetKeys({{HudStyle().Empty, 0.0f}, {HudStyle().Half, 0.5f}, {HudStyle().Full, 1.0f}}, {{1.0f, 0.0f}});
    b.Slider = slider;
    b.NumberLabel = numberLabel;
    b.ChangeDur = 0.4f;
    b.EaseCurve = engine::Curve::EaseInOut(0, 0, 1, 1);
    b.DamagePopUp = popUp;
  });
}

// "Protect the convoy" pops in under the bar when a run starts, holds, and fades away.
engine::AnimationPlayer& MakeHelpBubble(SceneObject& hud) {
  using P = engine::AnimationClip::Property;
  SceneObject& bubble = Child(hud, "HelpBubble");
  AddRect(bubble, {0.5f, 1}, {0.5f, 1}, HudStyle().BubbleAt, {380, 58});
  // Backing and text both start at zero alpha, which hides the bubble until its clip plays.
  AddImage(bubble, Color(HudStyle().Bubble.r, HudStyle().Bubble.g, HudStyle().Bubble.b, 0.0f));
  SceneObject& text = Child(bubble, "Text");
  AddRect(text, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  HudLabel(text, "PROTECT THE CONVOY!", 28,
           Color(HudStyle().BubbleText.r, HudStyle().BubbleText.g, HudStyle().BubbleText.b, 0.0f));
  const float t = HudStyle().BubbleSeconds;
  // Fades in over 0.25 seconds and out over the last 0.6: with t at 3 it holds from 0.25 to 2.4.
  // BubbleSeconds has to be above 0.85, or the hold's end key falls before its start key.
  const engine::Curve fade{{0.0f, 0.0f}, {0.25f, 1.0f}, {t - 0.6f, 1.0f}, {t, 0.0f}};
  engine::AnimationClip show("Show", t);
  // An empty path animates the bubble itself and "Text" its child, so that name must match the
  // object created above. The backing peaks at 0.92 to stay slightly see-through.
  show.SetCurve("", P::ColorA, engine::Curve{{0.0f, 0.0f}, {0.25f, 0.92f}, {t - 0.6f, 0.92f}, {t, 0.0f}});
  show.SetCurve("Text", P::ColorA, fade);
  show.SetCurve("", P::PositionY, engine::Curve{{0.0f, -12.0f}, {0.25f, 0.0f}, {t, 0.0f}});
  return bubble.AddComponent<engine::AnimationPlayer>([&](engine::AnimationPlayer& p) {
    // Enabling the bubble does not start it; whoever holds the returned player has to play the
    // clip.
    p.PlayOnEnable = false;
    p.AddClip(std::move(show));
  });
}

void MakeCoinCounter(SceneObject& hud) {
  SceneObject& root = Child(hud, "CoinCounter");
  AddRect(root, {1, 1}, {1, 1}, {-86, -44}, {150, 44});
  AddImage(root, HudStyle().Back);
  SceneObject& icon = Child(root, "Icon");
  AddRect(icon, {0, 0.5f}, {0, 0.5f}, {24, 0}, {26, 26});
  AddImage(icon, HudStyle().Coin);
  SceneObject& count = Child(root, "Count");
  // Clears the icon, which ends 37 units in: the box is 150 - 52 = 98 wide and shifted 22 right,
  // so it runs from 48 to 146.
  AddRect(count, {0, 0}, {1, 1}, {22, 0}, {-52, 0});
  auto& label = HudLabel(count, "0", 28, HudStyle().Coin, engine::TextAlignment::MiddleLeft);
  root.AddComponent<game::CoinCounter>([&](game::CoinCounter& c) { c.CountLabel = label; });
}

void MakeAmmoRow(SceneObject& hud, game::GunshipController& gun) {
  SceneObject& row = Child(hud, "AmmoRow");
  AddRect(row, {0, 0}, {0, 0}, {20, 36}, {static_cast<float>(HudStyle().Rounds) * 14.0f, 30}, {0, 0.5f});
  std::vector<engine::Ref<engine::Image>> rounds;
  for (int i = 0; i < HudStyle().Rounds; ++i) {
    SceneObject& round = Child(row, "Round" + std::to_string(i));
    // A 9 unit round on a 14 unit pitch leaves gaps of 5. The row's width uses the same pitch, so
    // change both together: ten rounds take 140 units, with the last centred at 131.
    AddRect(round, {0, 0.5f}, {0, 0.5f}, {5.0f + 14.0f * static_cast<float>(i), 0}, {9, 28});
    rounds.emplace_back(AddImage(round, HudStyle().Round));
  }
  auto& display = row.AddComponent<game::BulletDisplay>([&](game::BulletDisplay& d) {
    d.BulletImgs = rounds;
    d.ActiveColor = HudStyle().Round;
    d.InactiveColor = HudStyle().Spent;
  });
  row.AddComponent<game::AmmoBelt>([&](game::AmmoBelt& b) {
    b.Gun = gun;
    b.Display = display;
    // The same count that built the images, so the belt and the display agree on how many rounds
    // there are.
    b.Rounds = HudStyle().Rounds;
  });
}

}  // namespace

void MakeHud(engine::Scene& scene, SceneObject& canvas, game::Car& car, game::GunshipController& gun) {
  SceneObject& hud = scene.CreateObject("Hud", &canvas.transform());
  // Stretched over the whole canvas, so the corner and edge anchors of the parts refer to the
  // canvas's own.
  AddRect(hud, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  MakeCoinCounter(hud);
  MakeAmmoRow(hud, gun);
  car._helpBubble = MakeHelpBubble(hud);
  car.HealthBar = MakeHealthBar(hud);
}

}  // namespace content
