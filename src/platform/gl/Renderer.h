#pragma once
// Draws the engine's scene with OpenGL 3.3 core: it reads cameras, lights, render settings, mesh
// renderers, effects and the interface, and never writes any of them. Needs the window's
// context current for as long as it lives (destroy it before the window).
//
// A frame: clear to the main camera's background colour (its sky's gradient drawn after the solid
// groups, over what they leave uncovered, when the camera has one); mesh renderers grouped by (mesh,
// material) and drawn instanced with one lit, fogged shader, compiled in variants that leave out
// what a group does not need and light and fog per vertex wherever that gives the same pixels
// (copies wholly outside the view left out; opaque groups first, nearest first, then those with
// see-through colour or texture, blended),
// the game's instanced lists (InstancedDraws) among them, one draw call per
// list; before them, when the first enabled light has Shadows on, its shadow map (ShadowMap.h)
// from the solid lit groups and the lists that cast, which every lit surface then reads (and the
// materials marked ShadowStandIn are then left undrawn); particles as camera-facing
// soft quads, trails and lines as camera-facing ribbons, and world text, in one blended batch (with particles
// that add their light in a second batch after it); then every drawn canvas
// by sort order, its images and labels in hierarchy order, and the immediate labels on top, in
// one 2D batch that splits only where the texture changes.
//
// Faces: front faces are clockwise as seen (see Mesh.h); back faces are culled, and a mirrored
// object (negative scale) is drawn with the opposite front face. Meshes and textures are
// uploaded on first use and treated as fixed afterwards: an edit that keeps their sizes is not
// seen (build a new one instead).
#include "platform/gl/GlApi.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/gl/FontAtlas.h"
#include "platform/gl/MeshCache.h"
#include "platform/gl/ShaderProgram.h"
#include "platform/gl/ShadowMap.h"
#include "platform/gl/SkyGradient.h"
#include "platform/gl/SpriteBatch.h"
#include "platform/gl/TextureCache.h"
#include "platform/math/Matrix4x4.h"
#include "platform/render/Letterbox.h"
#include "platform/ui/Rect.h"
#include "platform/ui/TextAlignment.h"

namespace engine {

class Camera;
class Canvas;
class Component;
class Graphic;
class LineRenderer;
class Light;
class Material;
class Mesh;
class MeshRenderer;
class ParticleEffect;
class Scene;
class Text3D;
class TrailRenderer;
class Image;

struct RendererOptions {
  std::string FontPath = FontAtlas::kDefaultFontPath;
  float FontBakeSize = 48.0f;  // pixels; text drawn much larger than this turns soft
};

// What the last frame drew, for tests and the benchmark.
struct RenderStats {
  int meshGroups = 0;      // instanced draws, instanced lists included
  int meshInstances = 0;   // copies drawn: mesh renderers and list entries
  int shadowGroups = 0;    // instanced draws into the sun's shadow map
  int instancedLists = 0;  // draws of InstancedDraws lists
  int particles = 0;
  int addedParticles = 0;  // those of them that add their light (ParticleEffect::Blend::Additive)
  int ribbons = 0;         // trails and lines
  int worldGlyphs = 0;
  int effectDrawCalls = 0;
  int uiQuads = 0;  // images and glyphs
  int uiDrawCalls = 0;
};

class Renderer {
 public:
  // Compiles the shaders and bakes the font. A missing font or a shader the driver refuses
  // gives null and one message in `error`.
  static std::unique_ptr<Renderer> Create(const RendererOptions& options = {}, std::string* error = nullptr);
  ~Renderer();
  // Mesh programs are compiled as frames first ask for them; this compiles every one now (for a
  // check that each compiles here), false with the reason when one does not.
  bool BuildAllMeshPrograms(std::string* error);
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Draws one frame into the bound framebuffer's bottom-left width x height pixels. The
  // interface is laid out in Screen pixels and stretched over that area, so keep Screen's size
  // the drawable size. With no camera the world is left black and the interface still drawn.
  // The immediate labels are cleared once drawn.
  void Render(const Scene& scene, int width, int height);
  // The same into `picture`, a part of a framebuffer of `framebufferWidth` x `framebufferHeight`
  // (the window's 9:16 picture, Letterbox.h): what lies outside it is cleared to black bars.
  void Render(const Scene& scene, const PixelRect& picture, int framebufferWidth, int framebufferHeight);

