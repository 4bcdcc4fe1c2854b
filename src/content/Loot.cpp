/*
 * Sets coins along the road and builds the texts that show what was collected. MakeLoot steps
 * along the road's length and MakeCoin makes a holder turned to the road with a spinning coin
 * under it, whose LootObject carries the value range, sound, burst and floating text. FloatingText
 * rises and fades by itself, then retires to the scene's spawn pool, so it resets its state when
 * enabled. MakeCounterLabels is independent of the coins and puts a pool of screen labels under
 * the canvas.
 */
#include "content/Loot.h"

#include <cmath>

#include "content/Assets.h"
#include "content/Bursts.h"
#include "content/GameData.h"
#include "content/ModelParts.h"
#include "content/Road.h"
#include "content/Sounds.h"
#include "gunship/Rotate.h"
#include "hud/TextEffect.h"
#include "loot/CounterEffectsPool.h"
#include "loot/LootObject.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimationPlayer.h"
#include "platform/effects/SpawnPool.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Layers.h"
#include "platform/render/Camera.h"
#include "platform/base/Time.h"
#include "platform/services/Random.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text3D.h"
#include "platform/ui/TextLabel.h"

namespace content {

using engine::Color;
using engine::SceneObject;
using engine::Vector3;

namespace {

// The floating value over collected loot: rises, faces the camera, fades and is gone (back to
// the scene's pool, which shows it again over the next coin).
class FloatingText : public engine::Behaviour {
 public:
  // Rise is in scene units per second and Life in seconds, since Tick works them against the frame
  // time.
  float Rise = Data().PickUps.Loot.TextRise;
  float Life = Data().PickUps.Loot.TextLife;

  void OnCreate() override {
    // Remembers the starting alpha, because Tick overwrites the colour. Without it a text taken
    // from the pool again would come back as faded as it left.
    if (const engine::Text3D* text = GetComponent<engine::Text3D>()) _alpha = text->Color.a;
  }
  void OnEnable() override {
    _age = 0.0f;
    if (engine::Text3D* text = GetComponent<engine::Text3D>()) text->Color.a = _alpha;
  }

  void Tick() override {
    _age += engine::Time::DeltaTime();
    transform().Translate(Vector3::Up() * (Rise * engine::Time::DeltaTime()));
    // Taking over the camera's rotation keeps the text parallel to the view, rather than aimed at
    // the camera's position. Without a main camera the text keeps the rotation it has.
    if (const engine::Camera* camera = engine::Camera::Main()) transform().SetRotation(camera->transform().Rotation());
    if (engine::Text3D* text = GetComponent<engine::Text3D>()) {
      // Fades in a straight line: with a Life of 2 seconds, an age of 0.5 gives an alpha of 0.75.
      // The clamp covers the last frame, where the age can pass Life and the result would be
      // negative.
      text->Color.a = std::max(0.0f, 1.0f - _age / Life);
    }
    if (_age >= Life) engine::SpawnPool::Of(scene()).Retire(sceneObject());
  }

