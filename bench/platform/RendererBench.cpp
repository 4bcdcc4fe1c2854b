// The renderer's cost per frame at the game's 540 x 960 (CONVOY_BENCH_SIZE for another): a scene
// of 2,000 instanced cubes under one material with fog and a small interface, beside an empty
// scene and the game's stage, in the same run, and hand-written OpenGL baselines drawing the same
// boxes, and the stage's own copies, at the same coverage and shading; and the floor under every
// frame (a bare clear, and one full-screen fill), of which the stage's frames are also given as
// multiples. Each frame is drawn, swapped and finished (as the app's loop does); see Frames for
// what is counted. With CONVOY_BENCH_PICTURES set, each saves its picture, to compare a baseline
// with the renderer's pixel by pixel.
// Mesa's llvmpipe draws on its own threads: set LP_NUM_THREADS to fix how many.
//
// Needs the device back ends (SDL2, libepoxy) linked into the benchmark; until they are, this
// file builds to nothing. SDL's include folder comes with them, which is what is checked.
#if __has_include(<SDL.h>)

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "content/RideScene.h"
#include "content/StageScene.h"
#include "platform/render/InstancedDraws.h"
#include "support/TestRoad.h"
#include "track/InstancedSpawner.h"
#include "platform/gl/Renderer.h"
#include "platform/gl/ShadowMap.h"
#include "platform/gl/Screenshot.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Screen.h"
#include "platform/render/Texture.h"
#include "platform/sdl/Window.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "support/TestWorld.h"

namespace {

using namespace engine;

// The game's 540 x 960 unless CONVOY_BENCH_SIZE says otherwise (as in 1080x1920, a phone's
// portrait screen); every benchmark of the run draws at that size.
struct BenchSize {
  int width = 540, height = 960;
};
BenchSize ReadBenchSize() {
  BenchSize size;
  if (const char* text = std::getenv("CONVOY_BENCH_SIZE")) {
    int w = 0, h = 0;
    if (std::sscanf(text, "%dx%d", &w, &h) == 2 && w > 0 && h > 0 && w <= 8192 && h <= 8192) {
      size = {w, h};
    } else {
      std::fprintf(stderr, "CONVOY_BENCH_SIZE=%s is not WIDTHxHEIGHT; drawing at 540x960\n", text);
    }
  }
  return size;
}
const BenchSize kSize = ReadBenchSize();
const int kWidth = kSize.width;
const int kHeight = kSize.height;

struct Gl {
  std::unique_ptr<Window> window;
  std::unique_ptr<Renderer> renderer;
  std::string error;
};

// One window and renderer for the whole run; made on first use.
Gl& Context() {
  static Gl gl = [] {
    Gl g;
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    g.window = Window::Create({.Title = "renderer bench",
                               .Width = kWidth,
                               .Height = kHeight,
                               .Resizable = false,
                               .HighDpi = false,
                               .Hidden = true,
                               .VSync = false},
                              &g.error);
    if (g.window) g.renderer = Renderer::Create({}, &g.error);
    return g;
  }();
  return gl;
}

double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// With CONVOY_BENCH_PICTURES set to a folder, each benchmark draws one more frame after its run
// and saves it there as a PNG named after it, to check that a baseline draws the picture it
// stands for.
void SavePicture(const std::string& name, const std::function<void()>& draw) {
  const char* folder = std::getenv("CONVOY_BENCH_PICTURES");
  if (!folder) return;
  draw();
  Screenshot::ReadPixels(kWidth, kHeight).SavePng(std::string(folder) + "/" + name + ".png");
  Context().window->SwapBuffers();
}

void AddCamera(testing_support::TestWorld& world) {
  world.Spawn("camera", [](SceneObject& o) {
    o.Tag = Camera::kMainCameraTag;
    o.transform().SetPositionAndRotation({0, 25, -20}, Quaternion::Euler(35, 0, 0));
    o.AddComponent<Camera>([](Camera& c) { c.BackgroundColor = Color{0.6f, 0.7f, 0.8f}; });
  });
}

void BuildBoxes(testing_support::TestWorld& world, int count, bool hud = true) {
  RenderSettings::FogEnabled = true;
  RenderSettings::FogStart = 20.0f;
  RenderSettings::FogEnd = 120.0f;
  world.Spawn("sun", [](SceneObject& o) {
    o.transform().SetRotation(Quaternion::Euler(50, -30, 0));
    o.AddComponent<Light>();
  });
  auto mesh = std::make_shared<const Mesh>(Mesh::Box(Vector3::One()));
  auto material = std::make_shared<Material>(Color{0.8f, 0.3f, 0.2f});
  const int across = 40;
  for (int i = 0; i < count; ++i) {
    world.Spawn("box", [&](SceneObject& o) {
      o.transform().SetPositionAndRotation({(i % across - across / 2) * 2.0f, 0.5f, (i / across) * 2.0f},
                                           Quaternion::Euler(0, static_cast<float>(i * 7 % 360), 0));
      o.AddComponent<MeshRenderer>([&](MeshRenderer& r) {
        r.Mesh = mesh;
        r.Material = material;
      });
    });
  }
  if (!hud) return;
  // A HUD's worth of interface: bars and labels.
  world.Spawn("hud", [](SceneObject& canvas) {
    canvas.AddComponent<Canvas>();
    for (int i = 0; i < 8; ++i) {
      SceneObject& bar = canvas.scene().CreateObject("bar", &canvas.transform());
      bar.AddComponent<RectTransform>([&](RectTransform& rt) {
        rt.AnchorMin = rt.AnchorMax = rt.Pivot = {0, 1};
        rt.AnchoredPosition = {20.0f, -20.0f - 40.0f * i};
        rt.SizeDelta = {200, 24};
      });
      bar.AddComponent<Image>([](Image& image) { image.Color = Color{0.2f, 0.9f, 0.3f, 0.8f}; });
    }
    for (int i = 0; i < 4; ++i) {
      SceneObject& label = canvas.scene().CreateObject("label", &canvas.transform());
      label.AddComponent<RectTransform>([&](RectTransform& rt) {
        rt.AnchorMin = rt.AnchorMax = {0.5f, 0.5f};
        rt.AnchoredPosition = {0.0f, 100.0f * i};
        rt.SizeDelta = {500, 60};
      });
      label.AddComponent<TextLabel>([](TextLabel& t) { t.Text = "Score 123456 - wave 7"; });
    }
  });
}

double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The frame loop every benchmark here shares: draw, swap, finish. Besides the wall clock it
// counts `render_cpu_us`, the CPU time of the drawing calls on the calling thread, and
// `cpu_ms`, the CPU time of every thread of the process (Mesa's raster threads included) per
// frame, which a loaded machine disturbs less than the wall clock.
void Frames(benchmark::State& state, const std::string& picture, const std::function<void()>& draw) {
  Gl& gl = Context();
  // One frame first, untimed: the first frame of a picture compiles the programs it asks for.
  draw();
  gl.window->SwapBuffers();
  glFinish();
  double drawCpu = 0.0;
  const double processBefore = ProcessCpuSeconds();
  for (auto _ : state) {
    const double before = ThreadCpuSeconds();
    draw();
    drawCpu += ThreadCpuSeconds() - before;
    gl.window->SwapBuffers();
    glFinish();
  }
  const double processCpu = ProcessCpuSeconds() - processBefore;
  SavePicture(picture, draw);
  const auto frames = static_cast<double>(state.iterations());
  state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
  state.counters["render_cpu_us"] = drawCpu * 1e6 / frames;
  state.counters["cpu_ms"] = processCpu * 1e3 / frames;
}

// The floor under every frame: a bare clear, or a clear and one full-screen fill in a constant
// colour (each pixel shaded once by the least a program can do), drawn, swapped and finished as
// every frame here is.
constexpr const char* kFillVertex = R"(#version 330 core
void main() {
  vec2 corner = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
  gl_Position = vec4(corner, 0.0, 1.0);
}
)";
constexpr const char* kFillFragment = R"(#version 330 core
out vec4 fragColor;
void main() { fragColor = vec4(0.3, 0.6, 0.25, 1.0); }
)";

