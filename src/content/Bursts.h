#pragma once
// Ready-made particle effects for the stage's templates: one-shot bursts (a sphere of sparks that
// fades out), soft looping glows, and smoke that rises, swells and thins out. Fire and sparks add
// their light to what is behind them; smoke, dust and debris lie over it.
#include <string>

#include "content/BurstChain.h"

#include "platform/effects/ParticleEffect.h"
#include "platform/math/Curve.h"
#include "platform/math/Gradient.h"
#include "platform/math/Quaternion.h"
#include "platform/runtime/Scene.h"
#include "platform/runtime/SceneObject.h"
#include "platform/runtime/Template.h"

namespace content {

// Sets `p` up as a burst of `count` particles that plays on enable (or not) and does not loop.
inline void SetUpBurst(engine::ParticleEffect& p, engine::Color color, int count, float speed, float size,
                       float lifetime, bool playOnEnable) {
  p.PlayOnEnable = playOnEnable;
  p.Looping = false;
  p.Duration = lifetime;
  p.RateOverTime = 0.0f;
  p.Bursts = {{0.0f, count}};
  p.StartColor = color;
  p.StartSpeed = {speed * 0.5f, speed};
  p.StartSize = {size * 0.6f, size};
  p.StartLifetime = {lifetime * 0.6f, lifetime};
  p.EmitShape = engine::ParticleEffect::Shape::Sphere;
  p.SimulationSpace = engine::ParticleEffect::Space::World;
  p.MaxParticles = count * 2;
  p.ColorOverLifetime = engine::Gradient(color, engine::Color(color.r, color.g, color.b, 0.0f));
}

// A template whose root is such a burst, playing as soon as it is made.
inline engine::Template BurstTemplate(std::string name, engine::Color color, int count, float speed, float size,
                                      float lifetime) {
  return {std::move(name), [=](engine::SceneObject& root) {
            root.AddComponent<engine::ParticleEffect>(
                [&](engine::ParticleEffect& p) { SetUpBurst(p, color, count, speed, size, lifetime, true); });
          }};
}

// A child of `parent` holding a burst of `burst` particles that plays when asked.
inline engine::ParticleEffect& AddEffect(engine::SceneObject& parent, const std::string& name, engine::Color color,
                                         int burst, float speed, float size, float lifetime) {
  engine::SceneObject& o = parent.scene().CreateObject(name, &parent.transform());
  return o.AddComponent<engine::ParticleEffect>([&](engine::ParticleEffect& p) {
    SetUpBurst(p, color, burst, speed, size, lifetime, false);
    p.Duration = 0.3f;
  });
}

// A looping glow that rises slowly from its object while its emission is on.
inline engine::ParticleEffect& AddGlow(engine::SceneObject& parent, const std::string& name, engine::Color color,
                                       float rate, float size) {
  engine::SceneObject& o = parent.scene().CreateObject(name, &parent.transform());
  return o.AddComponent<engine::ParticleEffect>([&](engine::ParticleEffect& p) {
    p.PlayOnEnable = true;
    p.Looping = true;
    p.Duration = 1.0f;
    p.RateOverTime = rate;
    p.StartColor = color;
    p.StartSpeed = {0.4f, 1.2f};
    p.StartSize = {size * 0.5f, size};
    p.StartLifetime = {0.6f, 1.0f};
    p.EmitShape = engine::ParticleEffect::Shape::Cone;
    p.Angle = 20.0f;
    p.Radius = 0.4f;
    p.SimulationSpace = engine::ParticleEffect::Space::World;
    p.MaxParticles = static_cast<int>(rate * 1.5f) + 4;
    p.ColorOverLifetime = engine::Gradient(color, engine::Color(color.r, color.g, color.b, 0.0f));
  });
}

// Makes `p` smoke: it drifts up as it goes, swells to twice its start size on the way and thins
// to nothing by the end of its life, starting from the colour it has.
inline void SetUpSmoke(engine::ParticleEffect& p) {
  p.BlendMode = engine::ParticleEffect::Blend::Alpha;
  p.GravityModifier = -0.3f;
  p.SizeOverLifetime = engine::Curve::Linear(0.0f, 0.7f, 1.0f, 2.0f);
  p.ColorOverLifetime = engine::Gradient();
  p.ColorOverLifetime->SetKeys({{engine::Color::White, 0.0f}, {engine::Color(0.8f, 0.8f, 0.8f, 1.0f), 1.0f}},
                               {{0.6f, 0.0f}, {1.0f, 0.12f}, {0.55f, 0.5f}, {0.0f, 1.0f}});
}

// A fire on a wreck for `seconds`: small flames licking up and a column of dark smoke over them,
// both playing whenever their object comes on; the last smoke is gone a second after the fire ends.
inline void AddWreckFire(engine::SceneObject& parent, float seconds) {
  engine::ParticleEffect& flames = AddGlow(parent, "Flames", engine::Color(1.0f, 0.5f, 0.12f, 0.9f), 26.0f, 0.7f);
  flames.Looping = false;
  flames.Duration = seconds;
  flames.StartLifetime = {0.3f, 0.5f};
  flames.StartSpeed = {0.8f, 1.8f};
  flames.Radius = 0.35f;
  flames.RandomSeed = 0xf1a3;
  flames.BlendMode = engine::ParticleEffect::Blend::Additive;
  flames.SizeOverLifetime = engine::Curve::Linear(0.0f, 1.0f, 1.0f, 0.4f);
  flames.transform().SetLocalRotation(engine::Quaternion::Euler(-90.0f, 0.0f, 0.0f));  // the cone points up
  engine::ParticleEffect& smoke = AddGlow(parent, "Smoke", engine::Color(0.2f, 0.19f, 0.18f, 0.8f), 14.0f, 1.1f);
  smoke.Looping = false;
  smoke.Duration = seconds;
  smoke.StartLifetime = {0.7f, 0.95f};
  smoke.StartSpeed = {1.2f, 2.0f};
  smoke.RandomSeed = 0x5307;
  smoke.MaxParticles = 24;
  SetUpSmoke(smoke);
  smoke.transform().SetLocalPosition({0.0f, 0.5f, 0.0f});
  smoke.transform().SetLocalRotation(engine::Quaternion::Euler(-90.0f, 0.0f, 0.0f));
}

// A whole explosion under `parent`: a fireball that the game plays, and with it (through a
// BurstChain) a slow cloud of smoke and a spray of dark debris that falls back. `scale` sizes all.
// Every layer keeps its own random stream, so how an explosion looks never moves the game's dice.
inline engine::ParticleEffect& AddExplosion(engine::SceneObject& parent, const std::string& name, engine::Color fire,
                                            int count, float scale, engine::Color debris) {
  engine::SceneObject& root = parent.scene().CreateObject(name, &parent.transform());
  engine::ParticleEffect& lead = root.AddComponent<engine::ParticleEffect>([&](engine::ParticleEffect& p) {
    SetUpBurst(p, fire, count, 10.0f * scale, 1.3f * scale, 0.7f, false);
    p.Duration = 0.3f;
    p.RandomSeed = 0xf12e;
    p.BlendMode = engine::ParticleEffect::Blend::Additive;
    p.ColorOverLifetime = engine::Gradient();
    p.ColorOverLifetime->SetKeys({{engine::Color(1.0f, 0.95f, 0.6f, 1.0f), 0.0f},
                                  {fire, 0.35f},
                                  {engine::Color(0.62f, 0.3f, 0.12f, 1.0f), 1.0f}},
                                 {{1.0f, 0.0f}, {0.9f, 0.5f}, {0.0f, 1.0f}});
  });
  engine::ParticleEffect& smoke =
      AddEffect(root, "Smoke", engine::Color(0.5f, 0.48f, 0.46f, 0.7f), count / 2, 2.0f * scale, 2.0f * scale, 1.8f);
  smoke.RandomSeed = 0x5e0c;
  SetUpSmoke(smoke);
  engine::ParticleEffect& bits = AddEffect(root, "Debris", debris, count / 3 + 4, 12.0f * scale, 0.35f * scale, 1.3f);
  bits.RandomSeed = 0xdeb1;
  bits.GravityModifier = 1.6f;
  bits.ColorOverLifetime = engine::Gradient(debris, engine::Color(debris.r, debris.g, debris.b, 0.6f));
  root.AddComponent<BurstChain>([&](BurstChain& c) {
    c.Lead = lead;
    c.Layers = {smoke, bits};
  });
  return lead;
}

}  // namespace content
