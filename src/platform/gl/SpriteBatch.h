#pragma once
// Coloured, textured triangles gathered on the CPU and drawn in as few calls as the textures
// allow: a new draw starts only where the texture changes. Particles, ribbons, world text and
// the whole interface go through it. Buffers grow to the busiest frame and are then reused.
#include "platform/gl/GlApi.h"

#include <cstdint>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace engine {

class SpriteBatch {
 public:
  struct Vertex {
    float x, y, z;
    float u, v;
    float r, g, b, a;
  };

  SpriteBatch();
  ~SpriteBatch();
  SpriteBatch(const SpriteBatch&) = delete;
  SpriteBatch& operator=(const SpriteBatch&) = delete;

  void Clear();
  // Later triangles sample `texture`; a change of texture starts a new draw.
  void SetTexture(GLuint texture);
  uint32_t AddVertex(Vector3 p, float u, float v, Color c) {
    vertices_.push_back({p.x, p.y, p.z, u, v, c.r, c.g, c.b, c.a});
    return static_cast<uint32_t>(vertices_.size() - 1);
  }
  void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
  // Corners in order around the quad: bottom-left, bottom-right, top-right, top-left (as seen).
  void AddQuad(Vector3 bl, Vector3 br, Vector3 tr, Vector3 tl, float u0, float v0, float u1, float v1, Color c);

  bool Empty() const { return indices_.empty(); }
  size_t TriangleCount() const { return indices_.size() / 3; }
  // Uploads and draws everything gathered with the program already in use; returns the number
  // of draw calls made.
  int Draw();

 private:
  struct Command {
    GLuint texture;
    size_t firstIndex;
    size_t indexCount;
  };

  std::vector<Vertex> vertices_;
  std::vector<uint32_t> indices_;
  std::vector<Command> commands_;
  GLuint vao_ = 0;
  GLuint vertexBuffer_ = 0;
  GLuint indexBuffer_ = 0;
  size_t vertexCapacity_ = 0;  // bytes allocated on the GPU
  size_t indexCapacity_ = 0;
};

}  // namespace engine
