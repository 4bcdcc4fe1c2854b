#include "platform/gl/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <numbers>
#include <typeinfo>
#include <vector>

#include "platform/effects/LineRenderer.h"
#include "platform/effects/ParticleEffect.h"
#include "platform/effects/TrailRenderer.h"
#include "platform/render/Camera.h"
#include "platform/render/InstancedDraws.h"
#include "platform/gl/MipChain.h"
#include "platform/gl/ShadowMap.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Screen.h"
#include "platform/runtime/Scene.h"
#include "platform/base/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImmediateGui.h"
#include "platform/ui/Text3D.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiDrawOrder.h"

namespace engine {
namespace {

// The fog sum of RenderSettings::FogVisibility, for the mesh programs' vertices.
constexpr const char* kFogFunction = R"(
uniform int uFogMode;     // 0 off, 1 linear, 2 exponential
uniform vec3 uFogParams;  // start, end, density
uniform vec3 uFogColor;
float FogVisibility(float d) {
  if (uFogMode == 0) return 1.0;
  if (uFogMode == 2) return clamp(exp(-uFogParams.z * max(d, 0.0)), 0.0, 1.0);
  if (!(uFogParams.y > uFogParams.x)) return d < uFogParams.x ? 1.0 : 0.0;
  return clamp((uFogParams.y - d) / (uFogParams.y - uFogParams.x), 0.0, 1.0);
}
// The same before its clamp, which the pixel applies: a straight line in the distance between
// the start and end of linear fog stays straight past them, so the pixels between two vertices
// get what their own distance gives.
float FogTerm(float d) {
  if (uFogMode == 2) return exp(-uFogParams.z * max(d, 0.0));
  if (uFogMode == 1 && uFogParams.y > uFogParams.x) return (uFogParams.y - d) / (uFogParams.y - uFogParams.x);
  return FogVisibility(d);
}
)";

// The mesh programs, compiled in variants rather than branching per pixel: on a software
// rasteriser each operation of the pixel program is paid for every pixel of the screen, so
// whatever can be is worked out per vertex. LIT draws with the light and fog; TEXTURED
// multiplies in the main texture. PIXEL_LIGHT lights each pixel from its interpolated normal,
// for meshes with curved (smooth) normals; a mesh whose triangles each have one normal gets the
// very same light per vertex. PIXEL_FOG works the fog out from each pixel's own distance, for
// triangles too large for the fog to be interpolated between their corners (FOG_EXP: the
// exponential kind); otherwise the vertices give it. VERTEX_TEXTURE reads the texture at the
// vertices, for meshes whose triangles each take one texture coordinate at all three corners:
// the coordinate does not change over the triangle, so neither does what the texture gives
// there (no change, no minification: the base level, filtered as magnified).
constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iColor;
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 vColor;
#if TEXTURED && VERTEX_TEXTURE
uniform sampler2D uTexture;
#elif TEXTURED
out vec2 vUv;
#endif
#if LIT && PIXEL_LIGHT
out vec3 vNormal;
#elif LIT && SHADOW
out vec3 vSunLight;
#endif
#if LIT && SHADOW
uniform mat4 uShadowMatrix;
out vec3 vShadowCoord;
#endif
#if LIT && PIXEL_FOG
out vec3 vFromCamera;
#elif LIT
out float vFog;
#endif
void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  vColor = iColor;
#if TEXTURED && VERTEX_TEXTURE
  vColor *= textureLod(uTexture, aUv, 0.0);
#elif TEXTURED
  vUv = aUv;
#endif
#if LIT
  // The model matrix is rotation times scale, so its inverse transpose (which carries normals)
  // is the matrix itself over each column's squared scale.
  mat3 m = mat3(model);
  vec3 scale2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
  vec3 normal = m * (aNormal / max(scale2, vec3(1e-12)));
#if PIXEL_LIGHT
  vNormal = normal;
#elif SHADOW
  vSunLight = uLightColor * max(dot(normalize(normal), uToLight), 0.0);
#else
  vColor.rgb *= uAmbient + uLightColor * max(dot(normalize(normal), uToLight), 0.0);
#endif
#if SHADOW
  // The map's projection is orthographic, so its coordinates interpolate exactly.
  vShadowCoord = (uShadowMatrix * world).xyz;
#endif
#if PIXEL_FOG
  vFromCamera = world.xyz - uCameraPosition;
#else
  vFog = FogTerm(distance(world.xyz, uCameraPosition));
#endif
#endif
  gl_Position = uViewProjection * world;
}
)";

constexpr const char* kMeshFragment = R"(
in vec4 vColor;
#if TEXTURED && !VERTEX_TEXTURE
in vec2 vUv;
uniform sampler2D uTexture;
#endif
#if LIT && PIXEL_LIGHT
in vec3 vNormal;
uniform vec3 uToLight;
uniform vec3 uLightColor;
#elif LIT && SHADOW
in vec3 vSunLight;
#endif
#if LIT && (PIXEL_LIGHT || SHADOW)
uniform vec3 uAmbient;
#endif
#if LIT && SHADOW
in vec3 vShadowCoord;
uniform highp sampler2DShadow uShadowMap;
// How much of the sun reaches the pixel: one filtered comparison (the four texels round the
// point compared and blended), so a shadow's edge fades over a texel of the map (ShadowMap.h).
// Outside the map, or beyond its far side, everything is in the sun.
float Sunlit() {
  vec3 c = vShadowCoord;
  if (max(abs(c.x - 0.5), abs(c.y - 0.5)) > 0.5 || c.z > 1.0) return 1.0;
  return texture(uShadowMap, c);
}
#endif
#if LIT && PIXEL_FOG
in vec3 vFromCamera;
// Linear: visibility = clamp(x * distance + y); exponential: exp2(x * distance).
uniform vec2 uPixelFog;
#elif LIT
in float vFog;
#endif
#if LIT
uniform vec3 uFogColor;
#endif
out vec4 fragColor;
void main() {
#if TEXTURED && !VERTEX_TEXTURE
  vec4 base = vColor * texture(uTexture, vUv);
#else
  vec4 base = vColor;
#endif
#if LIT
  vec3 rgb = base.rgb;
#if PIXEL_LIGHT && SHADOW
  rgb *= uAmbient + uLightColor * (max(dot(normalize(vNormal), uToLight), 0.0) * Sunlit());
#elif PIXEL_LIGHT
  rgb *= uAmbient + uLightColor * max(dot(normalize(vNormal), uToLight), 0.0);
#elif SHADOW
  rgb *= uAmbient + vSunLight * Sunlit();
#endif
#if PIXEL_FOG && FOG_EXP
  float visibility = min(exp2(uPixelFog.x * length(vFromCamera)), 1.0);
#elif PIXEL_FOG
  float visibility = clamp(uPixelFog.x * length(vFromCamera) + uPixelFog.y, 0.0, 1.0);
#else
  float visibility = clamp(vFog, 0.0, 1.0);
#endif
  fragColor = vec4(mix(uFogColor, rgb, visibility), base.a);
#else
  fragColor = base;
#endif
}
)";