GLuint Compile(GLenum kind, const char* source);

void DrawFloor(bool fill) {
  static GLuint program = 0, vao = 0;
  if (fill && !program) {
    program = glCreateProgram();
    glAttachShader(program, Compile(GL_VERTEX_SHADER, kFillVertex));
    glAttachShader(program, Compile(GL_FRAGMENT_SHADER, kFillFragment));
    glLinkProgram(program);
    glGenVertexArrays(1, &vao);
  }
  glViewport(0, 0, kWidth, kHeight);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClearColor(0.6f, 0.7f, 0.8f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (!fill) return;
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glUseProgram(program);
  glBindVertexArray(vao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  glUseProgram(0);
}

// Seconds a floor frame takes on the wall clock, over `frames` of them.
double FloorFrameSeconds(bool fill, int frames) {
  Gl& gl = Context();
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < frames; ++i) {
    DrawFloor(fill);
    gl.window->SwapBuffers();
    glFinish();
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / frames;
}

// Frames, and the frame as a multiple of the floor's two frames measured just before and just
// after it in the same run (`x_clear`, `x_fill`), so that the ratio stands when the machine's
// load drifts between benchmarks.
void FramesOverFloor(benchmark::State& state, const std::string& picture, const std::function<void()>& draw) {
  constexpr int kFloorFrames = 120;
  double clear = FloorFrameSeconds(false, kFloorFrames), fill = FloorFrameSeconds(true, kFloorFrames);
  const auto start = std::chrono::steady_clock::now();
  Frames(state, picture, draw);
  const double frame = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                       static_cast<double>(state.iterations());
  clear = 0.5 * (clear + FloorFrameSeconds(false, kFloorFrames));
  fill = 0.5 * (fill + FloorFrameSeconds(true, kFloorFrames));
  state.counters["x_clear"] = frame / clear;
  state.counters["x_fill"] = frame / fill;
}

void BM_FloorClear(benchmark::State& state) {
  if (!Context().renderer) {
    state.SkipWithError(("no OpenGL context: " + Context().error).c_str());
    return;
  }
  Frames(state, "floor-clear", [] { DrawFloor(false); });
}
BENCHMARK(BM_FloorClear)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FloorFill(benchmark::State& state) {
  if (!Context().renderer) {
    state.SkipWithError(("no OpenGL context: " + Context().error).c_str());
    return;
  }
  Frames(state, "floor-fill", [] { DrawFloor(true); });
}
BENCHMARK(BM_FloorFill)->Unit(benchmark::kMillisecond)->UseRealTime();

void RunFrames(benchmark::State& state, testing_support::TestWorld& world, const std::string& picture) {
  Gl& gl = Context();
  Frames(state, picture, [&] { gl.renderer->Render(world.scene(), kWidth, kHeight); });
  state.counters["instances"] = gl.renderer->LastFrameStats().meshInstances;
}

void BM_RenderEmptyScene(benchmark::State& state) {
  if (!Context().renderer) {
    state.SkipWithError(("no OpenGL context: " + Context().error).c_str());
    return;
  }
  testing_support::TestWorld world;
  Screen::SetSize(kWidth, kHeight);
  AddCamera(world);
  RunFrames(state, world, "empty");
}
BENCHMARK(BM_RenderEmptyScene)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RenderInstancedBoxes(benchmark::State& state) {
  if (!Context().renderer) {
    state.SkipWithError(("no OpenGL context: " + Context().error).c_str());
    return;
  }
  testing_support::TestWorld world;
  Screen::SetSize(kWidth, kHeight);
  AddCamera(world);
  BuildBoxes(world, static_cast<int>(state.range(0)), state.range(1) != 0);
  RunFrames(state, world, "boxes-" + std::to_string(state.range(0)) + (state.range(1) ? "-hud" : ""));
}
// Boxes and whether a HUD is drawn over them; without it, the same picture as the hand-written
// OpenGL baseline below.
BENCHMARK(BM_RenderInstancedBoxes)
    ->ArgNames({"boxes", "hud"})
    ->Args({883, 1})
    ->Args({2000, 1})
    ->Args({883, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The game's own stage a few seconds into a run: road, scenery, car, bikers, gun and HUD.
void StartStage(testing_support::TestWorld& world) {
  Screen::SetSize(kWidth, kHeight);
  world.world.LoadScene("Stage", content::StageBuilder);
  world.Step(5);
  if (Button* start = world.scene().FindFirst<Button>()) start->Click();
  world.Step(300);
}

// The stage's shadows: 0 none (the frame before shadows, to set beside the others), 1 the sun's
// shadow map, 2 contact shadows (the sun casts none; a soft patch under each vehicle instead).
void BM_RenderStage(benchmark::State& state) {
  if (!Context().renderer) {
    state.SkipWithError(("no OpenGL context: " + Context().error).c_str());
    return;
  }
  testing_support::TestWorld world;
  StartStage(world);
  const int64_t shadows = state.range(0);
  std::vector<Light*> lights;
  world.scene().FindAll(lights);
  for (Light* light : lights) light->Shadows = light->Shadows && shadows == 1;
  std::vector<MeshRenderer*> renderers;
  world.scene().FindAll(renderers);
  int standIns = 0;
  for (MeshRenderer* r : renderers) {
    if (!r->Material || !r->Material->ShadowStandIn) continue;
    if (shadows == 0) r->SetEnabled(false);
    standIns += r->IsDrawn() ? 1 : 0;
  }
  Gl& gl = Context();
  const char* pictures[] = {"stage-no-shadows", "stage", "stage-contact-shadows"};
  FramesOverFloor(state, pictures[std::clamp<int64_t>(shadows, 0, 2)],
                  [&] { gl.renderer->Render(world.scene(), kWidth, kHeight); });
  state.counters["instances"] = gl.renderer->LastFrameStats().meshInstances;
  state.counters["shadow_groups"] = gl.renderer->LastFrameStats().shadowGroups;
  state.counters["contact_shadows"] = shadows == 2 ? standIns : 0;
}
BENCHMARK(BM_RenderStage)->ArgName("shadows")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// The sky's cost: the stage, which looks down on the road and sees little sky, and the ride, whose
// view is about a third sky, each with its look's sky gradient and with the plain background.
void BM_RenderSky(benchmark::State& state) {
  if (!Context().renderer) {
    state.SkipWithError(("no OpenGL context: " + Context().error).c_str());
    return;
  }
  testing_support::TestWorld world;
  const bool ride = state.range(0) != 0;
  if (ride) {
    Screen::SetSize(kWidth, kHeight);
    world.world.LoadScene("Ride", content::RideBuilder);
    world.Step(5);
    if (Button* start = world.scene().FindFirst<Button>()) start->Click();
    world.Step(300);
  } else {
    StartStage(world);
  }
  Camera* camera = Camera::Main();
  if (!camera) {
    state.SkipWithError("no main camera");
    return;
  }
  camera->DrawSky = state.range(1) != 0;
  RunFrames(state, world, std::string(ride ? "ride" : "stage") + (camera->DrawSky ? "-sky" : "-flat"));
}
BENCHMARK(BM_RenderSky)
    ->ArgNames({"ride", "sky"})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Roadside scenery seen from the gunship: an instanced spawner with the default settings draws its
// three segments ahead (about 500 copies) as instanced lists, against the very same copies as
// separate mesh renderers, which the renderer batches by mesh and material itself.
struct SceneryFrame {
  testing_support::TestWorld world;
  game::InstancedSpawner* spawner = nullptr;

  explicit SceneryFrame(bool asRenderers) {
    Screen::SetSize(kWidth, kHeight);
    engine::RoadPath& road = testing_support::MakeLoopRoad(world.scene(), 3300.0f, 64);
    game::PathFollower* mover = nullptr;
    world.Spawn("Mover", [&](SceneObject& o) {
      mover = &o.AddComponent<game::PathFollower>([&](game::PathFollower& f) {
        f.Path = road;
        f.MovementSpeed = 0.0f;
      });
    });
    world.Spawn("sun", [](SceneObject& o) {
      o.transform().SetRotation(Quaternion::Euler(50, -30, 0));
      o.AddComponent<Light>();
    });
    auto mesh = std::make_shared<const Mesh>(Mesh::Sphere(1.0f, 6, 8));
    auto material = std::make_shared<Material>(Color{0.3f, 0.6f, 0.25f});
    world.Spawn("Scenery", [&](SceneObject& o) {
      spawner = &o.AddComponent<game::InstancedSpawner>([&](game::InstancedSpawner& s) {
        s.OrigMesh = mesh;
        s.OrigMaterial = material;
        s.PlayerPath = mover;
        s.ScaleRange = {0.8f, 1.6f};
        s.SpawnAreaFromCenter = {12.0f, 50.0f};
      });
    });
    world.Step();  // the matrices, and this frame's three lists
    const Vector3 eye = road.PointAtDistance(0.0f) + Vector3{0, 18, 0} - road.DirectionAtDistance(0.0f) * 14.0f;
    world.Spawn("camera", [&](SceneObject& o) {
      o.Tag = Camera::kMainCameraTag;
      o.transform().SetPositionAndRotation(eye, Quaternion::LookRotation(road.PointAtDistance(40.0f) - eye));
      o.AddComponent<Camera>([](Camera& c) { c.FarClip = 600.0f; });
    });
    if (!asRenderers) return;
    // The same copies as scene objects; the spawner stops submitting.
    const auto window = spawner->SegmentsFor(15.0f);
    spawner->SetEnabled(false);
    InstancedDraws::Clear();
    for (int32_t segment : window) {
      for (const Matrix4x4& m : spawner->InstanceMatrices()[static_cast<size_t>(segment)]) {
        const Vector3 x{m(0, 0), m(1, 0), m(2, 0)}, y{m(0, 1), m(1, 1), m(2, 1)}, z{m(0, 2), m(1, 2), m(2, 2)};
        world.Spawn("copy", [&](SceneObject& o) {
          o.transform().SetPositionAndRotation({m(0, 3), m(1, 3), m(2, 3)}, Quaternion::LookRotation(z, y));
          o.transform().SetLocalScale(Vector3::One() * x.Magnitude());
          o.AddComponent<MeshRenderer>([&](MeshRenderer& r) {
            r.Mesh = mesh;
            r.Material = material;
          });
        });
      }
    }
  }
};

void BM_RenderSceneryInstancedLists(benchmark::State& state) {
  if (!Context().renderer) {
    state.SkipWithError(("no OpenGL context: " + Context().error).c_str());
    return;
  }
  SceneryFrame frame(false);
  RunFrames(state, frame.world, "scenery-lists");
  state.counters["lists"] = Context().renderer->LastFrameStats().instancedLists;
}
BENCHMARK(BM_RenderSceneryInstancedLists)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RenderSceneryMeshRenderers(benchmark::State& state) {
  if (!Context().renderer) {
    state.SkipWithError(("no OpenGL context: " + Context().error).c_str());
    return;
  }
  SceneryFrame frame(true);
  RunFrames(state, frame.world, "scenery-renderers");
  state.counters["lists"] = Context().renderer->LastFrameStats().instancedLists;
}
BENCHMARK(BM_RenderSceneryMeshRenderers)->Unit(benchmark::kMillisecond)->UseRealTime();
// The baselines: the same boxes drawn by hand-written OpenGL, one instanced call, with the
// instance matrices uploaded each frame as the renderer does, the engine's clockwise winding
// culled as it culls, and the scene's light, ambient and linear fog. Shading `as the renderer`
// does what the renderer's programs do for these meshes, whose triangles each have one normal:
// the light at the vertices, and the fog there too where triangles are small against the fog's
// depth (the boxes), per pixel where not (the ground slab). Shading `per pixel` lights and fogs
// every pixel: more work than the renderer does, for comparison. The second one also draws a
// ground slab under them, last, the way the stage's road and ground cover most of the screen.
constexpr const char* kRawVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
uniform mat4 uViewProjection;
uniform vec3 uColor;
uniform vec3 uToLight;
uniform vec3 uLight;
uniform vec3 uAmbient;
uniform vec3 uCamera;
uniform vec2 uFog;  // start, end
#if PIXEL_LIGHT
out vec3 vNormal;
#else
out vec3 vLit;
#endif
#if PIXEL_FOG
out vec3 vWorld;
#else
out float vFog;
#endif
void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  vec3 normal = mat3(model) * aNormal;
#if PIXEL_LIGHT
  vNormal = normal;
#else
  vLit = uColor * (uAmbient + uLight * max(dot(normalize(normal), uToLight), 0.0));
#endif
#if PIXEL_FOG
  vWorld = world.xyz;
#else
  vFog = (uFog.y - distance(world.xyz, uCamera)) / (uFog.y - uFog.x);
#endif
  gl_Position = uViewProjection * world;
}
)";
constexpr const char* kRawFragment = R"(
uniform vec3 uColor;
uniform vec3 uToLight;
uniform vec3 uLight;
uniform vec3 uAmbient;
uniform vec3 uCamera;
uniform vec2 uFog;
uniform vec3 uFogColor;
#if PIXEL_LIGHT
in vec3 vNormal;
#else
in vec3 vLit;
#endif
#if PIXEL_FOG
in vec3 vWorld;
#else
in float vFog;
#endif
out vec4 fragColor;
void main() {
#if PIXEL_LIGHT
  vec3 rgb = uColor * (uAmbient + uLight * max(dot(normalize(vNormal), uToLight), 0.0));
#else
  vec3 rgb = vLit;
#endif
#if PIXEL_FOG
  float fog = clamp((uFog.y - distance(vWorld, uCamera)) / (uFog.y - uFog.x), 0.0, 1.0);
#else
  float fog = clamp(vFog, 0.0, 1.0);
#endif
  fragColor = vec4(mix(uFogColor, rgb, fog), 1.0);
}
)";

GLuint Compile(GLenum kind, const char* source) {
  const GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  return shader;
}

struct RawMesh {
  GLuint vao = 0, vertices = 0, indices = 0, instances = 0;
  GLsizei indexCount = 0;
  GLsizei stride = 0;  // bytes a vertex: position, normal and, if asked for, texture coordinate
};

// Positions and normals, and with `uvs` the texture coordinates after them (zero where the mesh
// has none).
RawMesh Upload(const Mesh& mesh, bool uvs = false) {
  RawMesh m;
  const size_t floats = uvs ? 8 : 6;
  m.stride = static_cast<GLsizei>(floats * sizeof(float));
  const bool hasUvs = mesh.Uvs.size() == mesh.Positions.size();
  std::vector<float> interleaved;
  for (size_t i = 0; i < mesh.Positions.size(); ++i) {
    const Vector3 p = mesh.Positions[i];
    const Vector3 n = mesh.Normals[i];
    interleaved.insert(interleaved.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
    if (uvs) {
      const Vector2 uv = hasUvs ? mesh.Uvs[i] : Vector2{};
      interleaved.insert(interleaved.end(), {uv.x, uv.y});
    }
  }
  glGenVertexArrays(1, &m.vao);
  glBindVertexArray(m.vao);
  glGenBuffers(1, &m.vertices);
  glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)), interleaved.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, m.stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, m.stride, reinterpret_cast<void*>(3 * sizeof(float)));
  glGenBuffers(1, &m.indices);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Indices.size() * sizeof(uint32_t)),
               mesh.Indices.data(), GL_STATIC_DRAW);
  m.indexCount = static_cast<GLsizei>(mesh.Indices.size());
  glGenBuffers(1, &m.instances);
  glBindBuffer(GL_ARRAY_BUFFER, m.instances);
  for (GLuint c = 0; c < 4; ++c) {
    glEnableVertexAttribArray(2 + c);
    glVertexAttribPointer(2 + c, 4, GL_FLOAT, GL_FALSE, 16 * sizeof(float),
                          reinterpret_cast<void*>(c * 4 * sizeof(float)));
    glVertexAttribDivisor(2 + c, 1);
  }
  glBindVertexArray(0);
  return m;
}