 private:
  float _age = 0.0f;
  float _alpha = 1.0f;
};

struct LootLook {
  std::shared_ptr<const engine::Mesh> Coin =
      std::make_shared<const engine::Mesh>(engine::Mesh::Cylinder(0.6f, 0.16f, 20));
  std::shared_ptr<engine::Material> Gold = [] {
    auto m = std::make_shared<engine::Material>(Color(1.0f, 0.8f, 0.15f, 1.0f), nullptr, "Gold");
    return m;
  }();
  std::shared_ptr<const engine::Texture> CoinIcon =
      std::make_shared<const engine::Texture>(engine::Texture::SolidColor(Color(1.0f, 0.8f, 0.15f, 1.0f)));
  // Built on the first call and kept from then on, so the coins share one mesh and one material
  // and the counter labels one icon.
  static const LootLook& Get() {
    static const LootLook look;
    return look;
  }
};

// The Text3D is added ahead of FloatingText, whose OnCreate and OnEnable look for it on the same
// object.
engine::Template ValueTextTemplate() {
  return {"LootValue", [](SceneObject& root) {
            root.AddComponent<engine::Text3D>([](engine::Text3D& t) {
              t.Color = Color(1.0f, 0.92f, 0.2f, 1.0f);
              t.CharacterSize = 0.04f;
              t.FontSize = 48;
            });
            root.AddComponent<FloatingText>();
          }};
}

void MakeCoin(engine::Scene& scene, SceneObject& parent, const engine::RoadPath& road, float d, int index) {
  const LootLook& look = LootLook::Get();
  // Picks a random place across the road, keeping 2 units in from both edges. A half width of 8
  // would give a range from -6 to 6.
  const float lane = engine::Random::Range(-kRoadHalfWidth + 2.0f, kRoadHalfWidth - 2.0f);
  SceneObject& holder = scene.CreateObject("Loot" + std::to_string(index), &parent.transform());
  // Starts from the centre line at distance d, moves sideways along the road's normal by the lane
  // offset, then up to the hovering height.
  holder.transform().SetPosition(road.PointAtDistance(d) + road.NormalAtDistance(d) * lane +
                                 Vector3::Up() * Data().PickUps.Loot.Height);
  // The holder takes the road's direction so that the coin's own rotation can be the same for each
  // coin, wherever the road bends.
  holder.transform().SetRotation(engine::Quaternion::LookRotation(road.DirectionAtDistance(d), Vector3::Up()));
  SceneObject& coin = scene.CreateObject("Coin", &holder.transform());
  // The layer is set on the coin and not on the holder, because the collider sits on the coin.
  coin.Layer = kLootLayer;
  // The disc stands up facing along the road and spins about the vertical.
  coin.transform().SetLocalRotation(engine::Quaternion::Euler(90.0f, 0.0f, 0.0f));
  AddModel(coin, look.Coin, look.Gold);
  // The box is larger than the disc in each direction, so a shot passing close beside the coin
  // still hits it.
  coin.AddComponent<engine::BoxCollider>([](engine::BoxCollider& b) { b.Size = {1.8f, 0.8f, 1.8f}; });
  // The quarter turn about x has laid the coin's own z axis along the vertical, which is why the
  // spin is given on z.
  coin.AddComponent<game::Rotate>([](game::Rotate& r) { r._rotateVector = {0.0f, 0.0f, 4.0f}; });
  coin.AddComponent<game::LootObject>([&](game::LootObject& l) {
    l.lootType = game::LootType::Money;
    l.lootValueMin = Data().PickUps.Loot.ValueMin;
    l.lootValueMax = Data().PickUps.Loot.ValueMax;
    l.playAudio = true;
    l.collectClip = Sounds::Get().Coin;
    l.showEffects = true;
    l.lootCollectEffect = BurstTemplate("LootBurst", Color(1.0f, 0.85f, 0.2f, 1.0f), 30, 6.0f, 0.45f, 0.6f);
    l.displayValue = true;
    l.valueText = ValueTextTemplate();
    l.valuePrefix = "+";
  });
}

}  // namespace

void MakeLoot(engine::Scene& scene, const engine::RoadPath& road) {
  SceneObject& root = scene.CreateObject("Loot");
  int index = 0;
  // With a first coin at 40, a spacing of 25 and a road of 100, coins stand at 40, 65 and 90. A
  // coin exactly at the road's length is left out, since on a loop that is the start again. The
  // spacing must be above zero for the loop to end.
  for (float d = Data().PickUps.Loot.FirstAt; d < road.Length(); d += Data().PickUps.Loot.Spacing)
    MakeCoin(scene, root, road, d, index++);
}

namespace {

engine::Template CounterLabelTemplate() {
  return {"CounterLabel", [](SceneObject& root) {
            using P = engine::AnimationClip::Property;
            engine::Scene& scene = root.scene();
            root.AddComponent<engine::RectTransform>([](engine::RectTransform& r) {
              // Both anchors sit in the parent's bottom-left corner, so a label's anchored
              // position is measured from there.
              r.AnchorMin = r.AnchorMax = {0.0f, 0.0f};
              r.SizeDelta = {160.0f, 60.0f};
            });
            SceneObject& text = scene.CreateObject("Text", &root.transform());
            text.AddComponent<engine::RectTransform>([](engine::RectTransform& r) { r.StretchToParent(); });
            auto& label = text.AddComponent<engine::TextLabel>([](engine::TextLabel& t) {
              t.FontSize = 40;
              t.Text = "+1";
            });
            SceneObject& coins = scene.CreateObject("Coin", &root.transform());
            coins.AddComponent<engine::RectTransform>([](engine::RectTransform& r) {
              r.AnchoredPosition = {62.0f, 0.0f};
              r.SizeDelta = {26.0f, 26.0f};
            });
            coins.AddComponent<engine::Image>([](engine::Image& i) { i.Texture = LootLook::Get().CoinIcon; });
            // The label holds, then fades (the interface lays out by rectangle, so colour is what moves).
            root.AddComponent<engine::AnimationPlayer>([](engine::AnimationPlayer& a) {
              // Enabling a pooled label does not start the fade by itself; the clip has to be
              // played on request.
              a.PlayOnEnable = false;
              engine::AnimationClip clip("Pop", Data().PickUps.Loot.CounterClip);
              // "Text" has to match the name of the child created above, because the curve finds
              // its target by name. Alpha stays at 1 until 0.6 seconds and reaches 0 at the clip's
              // end, so with a clip of 1 second it is about half at 0.8. The clip length must be
              // above 0.6 to keep the keys in order.
              clip.SetCurve("Text", P::ColorA,
                            engine::Curve{{0.0f, 1.0f}, {0.6f, 1.0f}, {Data().PickUps.Loot.CounterClip, 0.0f}});
              a.AddClip(clip);
            });
            root.AddComponent<game::TextEffect>([&](game::TextEffect& e) {
              e._text = label;
              e._coins = coins;
              e.RiseSpeed = 80.0f;
            });
          }};
}

}  // namespace

void MakeCounterLabels(engine::Scene& scene, SceneObject& canvas) {
  SceneObject& layer = scene.CreateObject("CounterEffects", &canvas.transform());
  // The layer covers the whole canvas, so the labels' bottom-left anchor is also the canvas
  // corner.
  layer.AddComponent<engine::RectTransform>([](engine::RectTransform& r) { r.StretchToParent(); });
  layer.AddComponent<game::CounterEffectsPool>([](game::CounterEffectsPool& p) {
    p._counterEffectTemplate = CounterLabelTemplate();
    p._poolCount = Data().PickUps.Loot.CounterPool;
  });
}

}  // namespace content