  const RenderStats& LastFrameStats() const { return stats_; }
  size_t CachedMeshCount() const { return meshes_.Size(); }
  size_t CachedTextureCount() const { return textures_.Size(); }

 private:
  // Renderers drawn in one instanced call: same mesh, same material, same facing, and all
  // either solid or see-through in colour.
  struct GroupKey {
    const Mesh* mesh;
    const Material* material;
    bool mirrored;
    bool translucent;
    bool operator==(const GroupKey&) const = default;
  };
  struct GroupKeyHash {
    size_t operator()(const GroupKey& k) const;
  };
  struct Instance {
    float model[16];
    float color[4];
  };
  struct Group {
    GroupKey key;
    // This frame's mesh and material: the first member's, or the instanced list's.
    const std::shared_ptr<const Mesh>* mesh = nullptr;
    const std::shared_ptr<Material>* material = nullptr;
    std::vector<Instance> instances;
    size_t uploadOffset = 0;  // bytes into the instance buffer
    float nearest = 0.0f;     // squared distance of its nearest member from the camera
    float stretch = 0.0f;     // the largest factor by which a member's placement lengthens an edge
    bool blended = false;
    bool list = false;  // an instanced list, not mesh renderers
    bool castShadows = true;
    bool receiveShadows = true;
  };
  struct RibbonPoint {
    Vector3 position;
    float width;
    Color color;
  };

  Renderer() = default;
  bool Init(const RendererOptions& options, std::string* error);

  enum class Kind : uint8_t { Other, MeshRenderer, Camera, Light, ParticleEffect, Trail, Line, Text3D, Canvas };
  Kind KindOf(const Component& component);
  void CollectScene(const Scene& scene);
  const Camera* FindCamera() const;
  void DrawMeshes(const Matrix4x4& viewProjection, Vector3 cameraPosition);
  void GatherGroups();
  void SortNearestFirst(Vector3 cameraPosition);
  static float Stretch(const Group& group);
  // The view's six bounding planes, facing inwards.
  struct Frustum {
    struct Plane {
      Vector3 normal;
      float offset = 0.0f;
    };
    std::array<Plane, 6> planes;
    static Frustum Of(const Matrix4x4& viewProjection);
    bool SphereOutside(Vector3 centre, float radius) const;
  };
  void CullOutside(const Frustum& frustum, Group& group);
  void SetFrameMeshUniforms(const Matrix4x4& viewProjection, Vector3 cameraPosition);
  // This frame's lists from InstancedDraws, one group each.
  void GatherInstancedLists();
  static void AppendInstance(std::vector<Instance>& instances, const Matrix4x4& model, Color color);
  void DrawGroup(const Group& group);
  // Fills the sun's shadow map from the solid, lit, shadow-casting groups of drawOrder_ (their
  // instances uploaded); false when this frame has no shadows (no sun that casts them, nothing
  // to cast, or no map on this driver).
  bool DrawShadowMap(const Matrix4x4& viewProjection, Vector3 cameraPosition);
  // Whether every copy of a one-sided plane looks up at the sun: such a group casts no shadow and
  // is left out of the map's pass.
  static bool FacesTheSun(const Group& group, const GpuMesh& mesh, Vector3 toSun);
  // Binds a group's mesh and instance attributes.
  void BindGroup(const Group& group, const GpuMesh& mesh) const;
  void DrawEffects(const Matrix4x4& viewProjection, const Camera& camera);
  void AddRibbon(Vector3 cameraPosition, Vector3 cameraRight);
  void AddWorldText(const Text3D& text);
  void DrawInterface();
  void AddImage(const Image& image);
  void AddText(std::string_view text, const Rect& rect, float fontSize, TextAlignment alignment, Color color);
  void SetFogUniforms(GLint mode, GLint params, GLint color) const;