void Release(RawMesh& m) {
  glDeleteBuffers(1, &m.vertices);
  glDeleteBuffers(1, &m.indices);
  glDeleteBuffers(1, &m.instances);
  glDeleteVertexArrays(1, &m.vao);
}

void DrawRaw(const RawMesh& m, const std::vector<float>& matrices, GLint colorUniform, Color color) {
  glBindVertexArray(m.vao);
  glBindBuffer(GL_ARRAY_BUFFER, m.instances);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(matrices.size() * sizeof(float)), matrices.data(),
               GL_STREAM_DRAW);
  glUniform3f(colorUniform, color.r, color.g, color.b);
  glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr,
                          static_cast<GLsizei>(matrices.size() / 16));
}

GLuint RawBoxProgram(bool pixelLight, bool pixelFog) {
  const std::string defines = std::string("#version 330 core\n#define PIXEL_LIGHT ") + (pixelLight ? "1" : "0") +
                              "\n#define PIXEL_FOG " + (pixelFog ? "1" : "0") + "\n";
  const GLuint program = glCreateProgram();
  glAttachShader(program, Compile(GL_VERTEX_SHADER, (defines + kRawVertex).c_str()));
  glAttachShader(program, Compile(GL_FRAGMENT_SHADER, (defines + kRawFragment).c_str()));
  glLinkProgram(program);
  return program;
}