// The 2D batch's programs: effects in the world, fogged per pixel from the interpolated offset
// to the camera (FOG, FOG_EXP as for meshes: a ribbon may be long), and the interface, which is
// not fogged at all and only multiplies its colour by its texture.
constexpr const char* kSpriteVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uMatrix;
uniform vec3 uCameraPosition;
#if FOG
out vec3 vFromCamera;
#endif
out vec2 vUv;
out vec4 vColor;
void main() {
#if FOG
  vFromCamera = aPosition - uCameraPosition;
#endif
  vUv = aUv;
  vColor = aColor;
  gl_Position = uMatrix * vec4(aPosition, 1.0);
}
)";

constexpr const char* kSpriteFragment = R"(
#if FOG
in vec3 vFromCamera;
uniform vec2 uPixelFog;
uniform vec3 uFogColor;
#endif
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
  vec4 base = vColor * texture(uTexture, vUv);
#if FOG && FOG_EXP
  fragColor = vec4(mix(uFogColor, base.rgb, min(exp2(uPixelFog.x * length(vFromCamera)), 1.0)), base.a);
#elif FOG
  fragColor = vec4(mix(uFogColor, base.rgb, clamp(uPixelFog.x * length(vFromCamera) + uPixelFog.y, 0.0, 1.0)), base.a);
#else
  fragColor = base;
#endif
}
)";

constexpr GLuint kInstanceModelLocation = 3;  // four columns: 3 to 6
constexpr GLuint kInstanceColorLocation = 7;
// Every so many frames, groups that drew nothing are forgotten, so that meshes and materials
// made and dropped during play do not pile up keys.
constexpr uint64_t kGroupPruneInterval = 600;

GLuint MakeSampler(GLint wrap) {
  GLuint s = 0;
  glGenSamplers(1, &s);
  glSamplerParameteri(s, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glSamplerParameteri(s, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glSamplerParameteri(s, GL_TEXTURE_WRAP_S, wrap);
  glSamplerParameteri(s, GL_TEXTURE_WRAP_T, wrap);
  return s;
}

void Uniform(GLint location, Vector3 v) { glUniform3f(location, v.x, v.y, v.z); }
void Uniform(GLint location, Color c) { glUniform3f(location, c.r, c.g, c.b); }

bool IsMirrored(const Matrix4x4& m) {
  const float det = m(0, 0) * (m(1, 1) * m(2, 2) - m(1, 2) * m(2, 1)) -
                    m(0, 1) * (m(1, 0) * m(2, 2) - m(1, 2) * m(2, 0)) +
                    m(0, 2) * (m(1, 0) * m(2, 1) - m(1, 1) * m(2, 0));
  return det < 0.0f;
}

}  // namespace

size_t Renderer::GroupKeyHash::operator()(const GroupKey& k) const {
  size_t h = std::hash<const void*>()(k.mesh);
  h ^= std::hash<const void*>()(k.material) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  return h ^ (static_cast<size_t>(k.mirrored) << 1) ^ static_cast<size_t>(k.translucent);
}

std::unique_ptr<Renderer> Renderer::Create(const RendererOptions& options, std::string* error) {
  std::unique_ptr<Renderer> renderer(new Renderer());
  if (!renderer->Init(options, error)) return nullptr;
  return renderer;
}

bool Renderer::Init(const RendererOptions& options, std::string* error) {
  font_ = FontAtlas::Load(options.FontPath, options.FontBakeSize, error);
  if (!font_) return false;

  // Mesh programs are compiled when a frame first asks for one (compiling all of them made the
  // window's first frame wait for variants the scene never draws); the plainest one is compiled
  // here, so that sources this driver refuses are reported at once.
  if (!BuildMeshProgram(0, error)) return false;
  for (int kind = 0; kind < static_cast<int>(sprites_.size()); ++kind) {
    const std::string defines = std::string(kGlslHeader) + "#define FOG " + (kind == kInterfaceSprites ? "0" : "1") +
                                "\n#define FOG_EXP " + (kind == kExponentialFogSprites ? "1" : "0") + "\n";
    const std::string vertex = defines + kSpriteVertex, fragment = defines + kSpriteFragment;
    SpriteProgram& p = sprites_[static_cast<size_t>(kind)];
    p.program = ShaderProgram::Build("sprite kind " + std::to_string(kind), vertex.c_str(), fragment.c_str(), error);
    if (!p.program) return false;
    const ShaderProgram& sp = *p.program;
    p.u = {sp.Uniform("uMatrix"), sp.Uniform("uCameraPosition"), sp.Uniform("uPixelFog"), sp.Uniform("uFogColor"),
           sp.Uniform("uTexture")};
  }

  // The atlas is coverage only; sampled as white with the coverage as alpha. WebGL has no texture
  // swizzle, so the white is stored with it.
  glGenTextures(1, &atlasTexture_);
  glBindTexture(GL_TEXTURE_2D, atlasTexture_);
  {
    const std::vector<uint8_t>& coverage = font_->Coverage();
    std::vector<uint8_t> texels(coverage.size() * 4, 255);
    for (size_t i = 0; i < coverage.size(); ++i) texels[i * 4 + 3] = coverage[i];
    UploadMipmapped(texels.data(), font_->Width(), font_->Height());
  }

  repeatSampler_ = MakeSampler(GL_REPEAT);
  clampSampler_ = MakeSampler(GL_CLAMP_TO_EDGE);
  glGenBuffers(1, &instanceBuffer_);
  effects_ = std::make_unique<SpriteBatch>();
  addedEffects_ = std::make_unique<SpriteBatch>();
  ui_ = std::make_unique<SpriteBatch>();

  GLint depthBits = 0;
  glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE,
                                        &depthBits);
  if (depthBits == 0) Log::Warning("Renderer: the framebuffer has no depth buffer; near objects may not hide far ones");
  const GLenum glError = glGetError();
  if (glError != GL_NO_ERROR) {
    if (error) *error = "Renderer: OpenGL error " + std::to_string(glError) + " while setting up";
    return false;
  }
  return true;
}

