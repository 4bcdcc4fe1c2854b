#pragma once
// The sky behind the world: a gradient from a horizon colour, level with the eye, to a colour
// straight overhead, drawn in one full-screen quad at the far plane after the solid meshes, so
// that only pixels nothing solid covers are shaded. Below the horizon it stays the horizon's
// colour, which is the fog's, so distant ground fades into it without a seam.
#include "platform/gl/GlApi.h"

#include <memory>
#include <string>

#include "platform/gl/ShaderProgram.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace engine {

class SkyGradient {
 public:
  // Null, with the reason, if the driver refuses the program.
  static std::unique_ptr<SkyGradient> Create(std::string* error);
  ~SkyGradient();
  SkyGradient(const SkyGradient&) = delete;
  SkyGradient& operator=(const SkyGradient&) = delete;

  // The view: the eye's axes and the tangents of half its field of view across and up.
  struct View {
    Vector3 right, up, forward;
    float tanHalfWidth = 1.0f, tanHalfHeight = 1.0f;
  };
  // Draws over every pixel whose depth is still the cleared far value; leaves depth writes, face
  // culling and blending off and the depth test on (less or equal) afterwards.
  void Draw(const View& view, Color horizon, Color zenith);

 private:
  SkyGradient() = default;
  std::unique_ptr<ShaderProgram> program_;
  GLuint vao_ = 0;
  GLint corners_ = -1, horizon_ = -1, zenith_ = -1;
};

}  // namespace engine
