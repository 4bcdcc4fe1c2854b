#pragma once
// The sun's shadow map: a depth texture seen from the light, fitted each frame to the part of the
// ground the camera sees (out to RenderSettings::ShadowDistance), and the depth-only program
// that fills it from the instanced mesh groups. Receivers compare against it in the mesh
// programs (one filtered tap: the four texels round the point compared and blended, so edges
// are soft).
//
// Casters are drawn with their front faces culled: what is stored is the far side of each
// solid, so a lit face never compares against itself (no acne), and the one-sided ground and
// road, whose front faces look up at the sun, cast nothing (the renderer leaves them out).
//
// Depth is stored in 16 bits: over the box's depth (a hundred metres or so) a step is under 2 mm,
// far finer than the offset casters are drawn with, and the pass writes and the receivers read
// half the bytes of a 24-bit map.
#include "platform/gl/GlApi.h"

#include <memory>

#include "platform/gl/ShaderProgram.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector3.h"

namespace engine {

class ShadowMap {
 public:
  // Texels on a side. A shadow's edge fades over one texel: at the stage's view, about 14 cm,
  // as soft as four taps half a texel apart on a map twice as fine, for a quarter of the reads.
  static constexpr int kSize = 512;
  // Height above the ground whose shadow receivers the map is fitted to hold, and how far
  // towards the sun casters are taken in above them.
  static constexpr float kReceiverHeight = 4.0f;
  static constexpr float kCasterReach = 60.0f;

  // Null, with the reason, if the driver refuses the texture or the program.
  static std::unique_ptr<ShadowMap> Create(std::string* error);
  ~ShadowMap();
  ShadowMap(const ShadowMap&) = delete;
  ShadowMap& operator=(const ShadowMap&) = delete;

  // World to light clip space for the view `cameraViewProjection` and a sun shining along
  // `lightDirection`: an orthographic box around the ground (y = 0 up to kReceiverHeight) that
  // the view sees within `distance` of `cameraPosition`, reaching kCasterReach towards the
  // sun, its sides snapped to whole texels so shadows do not crawl as the camera moves.
  static Matrix4x4 Fit(const Matrix4x4& cameraViewProjection, Vector3 cameraPosition, Vector3 lightDirection,
                       float distance);
  // The same taken on to the map's texture coordinates and depth, 0 to 1.
  static Matrix4x4 ToTexture(const Matrix4x4& lightViewProjection);

  // Binds the map's framebuffer and depth program, clears the depth and sets the state; the
  // caller then draws the casters (vertex positions at attribute 0, the copies' matrices at 3
  // to 6) and calls End, which binds `previousFramebuffer` again.
  void Begin(const Matrix4x4& lightViewProjection);
  void End(GLint previousFramebuffer);
  GLuint Texture() const { return depth_; }

 private:
  ShadowMap() = default;
  GLuint depth_ = 0;
  GLuint framebuffer_ = 0;
  std::unique_ptr<ShaderProgram> program_;
  GLint lightViewProjection_ = -1;
};

}  // namespace engine
