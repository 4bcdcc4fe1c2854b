#pragma once
// A named animation: curves over time that drive a transform's local position, Euler rotation and
// scale, and a colour, on the player's own object or on a descendant named by a relative path
// ("Body/Wheel"). Channels a clip does not animate keep the values they had.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Curve.h"

namespace engine {

class SceneObject;

class AnimationClip {
 public:
  enum class Wrap { Once, Loop };
  enum class Property {
    PositionX,
    PositionY,
    PositionZ,
    RotationX,
    RotationY,
    RotationZ,  // local Euler angles, degrees
    ScaleX,
    ScaleY,
    ScaleZ,
    ColorR,
    ColorG,
    ColorB,
    ColorA,  // applied through ColorTarget
  };
  static constexpr int kPropertyCount = 13;

  AnimationClip() = default;
  AnimationClip(std::string name, float length, Wrap wrap = Wrap::Once)
      : Name(std::move(name)), Length(length), WrapMode(wrap) {}

  std::string Name;
  float Length = 1.0f;  // seconds
  Wrap WrapMode = Wrap::Once;

  // Binds `curve` (time in seconds) to one property of the object at `path` ("" is the
  // player's own object); binding the same property again replaces its curve.
  AnimationClip& SetCurve(std::string_view path, Property property, Curve curve);
  bool HasCurves() const { return !tracks_.empty(); }

  // Applies every curve at `time` seconds of clip time (already wrapped) below `root`. A path
  // that names no object is skipped.
  void Sample(SceneObject& root, float time) const;

 private:
  // All curves of one target object, so a rotation is built from its three angles at once.
  struct Track {
    std::string path;
    std::array<int, kPropertyCount> curve;  // index into curves_, or -1
  };
  void SampleTrack(const Track& track, SceneObject& target, float time) const;

  std::vector<Track> tracks_;
  std::vector<Curve> curves_;
};

}  // namespace engine
