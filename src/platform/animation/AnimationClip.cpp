/*
 * Stores curves grouped by target path and writes their values onto scene objects at a given time.
 * SetCurve fills two lists: a track has one slot per property, and a bound slot holds an index
 * into the shared curve list. Sample resolves each track's path below the root on every call and
 * hands the object to SampleTrack, which evaluates the bound slots and writes the results back.
 */
#include "platform/animation/AnimationClip.h"

#include "platform/animation/ColorTarget.h"
#include "platform/runtime/SceneObject.h"
#include "platform/runtime/Transform.h"

namespace engine {
namespace {

using P = AnimationClip::Property;

constexpr int Index(P p) { return static_cast<int>(p); }

}  // namespace

AnimationClip& AnimationClip::SetCurve(std::string_view path, Property property, Curve curve) {
  Track* track = nullptr;
  for (Track& t : tracks_) {
    if (t.path == path) track = &t;
  }
  if (!track) {
    Track fresh;
    fresh.path = std::string(path);
    // Zero is a valid curve index, so unbound slots need -1.
    fresh.curve.fill(-1);
    tracks_.push_back(std::move(fresh));
    track = &tracks_.back();
  }
  int& slot = track->curve[static_cast<size_t>(Index(property))];
  if (slot >= 0) {
    curves_[static_cast<size_t>(slot)] = std::move(curve);
  } else {
    // The first curve gets index 0 and the next 1; rebinding overwrites in place, so the other
    // indices stay valid.
    slot = static_cast<int>(curves_.size());
    curves_.push_back(std::move(curve));
  }
  return *this;
}

void AnimationClip::Sample(SceneObject& root, float time) const {
  for (const Track& track : tracks_) {
    Transform* t = track.path.empty() ? &root.transform() : root.transform().Find(track.path);
    if (t) SampleTrack(track, t->sceneObject(), time);
  }
}

void AnimationClip::SampleTrack(const Track& track, SceneObject& target, float time) const {
  // Fills the bound channels of a group of `n` starting at `first`; says whether any was bound.
  auto fill = [&](P first, int n, float* values) {
    bool any = false;
    for (int i = 0; i < n; ++i) {
      // Relies on the enumerators of a group being adjacent: RotationX is 3, so i = 2 reads slot
      // 5, RotationZ.
      const int c = track.curve[static_cast<size_t>(Index(first)) + static_cast<size_t>(i)];
      if (c < 0) continue;
      values[i] = curves_[static_cast<size_t>(c)].Evaluate(time);
      any = true;
    }
    return any;
  };
  Transform& t = target.transform();
  auto apply3 = [&](P first, Vector3 current, auto&& set) {
    // Starting from the current values keeps unbound axes as they are; with no axis bound the
    // setter isn't called at all.
    float values[3] = {current.x, current.y, current.z};
    if (fill(first, 3, values)) set(Vector3{values[0], values[1], values[2]});
  };
  apply3(P::PositionX, t.LocalPosition(), [&](Vector3 v) { t.SetLocalPosition(v); });
  apply3(P::RotationX, t.LocalEulerAngles(), [&](Vector3 v) { t.SetLocalEulerAngles(v); });
  apply3(P::ScaleX, t.LocalScale(), [&](Vector3 v) { t.SetLocalScale(v); });

  bool anyColor = false;
  for (int i = 0; i < 4; ++i)
    anyColor |= track.curve[static_cast<size_t>(Index(P::ColorR)) + static_cast<size_t>(i)] >= 0;
  if (!anyColor) return;
  for (const auto& component : target.Components()) {
    auto* colored = dynamic_cast<ColorTarget*>(component.get());
    if (!colored || !component->IsAlive()) continue;
    // Read per component, so a clip that binds only ColorA leaves each one's own red, green and
    // blue.
    const Color c = colored->GetColor();
    float values[4] = {c.r, c.g, c.b, c.a};
    fill(P::ColorR, 4, values);
    colored->SetColor(Color(values[0], values[1], values[2], values[3]));
  }
}

}  // namespace engine
