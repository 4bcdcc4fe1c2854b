#pragma once
// Ready-made particle effects for the stage's templates: one-shot bursts (a sphere of sparks that
// fades out) and soft looping glows.
#include <string>

#include "content/BurstChain.h"

#include "platform/effects/ParticleEffect.h"
#include "platform/math/Gradient.h"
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
    p.ColorOverLifetime = engine::Gradient();
    p.ColorOverLifetime->SetKeys({{engine::Color(1.0f, 0.95f, 0.6f, 1.0f), 0.0f},
                                  {fire, 0.35f},
                                  {engine::Color(0.62f, 0.3f, 0.12f, 1.0f), 1.0f}},
                                 {{1.0f, 0.0f}, {0.9f, 0.5f}, {0.0f, 1.0f}});
  });
  engine::ParticleEffect& smoke =
      AddEffect(root, "Smoke", engine::Color(0.5f, 0.48f, 0.46f, 0.7f), count / 2, 3.0f * scale, 2.4f * scale, 1.8f);
  smoke.RandomSeed = 0x5e0c;
  smoke.GravityModifier = -0.12f;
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