Renderer::~Renderer() {
  effects_.reset();
  addedEffects_.reset();
  ui_.reset();
  if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
  if (repeatSampler_) glDeleteSamplers(1, &repeatSampler_);
  if (clampSampler_) glDeleteSamplers(1, &clampSampler_);
  if (atlasTexture_) glDeleteTextures(1, &atlasTexture_);
}

void Renderer::SetFogUniforms(GLint mode, GLint params, GLint color) const {
  const int fogMode = !RenderSettings::FogEnabled ? 0 : (RenderSettings::Fog == FogMode::Linear ? 1 : 2);
  glUniform1i(mode, fogMode);
  glUniform3f(params, RenderSettings::FogStart, RenderSettings::FogEnd, RenderSettings::FogDensity);
  Uniform(color, RenderSettings::FogColor);
}

Renderer::Kind Renderer::KindOf(const Component& component) {
  const std::type_info* type = &typeid(component);
  if (auto it = kinds_.find(type); it != kinds_.end()) return it->second;
  // Worked out once per concrete type, by casts, so that subclasses count as what they extend.
  Kind kind = Kind::Other;
  if (dynamic_cast<const MeshRenderer*>(&component)) {
    kind = Kind::MeshRenderer;
  } else if (dynamic_cast<const Camera*>(&component)) {
    kind = Kind::Camera;
  } else if (dynamic_cast<const Light*>(&component)) {
    kind = Kind::Light;
  } else if (dynamic_cast<const ParticleEffect*>(&component)) {
    kind = Kind::ParticleEffect;
  } else if (dynamic_cast<const TrailRenderer*>(&component)) {
    kind = Kind::Trail;
  } else if (dynamic_cast<const LineRenderer*>(&component)) {
    kind = Kind::Line;
  } else if (dynamic_cast<const Text3D*>(&component)) {
    kind = Kind::Text3D;
  } else if (dynamic_cast<const Canvas*>(&component)) {
    kind = Kind::Canvas;
  }
  kinds_.emplace(type, kind);
  return kind;
}

void Renderer::CollectScene(const Scene& scene) {
  components_.clear();
  cameras_.clear();
  lights_.clear();
  renderers_.clear();
  particleEffects_.clear();
  trails_.clear();
  lines_.clear();
  worldTexts_.clear();
  canvases_.clear();
  // One pass over the scene's components on active objects, in creation order, instead of a
  // search per kind: the cost of a frame's bookkeeping then follows the scene's size once.
  scene.FindAll(components_);
  for (const Component* c : components_) {
    switch (KindOf(*c)) {
      case Kind::MeshRenderer: renderers_.push_back(static_cast<const MeshRenderer*>(c)); break;
      case Kind::Camera: cameras_.push_back(static_cast<const Camera*>(c)); break;
      case Kind::Light: lights_.push_back(static_cast<const Light*>(c)); break;
      case Kind::ParticleEffect: particleEffects_.push_back(static_cast<const ParticleEffect*>(c)); break;
      case Kind::Trail: trails_.push_back(static_cast<const TrailRenderer*>(c)); break;
      case Kind::Line: lines_.push_back(static_cast<const LineRenderer*>(c)); break;
      case Kind::Text3D: worldTexts_.push_back(static_cast<const Text3D*>(c)); break;
      case Kind::Canvas: canvases_.push_back(static_cast<const Canvas*>(c)); break;
      case Kind::Other: break;
    }
  }
  // The order of UiDrawOrder::Canvases (which touches follow too): drawn canvases by sort
  // order, equal orders in creation order.
  std::erase_if(canvases_, [](const Canvas* c) { return !c->IsDrawn(); });
  std::stable_sort(canvases_.begin(), canvases_.end(),
                   [](const Canvas* a, const Canvas* b) { return a->SortOrder < b->SortOrder; });
}

const Camera* Renderer::FindCamera() const {
  const Camera* first = nullptr;
  for (const Camera* c : cameras_) {
    if (!c->IsEnabled()) continue;
    if (c->sceneObject().CompareTag(Camera::kMainCameraTag)) return c;
    if (!first) first = c;
  }
  return first;
}

void Renderer::Render(const Scene& scene, int width, int height) {
  Render(scene, {0, 0, width, height}, width, height);
}

void Renderer::Render(const Scene& scene, const PixelRect& picture, int framebufferWidth, int framebufferHeight) {
  stats_ = {};
  const int width = picture.Width;
  const int height = picture.Height;
  if (width <= 0 || height <= 0) return;  // a minimised window: nothing to draw into
  ++frame_;
  meshes_.DropFreed();
  textures_.DropFreed();

  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  const bool bars = picture.X != 0 || picture.Y != 0 || width != framebufferWidth || height != framebufferHeight;
  if (bars) {
    glViewport(0, 0, framebufferWidth, framebufferHeight);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(picture.X, picture.Y, width, height);
  }
  glViewport(picture.X, picture.Y, width, height);
  picture_ = picture;
  glDepthMask(GL_TRUE);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glActiveTexture(GL_TEXTURE0);

  CollectScene(scene);
  const Camera* camera = FindCamera();
  if (!camera && !reportedNoCamera_) {
    reportedNoCamera_ = true;
    Log::Warning("Renderer: scene '" + scene.Name() + "' has no enabled camera; drawing the interface only");
  }
  const Color background = camera ? camera->BackgroundColor : Color::Black;
  // The window is opaque: the background's alpha is not a see-through screen.
  glClearColor(background.r, background.g, background.b, 1.0f);
  ClearDepthTo(1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);

  if (camera) {
    // The camera's projection follows Screen's shape; the area drawn into may differ in shape
    // (a window resized since Screen was set), and the picture should not stretch.
    Matrix4x4 projection = camera->ProjectionMatrix();
    projection(0, 0) *= Screen::Aspect() / (static_cast<float>(width) / static_cast<float>(height));
    const Matrix4x4 viewProjection = projection * camera->ViewMatrix();
    // The sky's rays span exactly the view drawn: the projection's scales are the inverse tangents.
    const Transform& eye = camera->transform();
    frameSky_ = {camera->DrawSky && !skyFailed_,
                 {eye.Right(), eye.Up(), eye.Forward(), 1.0f / projection(0, 0), 1.0f / projection(1, 1)},
                 background,
                 camera->SkyColor};
    DrawMeshes(viewProjection, camera->transform().Position());
    DrawSky();  // when no see-through group came to draw it
    DrawEffects(viewProjection, *camera);
  }
  DrawInterface();

  glBindVertexArray(0);
  glBindSampler(0, 0);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
}

