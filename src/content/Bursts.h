#pragma once
// One-shot particle bursts for the stage's effects: a sphere of sparks that fades out.
#include <string>

#include "platform/effects/ParticleEffect.h"
#include "platform/math/Gradient.h"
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

}  // namespace content