void RawBoxes(benchmark::State& state, bool ground) {
  Gl& gl = Context();
  if (!gl.renderer) {
    state.SkipWithError(("no OpenGL context: " + gl.error).c_str());
    return;
  }
  const int count = static_cast<int>(state.range(0));
  const bool asRenderer = state.range(1) != 0;
  state.SetLabel(asRenderer ? "light per vertex, fog per vertex (slab: per pixel), as the renderer"
                            : "light and fog per pixel");
  testing_support::TestWorld world;
  Screen::SetSize(kWidth, kHeight);
  AddCamera(world);
  // The renderer's boxes' scene, for its light and fog.
  BuildBoxes(world, 0, false);
  const Camera& camera = *world.scene().FindFirst<Camera>();
  const Matrix4x4 viewProjection = camera.ProjectionMatrix() * camera.ViewMatrix();
  const Vector3 eye = camera.transform().Position();
  const Light& sun = *world.scene().FindFirst<Light>();
  const Vector3 toLight = -sun.Direction();
  const Color light = sun.Radiance(), ambient = RenderSettings::AmbientColor, fogColor = RenderSettings::FogColor;

  const GLuint boxProgram = RawBoxProgram(!asRenderer, !asRenderer);
  const GLuint slabProgram = RawBoxProgram(!asRenderer, true);
  RawMesh box = Upload(Mesh::Box(Vector3::One()));
  RawMesh slab = Upload(Mesh::Plane(1.0f, 1.0f, 1));
  const int across = 40;
  std::vector<float> boxes, slabs;
  for (int i = 0; i < count; ++i) {
    const Matrix4x4 model = Matrix4x4::TRS({(i % across - across / 2) * 2.0f, 0.5f, (i / across) * 2.0f},
                                           Quaternion::Euler(0, static_cast<float>(i * 7 % 360), 0), Vector3::One());
    boxes.insert(boxes.end(), std::begin(model.m), std::end(model.m));
  }
  const Matrix4x4 slabModel = Matrix4x4::TRS({0, -0.05f, 0}, Quaternion::Identity(), {3000, 1, 3000});
  slabs.assign(std::begin(slabModel.m), std::end(slabModel.m));

  auto use = [&](GLuint program, Color /*color*/) {
    glUseProgram(program);
    glUniformMatrix4fv(glGetUniformLocation(program, "uViewProjection"), 1, GL_FALSE, viewProjection.Data());
    glUniform3f(glGetUniformLocation(program, "uToLight"), toLight.x, toLight.y, toLight.z);
    glUniform3f(glGetUniformLocation(program, "uLight"), light.r, light.g, light.b);
    glUniform3f(glGetUniformLocation(program, "uAmbient"), ambient.r, ambient.g, ambient.b);
    glUniform3f(glGetUniformLocation(program, "uCamera"), eye.x, eye.y, eye.z);
    glUniform2f(glGetUniformLocation(program, "uFog"), RenderSettings::FogStart, RenderSettings::FogEnd);
    glUniform3f(glGetUniformLocation(program, "uFogColor"), fogColor.r, fogColor.g, fogColor.b);
    return glGetUniformLocation(program, "uColor");
  };
  const Color background = camera.BackgroundColor;
  auto drawFrame = [&] {
    glViewport(0, 0, kWidth, kHeight);
    glClearColor(background.r, background.g, background.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);  // the engine's meshes wind clockwise
    DrawRaw(box, boxes, use(boxProgram, Color{0.8f, 0.3f, 0.2f}), Color{0.8f, 0.3f, 0.2f});
    if (ground) DrawRaw(slab, slabs, use(slabProgram, Color{0.3f, 0.6f, 0.25f}), Color{0.3f, 0.6f, 0.25f});
  };
  Frames(state,
         std::string(ground ? "raw-boxes-on-ground-" : "raw-boxes-") + std::to_string(count) +
             (asRenderer ? "" : "-pixel"),
         drawFrame);
  glFrontFace(GL_CCW);
  glBindVertexArray(0);
  glUseProgram(0);
  Release(box);
  Release(slab);
  glDeleteProgram(boxProgram);
  glDeleteProgram(slabProgram);
  state.counters["instances"] = count + (ground ? 1 : 0);
}

