/*
 * Builds a depth-only render target and the light matrix that decides what lands in it. Create
 * makes the program, texture and framebuffer once; for a view, Fit gives the matrix, which goes to
 * Begin for drawing casters and through ToTexture for reading the result. Caster draws belong
 * between Begin and End, because Begin changes the framebuffer, viewport, culling and depth state
 * and End puts back only part of it.
 */
#include "platform/gl/ShadowMap.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>

namespace engine {
namespace {

// The four vec4 attributes are the columns of one copy's model matrix.
constexpr const char* kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
uniform mat4 uLightViewProjection;
void main() {
  gl_Position = uLightViewProjection * (mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0));
}
)";

constexpr const char* kDepthFragment = R"(
void main() {}
)";

// Takes a clip-space point back to the world. The matrix is stored column by column, so row 0 is
// m[0], m[4], m[8], m[12]. The inverse of a perspective matrix gives a w other than 1, hence the
// divide.
Vector3 Unproject(const Matrix4x4& inverse, float x, float y, float z) {
  const float* m = inverse.Data();
  const float w = m[3] * x + m[7] * y + m[11] * z + m[15];
  return Vector3{m[0] * x + m[4] * y + m[8] * z + m[12], m[1] * x + m[5] * y + m[9] * z + m[13],
                 m[2] * x + m[6] * y + m[10] * z + m[14]} /
         w;
}

}  // namespace

std::unique_ptr<ShadowMap> ShadowMap::Create(std::string* error) {
  std::unique_ptr<ShadowMap> map(new ShadowMap());
  const std::string vertex = std::string(kGlslHeader) + kDepthVertex;
  const std::string fragment = std::string(kGlslHeader) + kDepthFragment;
  map->program_ = ShaderProgram::Build("shadow depth", vertex.c_str(), fragment.c_str(), error);
  if (!map->program_) return nullptr;
  map->lightViewProjection_ = map->program_->Uniform("uLightViewProjection");

  glGenTextures(1, &map->depth_);
  glBindTexture(GL_TEXTURE_2D, map->depth_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, kSize, kSize, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
  // Compared as it is read, and the four comparisons around a point blended: one tap is a small
  // filter.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // A lookup passes where the receiver's depth is at most the stored one, meaning lit. With linear
  // filtering, a tap midway between four texels of which three pass gives 0.75.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glBindTexture(GL_TEXTURE_2D, 0);

  // Remembered so that creating the map leaves the caller's draw target bound, also when the check
  // below fails.
  GLint previous = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
  glGenFramebuffers(1, &map->framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, map->framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, map->depth_, 0);
  // There is no colour attachment, so colour drawing and reading are both switched off.
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    if (error) *error = "ShadowMap: the depth framebuffer is incomplete (status " + std::to_string(status) + ")";
    return nullptr;
  }
  return map;
}

ShadowMap::~ShadowMap() {
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  if (depth_) glDeleteTextures(1, &depth_);
}