void Renderer::GatherGroups() {
  for (Group& g : groups_) {
    g.instances.clear();
    g.mesh = nullptr;
    g.material = nullptr;
  }
  size_t lastGroup = SIZE_MAX;
  for (const MeshRenderer* r : renderers_) {
    if (!r->IsDrawn()) continue;
    const Matrix4x4 model = r->LocalToWorld();
    const Color color = r->EffectiveColor();
    const GroupKey key{r->Mesh.get(), r->Material.get(), IsMirrored(model), color.a < 1.0f};
    // Renderers made together usually share a group: skip the lookup for a run of them.
    if (!(lastGroup < groups_.size() && groups_[lastGroup].key == key)) {
      auto [it, inserted] = groupIndex_.try_emplace(key, groups_.size());
      if (inserted) groups_.push_back(Group{key, nullptr, nullptr, {}, 0, false});
      lastGroup = it->second;
    }
    Group& g = groups_[lastGroup];
    if (!g.mesh) {
      g.mesh = &r->Mesh;
      g.material = &r->Material;
    }
    AppendInstance(g.instances, model, color);
  }

  if (frame_ % kGroupPruneInterval == 0) {
    std::erase_if(groups_, [](const Group& g) { return g.instances.empty(); });
    groupIndex_.clear();
    for (size_t i = 0; i < groups_.size(); ++i) groupIndex_.emplace(groups_[i].key, i);
  }
}

void Renderer::SortNearestFirst(Vector3 cameraPosition) {
  // The frame is bound by shading pixels: solid groups go nearest first, so what stands in front
  // fills the depth buffer early and the pixels it hides are never shaded. A group is as near as
  // its nearest member's origin, which sends the ground and the road, placed at the world's
  // origin and reaching far, after what stands on them. Solid groups cover each other by depth
  // alone, so the order changes no pixel.
  for (Group* group : drawOrder_) {
    Group& g = *group;
    float nearest = std::numeric_limits<float>::infinity();
    for (const Instance& instance : g.instances) {
      const Vector3 origin{instance.model[12], instance.model[13], instance.model[14]};
      nearest = std::min(nearest, (origin - cameraPosition).SqrMagnitude());
    }
    g.nearest = nearest;
  }
  std::stable_sort(drawOrder_.begin(), drawOrder_.end(),
                   [](const Group* a, const Group* b) { return a->nearest < b->nearest; });
}

Renderer::Frustum Renderer::Frustum::Of(const Matrix4x4& viewProjection) {
  // A point is inside when each of -w <= x, y, z <= w holds of its clip coordinates: six planes,
  // from the matrix's rows (Gribb and Hartmann), scaled to unit normals so that they measure
  // distances.
  const Matrix4x4& m = viewProjection;
  auto row = [&](int r) { return std::array<float, 4>{m(r, 0), m(r, 1), m(r, 2), m(r, 3)}; };
  const std::array<float, 4> w = row(3);
  Frustum f;
  for (int axis = 0; axis < 3; ++axis) {
    const std::array<float, 4> a = row(axis);
    for (int side = 0; side < 2; ++side) {
      const float sign = side == 0 ? 1.0f : -1.0f;
      Plane& p = f.planes[static_cast<size_t>(axis) * 2 + static_cast<size_t>(side)];
      p.normal = {w[0] + sign * a[0], w[1] + sign * a[1], w[2] + sign * a[2]};
      p.offset = w[3] + sign * a[3];
      const float length = p.normal.Magnitude();
      if (length > 0.0f) {
        p.normal = p.normal / length;
        p.offset /= length;
      }
    }
  }
  return f;
}

bool Renderer::Frustum::SphereOutside(Vector3 centre, float radius) const {
  for (const Plane& p : planes) {
    if (Vector3::Dot(p.normal, centre) + p.offset < -radius) return true;
  }
  return false;
}

void Renderer::CullOutside(const Frustum& frustum, Group& group) {
  // Copies wholly outside the view are left out before anything is uploaded: on a software
  // renderer every vertex sent costs the drawing thread its shading, clipping and binning.
  if (group.instances.empty()) return;
  const GpuMesh* mesh = meshes_.Get(*group.mesh);
  if (!mesh) return;  // DrawGroup reports and skips it
  std::erase_if(group.instances, [&](const Instance& instance) {
    const float* m = instance.model;
    const Vector3 c = mesh->boundsCentre;
    const Vector3 centre{m[0] * c.x + m[4] * c.y + m[8] * c.z + m[12], m[1] * c.x + m[5] * c.y + m[9] * c.z + m[13],
                         m[2] * c.x + m[6] * c.y + m[10] * c.z + m[14]};
    const float scale2 = std::max({m[0] * m[0] + m[1] * m[1] + m[2] * m[2], m[4] * m[4] + m[5] * m[5] + m[6] * m[6],
                                   m[8] * m[8] + m[9] * m[9] + m[10] * m[10]});
    return frustum.SphereOutside(centre, mesh->boundsRadius * std::sqrt(scale2));
  });
}

float Renderer::Stretch(const Group& group) {
  // A placement of rotation times scale lengthens an edge by at most its largest scale, the
  // longest column of its upper 3 x 3.
  float largest2 = 0.0f;
  for (const Instance& instance : group.instances) {
    const float* m = instance.model;
    const float x2 = m[0] * m[0] + m[1] * m[1] + m[2] * m[2];
    const float y2 = m[4] * m[4] + m[5] * m[5] + m[6] * m[6];
    const float z2 = m[8] * m[8] + m[9] * m[9] + m[10] * m[10];
    largest2 = std::max({largest2, x2, y2, z2});
  }
  return std::sqrt(largest2);
}

void Renderer::GatherInstancedLists() {
  const std::span<const InstancedDraws::Call> calls = InstancedDraws::ThisFrame();
  if (lists_.size() < calls.size()) lists_.resize(calls.size());
  listCount_ = calls.size();
  for (size_t i = 0; i < calls.size(); ++i) {
    const InstancedDraws::Call& call = calls[i];
    Group& g = lists_[i];
    const Color color = call.Material->Color;
    g.key = GroupKey{call.Mesh.get(), call.Material.get(), false, color.a < 1.0f};
    g.mesh = &call.Mesh;
    g.material = &call.Material;
    g.list = true;
    g.castShadows = call.CastShadows;
    g.receiveShadows = call.ReceiveShadows;
    g.instances.clear();
    for (const Matrix4x4& model : InstancedDraws::Matrices(call)) AppendInstance(g.instances, model, color);
  }
}