// The stage's own meshes and placements, as the renderer would draw them this frame, by hand: one
// instanced call per mesh (and facing) in the order the scene holds them, each copy in its own
// colour, with the stage's light and fog (linear or exponential, as the stage has it); see-through
// copies last, blended. No effects or interface. With `visible` set, only the copies whose
// bounding sphere reaches into the view are drawn (the renderer leaves the others out too).
// Without `textured`, no textures either: the least a frame of these copies costs, though not the
// picture the stage shows (the road is left white). With it, copies whose material has a texture
// are drawn with it, through the same trilinear filter, so the picture is the stage's: meshes
// whose triangles vary their texture coordinate read it per pixel, and meshes whose triangles each
// take one coordinate read it once a vertex (the cheapest hand-written way to the same colours,
// and what the renderer does too).
// Shading (stated in each run's label): with `as_renderer` unset, every pixel is lit from its
// interpolated normal and fogged from its own distance. With it, each mesh is shaded as the
// renderer's programs shade it: lit at the vertices when its triangles each have one normal (per
// pixel when its normals curve), and fogged at the vertices unless its triangles, as scaled, are
// longer than a sixteenth of the fog's depth (per pixel then: the road and the ground).
constexpr const char* kRawStageVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
layout(location = 6) in vec4 iColor;
layout(location = 7) in vec2 aUv;
uniform mat4 uViewProjection;
uniform vec3 uToLight;
uniform vec3 uLight;
uniform vec3 uAmbient;
uniform vec3 uCamera;
uniform vec3 uFog;  // start, end, density
out vec4 vColor;
#if PIXEL_LIGHT
out vec3 vNormal;
#elif LIT && SHADOW
out vec3 vSun;
#endif
#if LIT && SHADOW
uniform mat4 uShadowMatrix;
out vec3 vShadow;
#endif
#if PIXEL_FOG
out vec3 vWorld;
#else
out float vFog;
#endif
#if TEXTURED && VERTEX_TEXTURE
uniform sampler2D uTexture;
#elif TEXTURED
out vec2 vUv;
#endif
void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  mat3 m = mat3(model);
  vec3 normal = m * (aNormal / max(vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2])), vec3(1e-12)));
  vColor = iColor;
#if PIXEL_LIGHT
  vNormal = normal;
#elif LIT && SHADOW
  vSun = uLight * max(dot(normalize(normal), uToLight), 0.0);
#elif LIT
  vColor.rgb *= uAmbient + uLight * max(dot(normalize(normal), uToLight), 0.0);
#endif
#if LIT && SHADOW
  vShadow = (uShadowMatrix * world).xyz;
#endif
#if PIXEL_FOG
  vWorld = world.xyz;
#elif FOG_EXP
  vFog = exp(-uFog.z * distance(world.xyz, uCamera));
#else
  vFog = (uFog.y - distance(world.xyz, uCamera)) / (uFog.y - uFog.x);
#endif
#if TEXTURED && VERTEX_TEXTURE
  vColor *= textureLod(uTexture, aUv, 0.0);
#elif TEXTURED
  vUv = aUv;
#endif
  gl_Position = uViewProjection * world;
}
)";
constexpr const char* kRawStageFragment = R"(
in vec4 vColor;
#if PIXEL_LIGHT
in vec3 vNormal;
#elif LIT && SHADOW
in vec3 vSun;
#endif
#if LIT && SHADOW
in vec3 vShadow;
uniform highp sampler2DShadow uShadowMap;
float Sunlit() {
  if (max(abs(vShadow.x - 0.5), abs(vShadow.y - 0.5)) > 0.5 || vShadow.z > 1.0) return 1.0;
  return texture(uShadowMap, vShadow);
}
#else
float Sunlit() { return 1.0; }
#endif
#if PIXEL_FOG
in vec3 vWorld;
#else
in float vFog;
#endif
#if TEXTURED && !VERTEX_TEXTURE
in vec2 vUv;
uniform sampler2D uTexture;
#endif
uniform vec3 uToLight;
uniform vec3 uLight;
uniform vec3 uAmbient;
uniform vec3 uCamera;
uniform vec3 uFog;
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
  vec4 base = vColor;
#if TEXTURED && !VERTEX_TEXTURE
  base *= texture(uTexture, vUv);
#endif
  vec3 rgb = base.rgb;
#if PIXEL_LIGHT
  rgb *= uAmbient + uLight * (max(dot(normalize(vNormal), uToLight), 0.0) * Sunlit());
#elif LIT && SHADOW
  rgb *= uAmbient + vSun * Sunlit();
#endif
#if PIXEL_FOG && FOG_EXP
  float fog = min(exp(-uFog.z * distance(vWorld, uCamera)), 1.0);
#elif PIXEL_FOG
  float fog = clamp((uFog.y - distance(vWorld, uCamera)) / (uFog.y - uFog.x), 0.0, 1.0);
#else
  float fog = clamp(vFog, 0.0, 1.0);
#endif
#if LIT
  fragColor = vec4(mix(uFogColor, rgb, fog), base.a);
#else
  fragColor = base;
#endif
}
)";

// Whether every triangle of the mesh has one normal at all three corners.
bool FlatNormals(const Mesh& mesh) {
  if (mesh.Normals.size() != mesh.Positions.size()) return true;
  for (size_t t = 0; t + 2 < mesh.Indices.size(); t += 3) {
    const Vector3 a = mesh.Normals[mesh.Indices[t]];
    if (mesh.Normals[mesh.Indices[t + 1]] != a || mesh.Normals[mesh.Indices[t + 2]] != a) return false;
  }
  return true;
}