Matrix4x4 ShadowMap::Fit(const Matrix4x4& cameraViewProjection, Vector3 cameraPosition, Vector3 lightDirection,
                         float distance) {
  const Matrix4x4 inverse = cameraViewProjection.Inverse();
  // Where the view's four corner rays meet the ground and the top of the receivers, no further
  // than `distance` from the camera; a ray that never comes down that far ends at `distance`.
  std::array<Vector3, 8> points{};
  size_t n = 0;
  // Corners of the view in clip space; with two heights each they fill the eight points exactly.
  constexpr std::array<std::array<float, 2>, 4> kCorners{{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}};
  for (const auto& corner : kCorners) {
    const Vector3 nearPoint = Unproject(inverse, corner[0], corner[1], -1.0f);
    const Vector3 farPoint = Unproject(inverse, corner[0], corner[1], 1.0f);
    const Vector3 along = farPoint - nearPoint;
    for (const float height : {0.0f, kReceiverHeight}) {
      // A ray that starts at or below the height keeps its near point.
      Vector3 p = nearPoint;
      if (nearPoint.y > height && along.y < 0.0f) {
        // The share of the ray at which it reaches the height. From y = 10 down to y = -90 with
        // height 4 it is (4 - 10) / -100 = 0.06. The cap at 1 stops at the far plane when the
        // ground lies beyond it.
        p = nearPoint + along * std::min(1.0f, (height - nearPoint.y) / along.y);
      } else if (nearPoint.y > height) {
        p = farPoint;
      }
      const Vector3 out = p - cameraPosition;
      if (out.Magnitude() > distance) p = cameraPosition + out.Normalized() * distance;
      points[n++] = p;
    }
  }

  const Vector3 forward = lightDirection.Normalized();
  // Up must not be nearly parallel to the light's direction, or the view's axes would collapse; a
  // sun close to overhead takes the forward axis instead.
  const Vector3 up = std::abs(forward.y) > 0.99f ? Vector3::Forward() : Vector3::Up();
  // Seen from the world origin, not from the camera, so light-space coordinates depend on the
  // sun's direction alone and the snapping below works on a fixed grid.
  const Matrix4x4 view = Matrix4x4::LookAt(Vector3::Zero(), forward, up);
  // An inside-out box, so the first point sets both ends.
  Vector3 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
  Vector3 hi = -lo;
  for (const Vector3& p : points) {
    const Vector3 q = view.MultiplyPoint(p);
    lo = {std::min(lo.x, q.x), std::min(lo.y, q.y), std::min(lo.z, q.z)};
    hi = {std::max(hi.x, q.x), std::max(hi.y, q.y), std::max(hi.z, q.z)};
  }
  // Sides on whole metres and whole texels: a box that slides with the view moves its texels by
  // whole texels, so an edge stays where it was.
  auto snap = [](float& a, float& b) {
    // Sides of -10.3 and 9.2 span 19.5, so the extent is 20 and a texel 20 / 512 = 0.0390625. The
    // low side then drops to -264 texels, -10.3125, and the high side becomes 9.6875. At least one
    // metre keeps the texel above zero.
    const float extent = std::max(1.0f, std::ceil(b - a));
    const float texel = extent / static_cast<float>(kSize);
    a = std::floor(a / texel) * texel;
    b = a + extent;
  };
  snap(lo.x, hi.x);
  snap(lo.y, hi.y);
  // Low z is the side towards the sun, so the reach is taken off there: points from -5 to 20 give
  // a box from -65 to 21.
  return Matrix4x4::Ortho(lo.x, hi.x, lo.y, hi.y, lo.z - kCasterReach, hi.z + 1.0f) * view;
}

Matrix4x4 ShadowMap::ToTexture(const Matrix4x4& lightViewProjection) {
  // Applied from the right: clip -1 to 1 is halved to -0.5 to 0.5, then moved to 0 to 1.
  return Matrix4x4::Translate({0.5f, 0.5f, 0.5f}) * Matrix4x4::Scale({0.5f, 0.5f, 0.5f}) * lightViewProjection;
}

void ShadowMap::Begin(const Matrix4x4& lightViewProjection) {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, kSize, kSize);
  // A clear obeys the scissor box and the depth mask, so both are set before it;
  // SkyGradient::Draw, for one, leaves depth writes off.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  ClearDepthTo(1.0f);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_FRONT);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes stored depths away from the light, by the surface's slope plus two of the smallest
  // depth steps.
  glPolygonOffset(1.0f, 2.0f);
  program_->Use();
  glUniformMatrix4fv(lightViewProjection_, 1, GL_FALSE, lightViewProjection.Data());
}

// The viewport stays at the map's size and depth testing and culling stay on, so the caller sets
// its own viewport before drawing on.
void ShadowMap::End(GLint previousFramebuffer) {
  glDisable(GL_POLYGON_OFFSET_FILL);
  glCullFace(GL_BACK);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previousFramebuffer));
}

}  // namespace engine