void Renderer::AppendInstance(std::vector<Instance>& instances, const Matrix4x4& model, Color color) {
  Instance& instance = instances.emplace_back();
  std::copy(std::begin(model.m), std::end(model.m), instance.model);
  instance.color[0] = color.r;
  instance.color[1] = color.g;
  instance.color[2] = color.b;
  instance.color[3] = color.a;
}

void Renderer::DrawMeshes(const Matrix4x4& viewProjection, Vector3 cameraPosition) {
  GatherGroups();
  GatherInstancedLists();

  // Solid groups first, then the see-through ones over them; all instances in one upload. An
  // instanced list is a group of its own: one draw call per list, as submitted.
  drawOrder_.clear();
  const Frustum frustum = Frustum::Of(viewProjection);
  for (Group& g : groups_) CullOutside(frustum, g);
  for (size_t i = 0; i < listCount_; ++i) CullOutside(frustum, lists_[i]);
  for (int pass = 0; pass < 2; ++pass) {
    auto consider = [&](Group& g) {
      if (g.instances.empty()) return;
      const Material* material = g.material->get();
      const bool textureTranslucent =
          material && material->MainTexture && textures_.Get(material->MainTexture).translucent;
      g.blended = g.key.translucent || textureTranslucent;
      if (g.blended != (pass == 1)) return;
      g.stretch = Stretch(g);
      drawOrder_.push_back(&g);
    };
    for (Group& g : groups_) consider(g);
    for (size_t i = 0; i < listCount_; ++i) consider(lists_[i]);
    if (pass == 0) SortNearestFirst(cameraPosition);
  }
  upload_.clear();
  for (Group* group : drawOrder_) {
    Group& g = *group;
    g.uploadOffset = upload_.size() * sizeof(Instance);
    upload_.insert(upload_.end(), g.instances.begin(), g.instances.end());
  }
  if (upload_.empty()) return;

  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  const size_t bytes = upload_.size() * sizeof(Instance);
  if (bytes > instanceCapacity_) instanceCapacity_ = bytes * 2;
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), upload_.data());

  SetFrameMeshUniforms(viewProjection, cameraPosition);
  activeMesh_ = -1;
  frameMesh_.shadows = DrawShadowMap(viewProjection, cameraPosition);
  if (frameMesh_.shadows) {
    glActiveTexture(GL_TEXTURE0 + kShadowTextureUnit);
    glBindTexture(GL_TEXTURE_2D, shadowMap_->Texture());
    glActiveTexture(GL_TEXTURE0);
  }
  glBindSampler(0, repeatSampler_);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  for (const Group* group : drawOrder_) {
    const Group& g = *group;
    const Material* material = g.material->get();
    if (frameMesh_.shadows && material && material->ShadowStandIn) continue;
    if (g.blended) {
      DrawSky();
      glEnable(GL_BLEND);
      glDepthMask(GL_FALSE);
    } else {
      glDisable(GL_BLEND);
      glDepthMask(GL_TRUE);
    }
    DrawGroup(g);
  }
  glDisable(GL_CULL_FACE);
  glFrontFace(GL_CCW);
  glDepthMask(GL_TRUE);
}

bool Renderer::IsMeshVariant(int variant) {
  if ((variant & kVertexTextureBit) && !(variant & kTexturedBit)) return false;
  if (variant & kUnlitBit) return (variant & ~(kTexturedBit | kUnlitBit | kVertexTextureBit)) == 0;
  return (variant & kPixelFogBit) || !(variant & kFogExpBit);
}

int Renderer::MeshVariant(const Group& group, const GpuMesh& mesh) const {
  const Material* material = group.material->get();
  int variant = 0;
  if (material && material->MainTexture) variant = kTexturedBit | (mesh.flatUv ? kVertexTextureBit : 0);
  if (material && material->Unlit) return variant | kUnlitBit;
  if (!mesh.flat) variant |= kPixelLightBit;
  if (!(mesh.longestEdge * group.stretch <= frameMesh_.vertexFogReach)) {
    variant |= kPixelFogBit | (frameMesh_.exponentialFog ? kFogExpBit : 0);
  }
  if (frameMesh_.shadows && group.receiveShadows) variant |= kShadowBit;
  return variant;
}

void Renderer::SetFrameMeshUniforms(const Matrix4x4& viewProjection, Vector3 cameraPosition) {
  frameMesh_.viewProjection = viewProjection;
  frameMesh_.cameraPosition = cameraPosition;
  frameMesh_.toLight = Vector3::Up();
  frameMesh_.lightColor = Color::Black;
  frameMesh_.sun = nullptr;
  frameMesh_.shadows = false;
  const auto light = std::find_if(lights_.begin(), lights_.end(), [](const Light* l) { return l->IsEnabled(); });
  if (light != lights_.end()) {
    frameMesh_.sun = *light;
    frameMesh_.toLight = -(*light)->Direction();
    frameMesh_.lightColor = (*light)->Radiance();
  }
  // Fog between a triangle's corners is interpolated from theirs, which differs from each pixel's
  // own by at most (edge length)^2 / (8 x the distance from the camera to the edge) in distance.
  // With edges no longer than 1/16 of the distance over which the fog thickens (linear: from its
  // start to its end; exponential: 1/density), seen from at least a few units away, that stays
  // within a step of the 8-bit colour; longer ones are fogged per pixel.
  constexpr float kVertexFogShare = 1.0f / 16.0f;
  frameMesh_.exponentialFog = RenderSettings::FogEnabled && RenderSettings::Fog == FogMode::Exponential;
  if (!RenderSettings::FogEnabled) {
    frameMesh_.vertexFogReach = std::numeric_limits<float>::infinity();
  } else if (frameMesh_.exponentialFog) {
    frameMesh_.vertexFogReach = RenderSettings::FogDensity > 0.0f ? kVertexFogShare / RenderSettings::FogDensity
                                                                  : std::numeric_limits<float>::infinity();
  } else {
    frameMesh_.vertexFogReach = std::max(0.0f, RenderSettings::FogEnd - RenderSettings::FogStart) * kVertexFogShare;
  }
}

bool Renderer::BuildAllMeshPrograms(std::string* error) {
  for (int variant = 0; variant < kMeshVariants; ++variant) {
    if (IsMeshVariant(variant) && !BuildMeshProgram(variant, error)) return false;
  }
  return true;
}