// The mesh's longest triangle edge, in its own units.
float LongestEdge(const Mesh& mesh) {
  float longest = 0.0f;
  for (size_t t = 0; t + 2 < mesh.Indices.size(); t += 3) {
    for (size_t e = 0; e < 3; ++e) {
      const Vector3 a = mesh.Positions[mesh.Indices[t + e]], b = mesh.Positions[mesh.Indices[t + (e + 1) % 3]];
      longest = std::max(longest, (a - b).Magnitude());
    }
  }
  return longest;
}

// Whether every triangle of the mesh takes one texture coordinate at all three corners.
bool FlatUvs(const Mesh& mesh) {
  if (mesh.Uvs.size() != mesh.Positions.size()) return true;
  for (size_t t = 0; t + 2 < mesh.Indices.size(); t += 3) {
    const Vector2 a = mesh.Uvs[mesh.Indices[t]];
    if (mesh.Uvs[mesh.Indices[t + 1]] != a || mesh.Uvs[mesh.Indices[t + 2]] != a) return false;
  }
  return true;
}

// Whether the mesh is a one-sided plane (one normal, every triangle wound to face along it) whose
// every copy looks up at the sun: seen from the sun it shows front faces alone, which the map's
// pass culls, so it is left out of the pass (as the renderer leaves it out).
bool FacesTheSun(const Mesh& mesh, const std::vector<float>& instances, Vector3 toSun) {
  if (mesh.Normals.empty() || mesh.Normals.size() != mesh.Positions.size()) return false;
  const Vector3 n = mesh.Normals[0];
  for (size_t t = 0; t + 2 < mesh.Indices.size(); t += 3) {
    const Vector3 a = mesh.Positions[mesh.Indices[t]], b = mesh.Positions[mesh.Indices[t + 1]],
                  c = mesh.Positions[mesh.Indices[t + 2]];
    for (size_t k = 0; k < 3; ++k) {
      if (mesh.Normals[mesh.Indices[t + k]] != n) return false;
    }
    if (Vector3::Dot(Vector3::Cross(b - a, c - a), n) < 0.0f) return false;
  }
  for (size_t at = 0; at + 20 <= instances.size(); at += 20) {
    const float* m = &instances[at];
    Vector3 world;
    for (size_t c = 0; c < 3; ++c) {
      const Vector3 column{m[4 * c], m[4 * c + 1], m[4 * c + 2]};
      const float along = c == 0 ? n.x : c == 1 ? n.y : n.z;
      world += column * (along / std::max(column.SqrMagnitude(), 1e-12f));
    }
    if (!(Vector3::Dot(world, toSun) > 0.0f)) return false;
  }
  return true;
}

// The sun's shadow map for the stage baseline: depth only, seen from the light, the copies'
// far sides (front faces culled), as the renderer draws it.
constexpr const char* kRawDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
uniform mat4 uLightViewProjection;
void main() { gl_Position = uLightViewProjection * (mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0)); }
)";
constexpr const char* kRawDepthFragment = R"(
void main() {}
)";

struct RawStageDraw {
  const Mesh* mesh = nullptr;
  const Texture* texture = nullptr;  // null: the colour alone
  bool mirrored = false;
  bool blended = false;
  bool unlit = false;            // drawn in its colour (and texture) alone, as the renderer draws it
  std::vector<float> instances;  // 16 matrix floats and 4 colour floats a copy
  GLuint vao = 0, instanceBuffer = 0;
  GLsizei indexCount = 0;
  int program = 0;           // which of the programs below draws it
  GLuint textureId = 0;      // 0: none
  bool facesTheSun = false;  // a one-sided plane looking up at the sun: it casts nothing
};

bool InView(const Matrix4x4& viewProjection, const Mesh& mesh, const Matrix4x4& model) {
  const Mesh::Bounds& b = mesh.GetBounds();
  const Vector3 centre = model.MultiplyPoint3x4(b.Center());
  float scale = 0.0f;
  for (int c = 0; c < 3; ++c) scale = std::max(scale, Vector3{model(0, c), model(1, c), model(2, c)}.Magnitude());
  const float radius = b.Size().Magnitude() * 0.5f * scale;
  for (int axis = 0; axis < 3; ++axis) {
    for (float sign : {1.0f, -1.0f}) {
      const Vector3 n{viewProjection(3, 0) + sign * viewProjection(axis, 0),
                      viewProjection(3, 1) + sign * viewProjection(axis, 1),
                      viewProjection(3, 2) + sign * viewProjection(axis, 2)};
      const float d = viewProjection(3, 3) + sign * viewProjection(axis, 3);
      if (Vector3::Dot(n, centre) + d < -radius * n.Magnitude()) return false;
    }
  }
  return true;
}

void AddRawCopy(std::vector<RawStageDraw>& draws, const Mesh* mesh, const Texture* texture, bool unlit,
                const Matrix4x4& model, Color color) {
  const float det = model(0, 0) * (model(1, 1) * model(2, 2) - model(1, 2) * model(2, 1)) -
                    model(0, 1) * (model(1, 0) * model(2, 2) - model(1, 2) * model(2, 0)) +
                    model(0, 2) * (model(1, 0) * model(2, 1) - model(1, 1) * model(2, 0));
  const bool mirrored = det < 0.0f, blended = color.a < 1.0f;
  auto it = std::find_if(draws.begin(), draws.end(), [&](const RawStageDraw& d) {
    return d.mesh == mesh && d.texture == texture && d.mirrored == mirrored && d.blended == blended && d.unlit == unlit;
  });
  if (it == draws.end())
    it = draws.insert(draws.end(), RawStageDraw{mesh, texture, mirrored, blended, unlit, {}, 0, 0, 0, 0, 0});
  it->instances.insert(it->instances.end(), std::begin(model.m), std::end(model.m));
  it->instances.insert(it->instances.end(), {color.r, color.g, color.b, color.a});
}

