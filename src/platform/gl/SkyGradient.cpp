#include "platform/gl/SkyGradient.h"

#include <array>
#include <cstddef>

namespace engine {
namespace {

// A quad over the whole view at the far plane, from the vertex number alone; each corner
// carries its view ray, which runs linearly across the screen.
constexpr const char* kSkyVertex = R"(
uniform vec3 uCorners[4];
out vec3 vRay;
void main() {
  vec2 corner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1)) * 2.0 - 1.0;
  vRay = uCorners[gl_VertexID];
  gl_Position = vec4(corner, 1.0, 1.0);
}
)";

// How high the ray points: level is the horizon, and the sky has its full colour from about 45
// degrees up (a sine of 0.7), eased out so that the low sky a view mostly sees already shades.
constexpr const char* kSkyFragment = R"(
in vec3 vRay;
uniform vec3 uHorizon;
uniform vec3 uZenith;
out vec4 fragColor;
void main() {
  float below = 1.0 - clamp(normalize(vRay).y / 0.7, 0.0, 1.0);
  fragColor = vec4(mix(uHorizon, uZenith, 1.0 - below * below), 1.0);
}
)";

}  // namespace

std::unique_ptr<SkyGradient> SkyGradient::Create(std::string* error) {
  std::unique_ptr<SkyGradient> sky(new SkyGradient());
  const std::string vertex = std::string(kGlslHeader) + kSkyVertex;
  const std::string fragment = std::string(kGlslHeader) + kSkyFragment;
  sky->program_ = ShaderProgram::Build("sky", vertex.c_str(), fragment.c_str(), error);
  if (!sky->program_) return nullptr;
  sky->corners_ = sky->program_->Uniform("uCorners");
  sky->horizon_ = sky->program_->Uniform("uHorizon");
  sky->zenith_ = sky->program_->Uniform("uZenith");
  glGenVertexArrays(1, &sky->vao_);  // no attributes, but the core profile draws only with one bound
  return sky;
}

SkyGradient::~SkyGradient() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
}

void SkyGradient::Draw(const View& view, Color horizon, Color zenith) {
  std::array<float, 12> corners{};
  for (size_t i = 0; i < 4; ++i) {
    const float x = (i & 1u) != 0 ? 1.0f : -1.0f, y = (i >> 1u) != 0 ? 1.0f : -1.0f;
    const Vector3 ray = view.forward + view.right * (x * view.tanHalfWidth) + view.up * (y * view.tanHalfHeight);
    corners[i * 3] = ray.x;
    corners[i * 3 + 1] = ray.y;
    corners[i * 3 + 2] = ray.z;
  }
  program_->Use();
  glUniform3fv(corners_, 4, corners.data());
  glUniform3f(horizon_, horizon.r, horizon.g, horizon.b);
  glUniform3f(zenith_, zenith.r, zenith.g, zenith.b);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(vao_);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

}  // namespace engine