bool Renderer::BuildMeshProgram(int variant, std::string* error) {
  MeshProgram& p = meshPrograms_[static_cast<size_t>(variant)];
  if (p.program) return true;
  if (p.failed || !IsMeshVariant(variant)) {
    if (error) *error = "no program for mesh variant " + std::to_string(variant);
    return false;
  }
  auto define = [&](const char* name, int bit) {
    return std::string("#define ") + name + ((variant & bit) ? " 1\n" : " 0\n");
  };
  const std::string defines = std::string(kGlslHeader) + define("TEXTURED", kTexturedBit) + "#define LIT " +
                              ((variant & kUnlitBit) ? "0" : "1") + "\n" + define("PIXEL_LIGHT", kPixelLightBit) +
                              define("PIXEL_FOG", kPixelFogBit) + define("FOG_EXP", kFogExpBit) +
                              define("VERTEX_TEXTURE", kVertexTextureBit) + define("SHADOW", kShadowBit);
  const std::string vertex = defines + kFogFunction + kMeshVertex;
  const std::string fragment = defines + kMeshFragment;
  p.program = ShaderProgram::Build("mesh variant " + std::to_string(variant), vertex.c_str(), fragment.c_str(), error);
  if (!p.program) {
    p.failed = true;  // asked for once: its draws are left out, not compiled again every frame
    return false;
  }
  const ShaderProgram& sp = *p.program;
  p.u = {sp.Uniform("uViewProjection"), sp.Uniform("uCameraPosition"), sp.Uniform("uToLight"),
         sp.Uniform("uLightColor"),     sp.Uniform("uAmbient"),        sp.Uniform("uFogMode"),
         sp.Uniform("uFogParams"),      sp.Uniform("uFogColor"),       sp.Uniform("uPixelFog"),
         sp.Uniform("uTexture"),        sp.Uniform("uShadowMatrix"),   sp.Uniform("uShadowMap")};
  return true;
}

bool Renderer::UseMeshProgram(int variant) {
  MeshProgram& p = meshPrograms_[static_cast<size_t>(variant)];
  if (!p.program) {
    std::string error;
    if (!BuildMeshProgram(variant, &error)) {
      if (!p.reported) Log::Error("Renderer: " + error + "; its meshes are not drawn");
      p.reported = true;
      return false;
    }
  }
  if (variant != activeMesh_) {
    p.program->Use();
    activeMesh_ = variant;
  }
  if (p.uniformsFrame == frame_) return true;
  p.uniformsFrame = frame_;
  glUniformMatrix4fv(p.u.viewProjection, 1, GL_FALSE, frameMesh_.viewProjection.Data());
  Uniform(p.u.cameraPosition, frameMesh_.cameraPosition);
  Uniform(p.u.toLight, frameMesh_.toLight);
  Uniform(p.u.lightColor, frameMesh_.lightColor);
  Uniform(p.u.ambient, RenderSettings::AmbientColor);
  SetFogUniforms(p.u.fogMode, p.u.fogParams, p.u.fogColor);
  SetPixelFogUniform(p.u.pixelFog);
  glUniform1i(p.u.texture, 0);
  if (variant & kShadowBit) {
    glUniformMatrix4fv(p.u.shadowMatrix, 1, GL_FALSE, frameMesh_.shadowMatrix.Data());
    glUniform1i(p.u.shadowMap, kShadowTextureUnit);
  }
  return true;
}

void Renderer::SetPixelFogUniform(GLint location) {
  // The pixel fog's line (or exponent) in the distance; no fog is a line that stays at 1, and a
  // fog that ends where it starts is a wall there.
  float x = 0.0f, y = 1.0f;
  if (RenderSettings::FogEnabled && RenderSettings::Fog == FogMode::Exponential) {
    x = -std::max(0.0f, RenderSettings::FogDensity) * std::numbers::log2e_v<float>;
  } else if (RenderSettings::FogEnabled) {
    const float start = RenderSettings::FogStart, end = RenderSettings::FogEnd;
    constexpr float kWall = 1e6f;
    x = end > start ? -1.0f / (end - start) : -kWall;
    y = end > start ? end / (end - start) : start * kWall;
  }
  glUniform2f(location, x, y);
}

bool Renderer::DrawShadowMap(const Matrix4x4& viewProjection, Vector3 cameraPosition) {
  const Light* sun = frameMesh_.sun;
  if (!sun || !sun->Shadows || shadowMapFailed_ || !(sun->ShadowDistance > 0.0f)) return false;
  if (frameMesh_.lightColor.r <= 0.0f && frameMesh_.lightColor.g <= 0.0f && frameMesh_.lightColor.b <= 0.0f)
    return false;
  const Vector3 toSun = frameMesh_.toLight;
  auto casts = [&](const Group& g) {
    const Material* material = g.material->get();
    if (g.blended || !g.castShadows || (material && material->Unlit)) return false;
    const GpuMesh* mesh = meshes_.Get(*g.mesh);
    return mesh && !FacesTheSun(g, *mesh, toSun);
  };
  if (std::none_of(drawOrder_.begin(), drawOrder_.end(), [&](const Group* g) { return casts(*g); })) return false;
  if (!shadowMap_) {
    std::string error;
    shadowMap_ = ShadowMap::Create(&error);
    if (!shadowMap_) {
      shadowMapFailed_ = true;
      Log::Error("Renderer: " + error + "; drawing without shadows");
      return false;
    }
  }
  const Matrix4x4 lightViewProjection =
      ShadowMap::Fit(viewProjection, cameraPosition, sun->Direction(), sun->ShadowDistance);
  frameMesh_.shadowMatrix = ShadowMap::ToTexture(lightViewProjection);
  GLint previousFramebuffer = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previousFramebuffer);
  shadowMap_->Begin(lightViewProjection);
  for (const Group* group : drawOrder_) {
    const Group& g = *group;
    if (!casts(g)) continue;
    const GpuMesh* mesh = meshes_.Get(*g.mesh);
    BindGroup(g, *mesh);
    glDrawElementsInstanced(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(g.instances.size()));
    ++stats_.shadowGroups;
  }
  shadowMap_->End(previousFramebuffer);
  glViewport(picture_.X, picture_.Y, picture_.Width, picture_.Height);
  glCullFace(GL_BACK);
  activeMesh_ = -1;
  return true;
}