void BM_RawGlStage(benchmark::State& state) {
  Gl& gl = Context();
  if (!gl.renderer) {
    state.SkipWithError(("no OpenGL context: " + gl.error).c_str());
    return;
  }
  testing_support::TestWorld world;
  StartStage(world);
  const bool visibleOnly = state.range(0) != 0;
  const bool textured = state.range(1) != 0;
  const bool asRenderer = state.range(2) != 0;
  const bool shadows = state.range(3) != 0;
  const bool exponentialFog = RenderSettings::Fog == FogMode::Exponential;
  state.SetLabel(std::string(asRenderer ? "shaded as the renderer: light per vertex on flat meshes, fog per pixel only "
                                          "on long triangles, unlit materials unlit"
                                        : "light and fog per pixel everywhere") +
                 (exponentialFog ? "; exponential fog" : "; linear fog") + (shadows ? "; the sun's shadow map" : ""));
  const Camera& camera = *world.scene().FindFirst<Camera>();
  const Matrix4x4 viewProjection = camera.ProjectionMatrix() * camera.ViewMatrix();
  // What the renderer would draw this frame: the drawn mesh renderers and the instanced lists.
  std::vector<RawStageDraw> draws;
  auto add = [&](const Mesh* mesh, const Material* material, const Matrix4x4& model, Color color) {
    const Texture* texture = textured && material ? material->MainTexture.get() : nullptr;
    const bool unlit = asRenderer && material && material->Unlit;
    if (!visibleOnly || InView(viewProjection, *mesh, model)) AddRawCopy(draws, mesh, texture, unlit, model, color);
  };
  std::vector<MeshRenderer*> renderers;
  world.scene().FindAll(renderers);
  for (const MeshRenderer* r : renderers) {
    if (r->IsDrawn()) add(r->Mesh.get(), r->Material.get(), r->LocalToWorld(), r->EffectiveColor());
  }
  for (const InstancedDraws::Call& call : InstancedDraws::ThisFrame()) {
    for (const Matrix4x4& m : InstancedDraws::Matrices(call))
      add(call.Mesh.get(), call.Material.get(), m, call.Material->Color);
  }
  std::stable_partition(draws.begin(), draws.end(), [](const RawStageDraw& d) { return !d.blended; });
  const Vector3 eye = camera.transform().Position();
  std::vector<Light*> lights;
  world.scene().FindAll(lights);
  const Vector3 toLight = lights.empty() ? Vector3::Up() : -lights.front()->Direction();
  const Color light = lights.empty() ? Color::Black : lights.front()->Radiance();
  const Color background = camera.BackgroundColor;

  // Programs by what they do: the colour alone, a texture read per pixel or per vertex (kinds);
  // light per pixel, fog per pixel, unlit (bits over the kinds). Made as draws ask for them.
  enum { kPlain, kPixelTexture, kVertexTexture, kKinds };
  constexpr int kPixelLight = 1, kPixelFog = 2, kUnlit = 4;
  std::vector<GLuint> programs(static_cast<size_t>(kKinds * 8), 0);
  auto programFor = [&](int kind, int bits) {
    GLuint& p = programs[static_cast<size_t>(kind * 8 + bits)];
    if (p) return static_cast<int>(kind * 8 + bits);
    auto define = [](const char* name, bool on) { return std::string("#define ") + name + (on ? " 1\n" : " 0\n"); };
    const std::string defines = std::string("#version 330 core\n") + define("TEXTURED", kind != kPlain) +
                                define("VERTEX_TEXTURE", kind == kVertexTexture) +
                                define("PIXEL_LIGHT", (bits & kPixelLight) != 0) +
                                define("PIXEL_FOG", (bits & kPixelFog) != 0) + define("FOG_EXP", exponentialFog) +
                                define("LIT", (bits & kUnlit) == 0) + define("SHADOW", shadows);
    p = glCreateProgram();
    glAttachShader(p, Compile(GL_VERTEX_SHADER, (defines + kRawStageVertex).c_str()));
    glAttachShader(p, Compile(GL_FRAGMENT_SHADER, (defines + kRawStageFragment).c_str()));
    glLinkProgram(p);
    return static_cast<int>(kind * 8 + bits);
  };
  // The renderer's reach of fog worked out at the vertices: a sixteenth of the fog's depth.
  const float vertexFogReach = !RenderSettings::FogEnabled ? std::numeric_limits<float>::infinity()
                               : exponentialFog
                                   ? (RenderSettings::FogDensity > 0.0f ? 1.0f / 16.0f / RenderSettings::FogDensity
                                                                        : std::numeric_limits<float>::infinity())
                                   : std::max(0.0f, RenderSettings::FogEnd - RenderSettings::FogStart) / 16.0f;
  GLuint sampler = 0;
  glGenSamplers(1, &sampler);
  glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, GL_REPEAT);
  std::vector<const Texture*> textures;
  std::vector<GLuint> textureIds;
  std::vector<RawMesh> meshes;  // vertices and indices, one per mesh
  std::vector<const Mesh*> uploaded;
  size_t copies = 0;
  for (RawStageDraw& d : draws) {
    const size_t index = static_cast<size_t>(std::find(uploaded.begin(), uploaded.end(), d.mesh) - uploaded.begin());
    if (index == uploaded.size()) {
      uploaded.push_back(d.mesh);
      meshes.push_back(Upload(*d.mesh, textured));
    }
    if (d.texture) {
      const size_t t = static_cast<size_t>(std::find(textures.begin(), textures.end(), d.texture) - textures.begin());
      if (t == textures.size()) {
        textures.push_back(d.texture);
        textureIds.push_back(0);
        glGenTextures(1, &textureIds.back());
        glBindTexture(GL_TEXTURE_2D, textureIds.back());
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, d.texture->Width(), d.texture->Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     d.texture->Data());
        glGenerateMipmap(GL_TEXTURE_2D);
      }
      d.textureId = textureIds[t];
    }
    const int kind = !d.texture ? kPlain : FlatUvs(*d.mesh) ? kVertexTexture : kPixelTexture;
    int bits = kPixelLight | kPixelFog;
    if (d.unlit) {
      bits = kUnlit;
    } else if (asRenderer) {
      // The copies' largest scale stretches the mesh's triangles.
      float stretch = 0.0f;
      for (size_t at = 0; at + 20 <= d.instances.size(); at += 20) {
        for (size_t c = 0; c < 3; ++c) {
          const float* col = &d.instances[at + 4 * c];
          stretch = std::max(stretch, std::sqrt(col[0] * col[0] + col[1] * col[1] + col[2] * col[2]));
        }
      }
      bits =
          (FlatNormals(*d.mesh) ? 0 : kPixelLight) | (LongestEdge(*d.mesh) * stretch <= vertexFogReach ? 0 : kPixelFog);
    }
    d.program = programFor(kind, bits);
    const RawMesh& m = meshes[index];
    d.indexCount = m.indexCount;
    glGenVertexArrays(1, &d.vao);
    glBindVertexArray(d.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, m.stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, m.stride, reinterpret_cast<void*>(3 * sizeof(float)));
    if (textured) {
      glEnableVertexAttribArray(7);
      glVertexAttribPointer(7, 2, GL_FLOAT, GL_FALSE, m.stride, reinterpret_cast<void*>(6 * sizeof(float)));
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices);
    glGenBuffers(1, &d.instanceBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, d.instanceBuffer);
    for (GLuint c = 0; c < 5; ++c) {
      glEnableVertexAttribArray(2 + c);
      glVertexAttribPointer(2 + c, 4, GL_FLOAT, GL_FALSE, 20 * sizeof(float),
                            reinterpret_cast<void*>(c * 4 * sizeof(float)));
      glVertexAttribDivisor(2 + c, 1);
    }
    copies += d.instances.size() / 20;
    d.facesTheSun = FacesTheSun(*d.mesh, d.instances, toLight);
  }
  glBindVertexArray(0);

  // The shadow map, fitted as the renderer fits it, filled each frame before the picture.
  GLuint shadowDepth = 0, shadowFramebuffer = 0, depthProgram = 0;
  Matrix4x4 lightViewProjection, shadowMatrix;
  if (shadows) {
    const Vector3 sunDirection = lights.empty() ? Vector3::Down() : lights.front()->Direction();
    const float reach = lights.empty() ? 0.0f : lights.front()->ShadowDistance;
    lightViewProjection = ShadowMap::Fit(viewProjection, eye, sunDirection, reach);
    shadowMatrix = ShadowMap::ToTexture(lightViewProjection);
    glGenTextures(1, &shadowDepth);
    glBindTexture(GL_TEXTURE_2D, shadowDepth);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, ShadowMap::kSize, ShadowMap::kSize, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_SHORT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &shadowFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowDepth, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    depthProgram = glCreateProgram();
    glAttachShader(depthProgram,
                   Compile(GL_VERTEX_SHADER, (std::string("#version 330 core\n") + kRawDepthVertex).c_str()));
    glAttachShader(depthProgram,
                   Compile(GL_FRAGMENT_SHADER, (std::string("#version 330 core\n") + kRawDepthFragment).c_str()));
    glLinkProgram(depthProgram);
  }
  auto drawShadows = [&] {
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer);
    glViewport(0, 0, ShadowMap::kSize, ShadowMap::kSize);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.0f, 2.0f);
    glUseProgram(depthProgram);
    glUniformMatrix4fv(glGetUniformLocation(depthProgram, "uLightViewProjection"), 1, GL_FALSE,
                       lightViewProjection.Data());
    for (const RawStageDraw& d : draws) {
      if (d.blended || d.unlit || d.facesTheSun) continue;
      glFrontFace(d.mirrored ? GL_CCW : GL_CW);
      glBindVertexArray(d.vao);
      glBindBuffer(GL_ARRAY_BUFFER, d.instanceBuffer);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.instances.size() * sizeof(float)), d.instances.data(),
                   GL_STREAM_DRAW);
      glDrawElementsInstanced(GL_TRIANGLES, d.indexCount, GL_UNSIGNED_INT, nullptr,
                              static_cast<GLsizei>(d.instances.size() / 20));
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glCullFace(GL_BACK);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowDepth);
    glActiveTexture(GL_TEXTURE0);
  };

  auto drawFrame = [&] {
    if (shadows) drawShadows();
    glViewport(0, 0, kWidth, kHeight);
    glClearColor(background.r, background.g, background.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    for (const GLuint program : programs) {
      if (!program) continue;
      glUseProgram(program);
      glUniformMatrix4fv(glGetUniformLocation(program, "uViewProjection"), 1, GL_FALSE, viewProjection.Data());
      glUniform3f(glGetUniformLocation(program, "uToLight"), toLight.x, toLight.y, toLight.z);
      glUniform3f(glGetUniformLocation(program, "uLight"), light.r, light.g, light.b);
      const Color ambient = RenderSettings::AmbientColor;
      glUniform3f(glGetUniformLocation(program, "uAmbient"), ambient.r, ambient.g, ambient.b);
      glUniform3f(glGetUniformLocation(program, "uCamera"), eye.x, eye.y, eye.z);
      glUniform3f(glGetUniformLocation(program, "uFog"), RenderSettings::FogStart, RenderSettings::FogEnd,
                  RenderSettings::FogDensity);
      const Color fog = RenderSettings::FogColor;
      glUniform3f(glGetUniformLocation(program, "uFogColor"), fog.r, fog.g, fog.b);
      glUniform1i(glGetUniformLocation(program, "uTexture"), 0);
      if (shadows) {
        glUniformMatrix4fv(glGetUniformLocation(program, "uShadowMatrix"), 1, GL_FALSE, shadowMatrix.Data());
        glUniform1i(glGetUniformLocation(program, "uShadowMap"), 1);
      }
    }
    glActiveTexture(GL_TEXTURE0);
    glBindSampler(0, sampler);
    int active = -1;
    for (const RawStageDraw& d : draws) {
      if (d.program != active) {
        active = d.program;
        glUseProgram(programs[static_cast<size_t>(active)]);
      }
      if (d.textureId) glBindTexture(GL_TEXTURE_2D, d.textureId);
      if (d.blended) {
        glEnable(GL_BLEND);
        glDepthMask(GL_FALSE);
      } else {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
      }
      glFrontFace(d.mirrored ? GL_CCW : GL_CW);
      glBindVertexArray(d.vao);
      glBindBuffer(GL_ARRAY_BUFFER, d.instanceBuffer);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.instances.size() * sizeof(float)), d.instances.data(),
                   GL_STREAM_DRAW);
      glDrawElementsInstanced(GL_TRIANGLES, d.indexCount, GL_UNSIGNED_INT, nullptr,
                              static_cast<GLsizei>(d.instances.size() / 20));
    }
  };
  FramesOverFloor(state,
                  std::string(visibleOnly ? "raw-stage-visible" : "raw-stage") + (textured ? "-textured" : "") +
                      (asRenderer ? "-as-renderer" : ""),
                  drawFrame);
  glBindVertexArray(0);
  glUseProgram(0);
  glBindSampler(0, 0);
  glBindTexture(GL_TEXTURE_2D, 0);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glFrontFace(GL_CCW);
  for (RawStageDraw& d : draws) {
    glDeleteBuffers(1, &d.instanceBuffer);
    glDeleteVertexArrays(1, &d.vao);
  }
  for (RawMesh& m : meshes) Release(m);
  for (const GLuint program : programs) glDeleteProgram(program);
  if (shadows) {
    glDeleteProgram(depthProgram);
    glDeleteFramebuffers(1, &shadowFramebuffer);
    glDeleteTextures(1, &shadowDepth);
  }
  glDeleteTextures(static_cast<GLsizei>(textureIds.size()), textureIds.data());
  glDeleteSamplers(1, &sampler);
  state.counters["instances"] = static_cast<double>(copies);
  state.counters["draws"] = static_cast<double>(draws.size());
}
BENCHMARK(BM_RawGlStage)
    ->ArgNames({"visible", "textured", "as_renderer", "shadows"})
    ->Args({0, 0, 0, 0})
    ->Args({1, 0, 0, 0})
    ->Args({1, 1, 0, 0})
    ->Args({1, 1, 1, 0})
    ->Args({1, 1, 1, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Boxes, and whether they are shaded as the renderer shades them (1) or every pixel lit and fogged (0).
void BM_RawGlBoxes(benchmark::State& state) { RawBoxes(state, false); }
BENCHMARK(BM_RawGlBoxes)
    ->ArgNames({"boxes", "as_renderer"})
    ->Args({883, 1})
    ->Args({2000, 1})
    ->Args({883, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_RawGlBoxesOnGround(benchmark::State& state) { RawBoxes(state, true); }
BENCHMARK(BM_RawGlBoxesOnGround)
    ->ArgNames({"boxes", "as_renderer"})
    ->Args({883, 1})
    ->Args({883, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

#endif  // __has_include(<SDL.h>)
