#pragma once
// Ready-made particle effects for the stage's templates: one-shot bursts and soft looping glows.
#include <string>

#include "platform/effects/ParticleEffect.h"
#include "platform/math/Color.h"
#include "platform/runtime/Scene.h"
#include "platform/runtime/SceneObject.h"

namespace content {

// A one-shot burst of `burst` particles flying out in every direction, fading as they age.
inline engine::ParticleEffect& AddEffect(engine::SceneObject& parent, const std::string& name, engine::Color color,
                                         int burst, float speed, float size, float lifetime) {
  engine::SceneObject& o = parent.scene().CreateObject(name, &parent.transform());
  return o.AddComponent<engine::ParticleEffect>([&](engine::ParticleEffect& p) {
    p.PlayOnEnable = false;
    p.Looping = false;
    p.Duration = 0.3f;
    p.RateOverTime = 0.0f;
    p.Bursts = {{0.0f, burst}};
    p.StartColor = color;
    p.StartSpeed = {speed * 0.5f, speed};
    p.StartSize = {size * 0.6f, size};
    p.StartLifetime = {lifetime * 0.6f, lifetime};
    p.EmitShape = engine::ParticleEffect::Shape::Sphere;
    p.SimulationSpace = engine::ParticleEffect::Space::World;
    p.MaxParticles = burst * 2;
    p.ColorOverLifetime = engine::Gradient(color, engine::Color(color.r, color.g, color.b, 0.0f));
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

}  // namespace content