bool Renderer::FacesTheSun(const Group& group, const GpuMesh& mesh, Vector3 toSun) {
  // The map's projection is orthographic along the sun: a one-sided plane whose front looks up at
  // the sun shows the map front faces alone, which its pass culls (ShadowMap.h). Its normal goes
  // as the shader takes it, through the placement over each column's squared scale.
  if (!mesh.oneSided) return false;
  const Vector3 n = mesh.faceNormal;
  return std::all_of(group.instances.begin(), group.instances.end(), [&](const Instance& instance) {
    const float* m = instance.model;
    const float x2 = m[0] * m[0] + m[1] * m[1] + m[2] * m[2];
    const float y2 = m[4] * m[4] + m[5] * m[5] + m[6] * m[6];
    const float z2 = m[8] * m[8] + m[9] * m[9] + m[10] * m[10];
    if (!(x2 > 0.0f && y2 > 0.0f && z2 > 0.0f)) return false;
    const float a = n.x / x2, b = n.y / y2, c = n.z / z2;
    const Vector3 world{m[0] * a + m[4] * b + m[8] * c, m[1] * a + m[5] * b + m[9] * c,
                        m[2] * a + m[6] * b + m[10] * c};
    return Vector3::Dot(world, toSun) > 0.0f;
  });
}

void Renderer::DrawSky() {
  if (!frameSky_.pending) return;
  frameSky_.pending = false;
  if (!sky_) {
    std::string error;
    sky_ = SkyGradient::Create(&error);
    if (!sky_) {
      skyFailed_ = true;
      Log::Error("Renderer: " + error + "; the sky is its background colour");
      return;
    }
  }
  sky_->Draw(frameSky_.view, frameSky_.horizon, frameSky_.zenith);
  activeMesh_ = -1;        // its program and vertex array are bound now
  glEnable(GL_CULL_FACE);  // for the see-through groups still to come
}

void Renderer::BindGroup(const Group& group, const GpuMesh& gpu) const {
  const GpuMesh* mesh = &gpu;
  glBindVertexArray(mesh->vao);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  for (GLuint column = 0; column < 4; ++column) {
    const GLuint location = kInstanceModelLocation + column;
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(
        location, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
        reinterpret_cast<void*>(group.uploadOffset + static_cast<size_t>(column) * 4 * sizeof(float)));
    glVertexAttribDivisor(location, 1);
  }
  glEnableVertexAttribArray(kInstanceColorLocation);
  glVertexAttribPointer(kInstanceColorLocation, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                        reinterpret_cast<void*>(group.uploadOffset + offsetof(Instance, color)));
  glVertexAttribDivisor(kInstanceColorLocation, 1);
  // Our projection does not mirror, so front faces stay clockwise on screen unless the object
  // itself is mirrored.
  glFrontFace(group.key.mirrored ? GL_CCW : GL_CW);
}

void Renderer::DrawGroup(const Group& group) {
  const GpuMesh* mesh = meshes_.Get(*group.mesh);
  if (!mesh) return;
  const Material* material = group.material->get();
  const GLuint texture = material && material->MainTexture ? textures_.Get(material->MainTexture).id : 0;
  BindGroup(group, *mesh);
  if (!UseMeshProgram(MeshVariant(group, *mesh))) return;
  glBindTexture(GL_TEXTURE_2D, texture);
  glDrawElementsInstanced(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_INT, nullptr,
                          static_cast<GLsizei>(group.instances.size()));
  ++stats_.meshGroups;
  stats_.meshInstances += static_cast<int>(group.instances.size());
  if (group.list) ++stats_.instancedLists;
}

void Renderer::DrawEffects(const Matrix4x4& viewProjection, const Camera& camera) {
  effects_->Clear();
  effects_->SetTexture(atlasTexture_);
  addedEffects_->Clear();
  addedEffects_->SetTexture(atlasTexture_);
  const Transform& eye = camera.transform();
  const Vector3 cameraPosition = eye.Position();
  const Vector3 right = eye.Right();
  const Vector3 up = eye.Up();

  const FontAtlas::UvRect spot = font_->SoftSpotUv();
  for (const ParticleEffect* effect : particleEffects_) {
    if (!effect->IsEnabled()) continue;
    const bool added = effect->BlendMode == ParticleEffect::Blend::Additive;
    SpriteBatch& batch = added ? *addedEffects_ : *effects_;
    const auto particles = effect->Particles();
    for (int i = 0; i < static_cast<int>(particles.size()); ++i) {
      const ParticleEffect::Particle& p = particles[static_cast<size_t>(i)];
      const Vector3 centre = effect->WorldPosition(i);
      const Vector3 r = right * (p.size * 0.5f), u = up * (p.size * 0.5f);
      batch.AddQuad(centre - r - u, centre + r - u, centre + r + u, centre - r + u, spot.u0, spot.v1, spot.u1, spot.v0,
                    p.color);
      ++stats_.particles;
      if (added) ++stats_.addedParticles;
    }
  }

  for (const TrailRenderer* trail : trails_) {
    if (!trail->IsEnabled()) continue;
    ribbon_.clear();
    for (const TrailRenderer::Point& p : trail->Points()) {
      ribbon_.push_back({p.position, trail->WidthAt(p.age), trail->ColorAt(p.age)});
    }
    // The ribbon reaches the object itself, not just the last point it recorded.
    const Vector3 head = trail->transform().Position();
    if (trail->Emitting && (ribbon_.empty() || (head - ribbon_.back().position).SqrMagnitude() > 1e-8f)) {
      ribbon_.push_back({head, trail->WidthAt(0.0f), trail->ColorAt(0.0f)});
    }
    AddRibbon(cameraPosition, right);
  }

  for (const LineRenderer* line : lines_) {
    if (!line->IsEnabled() || line->PositionCount() < 2) continue;
    ribbon_.clear();
    float total = 0.0f;
    for (int i = 0; i < line->PositionCount(); ++i) {
      const Vector3 p = line->WorldPosition(i);
      if (i > 0) total += Vector3::Distance(p, ribbon_.back().position);
      ribbon_.push_back({p, total, Color{}});
    }
    // Width and colour run along the line's length (by point when it has none).
    const int n = line->PositionCount();
    for (int i = 0; i < n; ++i) {
      RibbonPoint& point = ribbon_[static_cast<size_t>(i)];
      const float t = total > 0.0f ? point.width / total : static_cast<float>(i) / static_cast<float>(n - 1);
      point.width = Mathf::Lerp(line->StartWidth, line->EndWidth, t);
      point.color = Color::Lerp(line->StartColor, line->EndColor, t);
    }
    AddRibbon(cameraPosition, right);
  }

  for (const Text3D* text : worldTexts_) {
    if (text->IsEnabled()) AddWorldText(*text);
  }

  if (effects_->Empty() && addedEffects_->Empty()) return;
  const bool exponential = RenderSettings::FogEnabled && RenderSettings::Fog == FogMode::Exponential;
  const SpriteProgram& p = sprites_[exponential ? kExponentialFogSprites : kLinearFogSprites];
  p.program->Use();
  glUniformMatrix4fv(p.u.matrix, 1, GL_FALSE, viewProjection.Data());
  Uniform(p.u.cameraPosition, cameraPosition);
  SetPixelFogUniform(p.u.pixelFog);
  Uniform(p.u.fogColor, RenderSettings::FogColor);
  glUniform1i(p.u.texture, 0);
  glBindSampler(0, clampSampler_);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);  // see-through effects do not hide what is drawn after them
  glEnable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  stats_.effectDrawCalls = effects_->Draw();
  if (!addedEffects_->Empty()) {
    // Added light fades with distance rather than turning to the fog's colour.
    Uniform(p.u.fogColor, Color::Black);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    stats_.effectDrawCalls += addedEffects_->Draw();
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  }
  glDepthMask(GL_TRUE);
}