  // The mesh program variants (see the shaders in Renderer.cpp), by these bits.
  static constexpr int kTexturedBit = 1;
  static constexpr int kUnlitBit = 2;
  static constexpr int kPixelLightBit = 4;
  static constexpr int kPixelFogBit = 8;
  static constexpr int kFogExpBit = 16;
  static constexpr int kVertexTextureBit = 32;
  static constexpr int kShadowBit = 64;  // receives the sun's shadow
  static constexpr int kMeshVariants = 128;
  static constexpr GLint kShadowTextureUnit = 1;
  // Unlit variants light and fog nothing, only pixel fog has an exponential kind, and only a
  // textured one reads its texture per vertex.
  static bool IsMeshVariant(int variant);
  int MeshVariant(const Group& group, const GpuMesh& mesh) const;
  struct MeshProgram {
    std::unique_ptr<ShaderProgram> program;
    struct {
      GLint viewProjection, cameraPosition, toLight, lightColor, ambient, fogMode, fogParams, fogColor, pixelFog,
          texture, shadowMatrix, shadowMap;
    } u{};
    uint64_t uniformsFrame = 0;  // the frame whose uniforms it holds
    bool failed = false;         // its compile failed; not tried again
    bool reported = false;       // that failure has been logged
  };
  // Compiles a mesh variant's program if it has none yet; false, with the reason, if it cannot be.
  bool BuildMeshProgram(int variant, std::string* error);
  // Uses the variant's program, compiled on first use, with this frame's uniforms; false (logged
  // once) if it cannot be compiled.
  bool UseMeshProgram(int variant);
  std::array<MeshProgram, kMeshVariants> meshPrograms_;
  int activeMesh_ = -1;
  // This frame's mesh uniforms, set on each program the first time the frame uses it.
  struct {
    Matrix4x4 viewProjection;
    Vector3 cameraPosition, toLight;
    Color lightColor;
    float vertexFogReach = 0.0f;  // the longest triangle edge whose fog is interpolated
    bool exponentialFog = false;
    bool shadows = false;    // the sun casts shadows this frame and the map holds them
    Matrix4x4 shadowMatrix;  // world to the shadow map's texture coordinates and depth
    const Light* sun = nullptr;
  } frameMesh_;
  // The 2D batch's programs: effects under linear or exponential fog, and the interface.
  static constexpr int kLinearFogSprites = 0;
  static constexpr int kExponentialFogSprites = 1;
  static constexpr int kInterfaceSprites = 2;
  struct SpriteProgram {
    std::unique_ptr<ShaderProgram> program;
    struct {
      GLint matrix, cameraPosition, pixelFog, fogColor, texture;
    } u{};
  };
  std::array<SpriteProgram, 3> sprites_;
  static void SetPixelFogUniform(GLint location);

  std::unique_ptr<FontAtlas> font_;
  GLuint atlasTexture_ = 0;
  GLuint repeatSampler_ = 0;
  GLuint clampSampler_ = 0;
  GLuint instanceBuffer_ = 0;
  std::unique_ptr<ShadowMap> shadowMap_;
  bool shadowMapFailed_ = false;
  // This frame's sky, drawn once between the solid and the see-through groups.
  void DrawSky();
  struct {
    bool pending = false;
    SkyGradient::View view;
    Color horizon, zenith;
  } frameSky_;
  std::unique_ptr<SkyGradient> sky_;
  bool skyFailed_ = false;
  PixelRect picture_{};  // the area this frame draws into
  size_t instanceCapacity_ = 0;
  MeshCache meshes_;
  TextureCache textures_;
  std::unique_ptr<SpriteBatch> effects_;
  std::unique_ptr<SpriteBatch> addedEffects_;  // drawn after effects_, adding their light
  std::unique_ptr<SpriteBatch> ui_;

  // Scratch lists, kept between frames so a steady frame does not allocate.
  std::vector<const Component*> components_;
  std::unordered_map<const std::type_info*, Kind> kinds_;
  std::vector<const Camera*> cameras_;
  std::vector<const Light*> lights_;
  std::vector<const MeshRenderer*> renderers_;
  std::vector<const ParticleEffect*> particleEffects_;
  std::vector<const TrailRenderer*> trails_;
  std::vector<const LineRenderer*> lines_;
  std::vector<const Text3D*> worldTexts_;
  std::vector<const Canvas*> canvases_;
  std::vector<const Graphic*> graphics_;
  std::vector<FontAtlas::GlyphQuad> glyphs_;
  std::vector<RibbonPoint> ribbon_;
  std::unordered_map<GroupKey, size_t, GroupKeyHash> groupIndex_;
  std::vector<Group> groups_;
  std::vector<Group> lists_;  // the first listCount_ are this frame's instanced lists
  size_t listCount_ = 0;
  std::vector<Group*> drawOrder_;
  std::vector<Instance> upload_;

  uint64_t frame_ = 0;
  bool reportedNoCamera_ = false;
  RenderStats stats_;
};

}  // namespace engine