void Renderer::AddRibbon(Vector3 cameraPosition, Vector3 cameraRight) {
  const size_t n = ribbon_.size();
  if (n < 2) return;
  const FontAtlas::UvRect white = font_->WhiteUv();
  uint32_t previous = 0;
  for (size_t i = 0; i < n; ++i) {
    const RibbonPoint& p = ribbon_[i];
    const Vector3 along = ribbon_[std::min(i + 1, n - 1)].position - ribbon_[i > 0 ? i - 1 : 0].position;
    // Across the ribbon, square to both its run and the view, so it shows its full width.
    Vector3 side = Vector3::Cross(along, cameraPosition - p.position).Normalized();
    if (side == Vector3::Zero()) side = cameraRight;
    side *= p.width * 0.5f;
    const uint32_t a = effects_->AddVertex(p.position - side, white.u0, white.v0, p.color);
    effects_->AddVertex(p.position + side, white.u0, white.v0, p.color);
    if (i > 0) {
      effects_->AddTriangle(previous, previous + 1, a + 1);
      effects_->AddTriangle(previous, a + 1, a);
    }
    previous = a;
  }
  ++stats_.ribbons;
}

void Renderer::AddWorldText(const Text3D& text) {
  glyphs_.clear();
  if (font_->Layout(text.Text, Rect{}, static_cast<float>(text.FontSize), text.Alignment, glyphs_) == 0) return;
  const Transform& t = text.transform();
  // Laid out in font pixels on the object's own x-y plane, read from behind it (looking along
  // its forward), so x runs to the viewer's right.
  const Matrix4x4 model = Matrix4x4::TRS(t.Position(), t.Rotation(), t.LossyScale());
  const float s = text.CharacterSize;
  auto place = [&](float x, float y) { return model.MultiplyPoint3x4({x * s, y * s, 0.0f}); };
  for (const FontAtlas::GlyphQuad& q : glyphs_) {
    effects_->AddQuad(place(q.x0, q.y0), place(q.x1, q.y0), place(q.x1, q.y1), place(q.x0, q.y1), q.uv.u0, q.uv.v1,
                      q.uv.u1, q.uv.v0, text.Color);
    ++stats_.worldGlyphs;
  }
}

void Renderer::DrawInterface() {
  ui_->Clear();
  for (const Canvas* canvas : canvases_) {
    graphics_.clear();
    UiDrawOrder::InCanvas(*canvas, graphics_);
    for (const Graphic* graphic : graphics_) {
      if (!graphic->IsEnabled()) continue;
      if (const auto* image = dynamic_cast<const Image*>(graphic)) {
        AddImage(*image);
      } else if (const auto* label = dynamic_cast<const TextLabel*>(graphic)) {
        AddText(label->Text, label->ScreenRect(), label->ScreenFontSize(), label->Alignment, label->Color);
      }
    }
  }
  for (size_t i = 0; i < ImmediateGui::Count(); ++i) {
    const ImmediateLabel label = ImmediateGui::At(i);
    AddText(label.Text, label.ScreenRect, static_cast<float>(label.FontSize), label.Alignment, label.Color);
  }
  ImmediateGui::Clear();
  if (ui_->Empty()) return;

  const SpriteProgram& p = sprites_[kInterfaceSprites];
  p.program->Use();
  // Screen pixels, bottom-left origin, stretched over the area drawn into.
  const Matrix4x4 pixels = Matrix4x4::Ortho(0.0f, static_cast<float>(Screen::Width()), 0.0f,
                                            static_cast<float>(Screen::Height()), -1.0f, 1.0f);
  glUniformMatrix4fv(p.u.matrix, 1, GL_FALSE, pixels.Data());
  glUniform1i(p.u.texture, 0);
  glBindSampler(0, clampSampler_);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  stats_.uiDrawCalls = ui_->Draw();
}

void Renderer::AddImage(const Image& image) {
  const Rect r = image.DrawnScreenRect();
  if (!(r.width > 0.0f) || !(r.height > 0.0f)) return;
  float u0 = 0.0f, v0 = 0.0f, u1 = 1.0f, v1 = 1.0f;
  if (image.Texture) {
    ui_->SetTexture(textures_.Get(image.Texture).id);
    // A horizontal fill shows the left part of the picture rather than squeezing all of it.
    if (image.Fill == Image::FillMethod::Horizontal) u1 = image.FillAmount();
  } else {
    ui_->SetTexture(atlasTexture_);
    const FontAtlas::UvRect white = font_->WhiteUv();
    u0 = u1 = white.u0;
    v0 = v1 = white.v0;
  }
  ui_->AddQuad({r.xMin(), r.yMin(), 0.0f}, {r.xMax(), r.yMin(), 0.0f}, {r.xMax(), r.yMax(), 0.0f},
               {r.xMin(), r.yMax(), 0.0f}, u0, v0, u1, v1, image.Color);
  ++stats_.uiQuads;
}

void Renderer::AddText(std::string_view text, const Rect& rect, float fontSize, TextAlignment alignment, Color color) {
  glyphs_.clear();
  if (font_->Layout(text, rect, fontSize, alignment, glyphs_) == 0) return;
  ui_->SetTexture(atlasTexture_);
  for (const FontAtlas::GlyphQuad& q : glyphs_) {
    ui_->AddQuad({q.x0, q.y0, 0.0f}, {q.x1, q.y0, 0.0f}, {q.x1, q.y1, 0.0f}, {q.x0, q.y1, 0.0f}, q.uv.u0, q.uv.v1,
                 q.uv.u1, q.uv.v0, color);
    ++stats_.uiQuads;
  }
}

}  // namespace engine
