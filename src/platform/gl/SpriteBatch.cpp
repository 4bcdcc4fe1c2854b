/*
 * Gathers vertices and indices in CPU lists and cuts the index list into runs, one command per run
 * of a texture. SetTexture opens a run, AddTriangle lengthens the last one, and Draw uploads both
 * lists whole and issues one call for each run that has indices. Triangles keep the order they
 * were added in, which matters for blending. Draw leaves the lists as they are; Clear empties them
 * for the next batch.
 */
#include "platform/gl/SpriteBatch.h"

#include <cstddef>

namespace engine {

SpriteBatch::SpriteBatch() {
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vertexBuffer_);
  glGenBuffers(1, &indexBuffer_);
  // The vertex array records the index buffer binding and, through each attribute pointer, the
  // vertex buffer, so it is bound first and Draw need only bind it again.
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, u)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, r)));
  glBindVertexArray(0);
}

SpriteBatch::~SpriteBatch() {
  glDeleteBuffers(1, &indexBuffer_);
  glDeleteBuffers(1, &vertexBuffer_);
  glDeleteVertexArrays(1, &vao_);
}

void SpriteBatch::Clear() {
  vertices_.clear();
  indices_.clear();
  commands_.clear();
}

void SpriteBatch::SetTexture(GLuint texture) {
  if (!commands_.empty() && commands_.back().texture == texture) return;
  // A command that drew nothing yet just changes its texture.
  if (!commands_.empty() && commands_.back().indexCount == 0) {
    commands_.back().texture = texture;
    return;
  }
  // The run starts at the current end of the index list, so the runs follow each other without
  // gaps.
  commands_.push_back({texture, indices_.size(), 0});
}

// The arguments are positions in the whole batch's vertex list, as AddVertex returns them.
void SpriteBatch::AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
  // Triangles added before any SetTexture go into a run with texture 0.
  if (commands_.empty()) commands_.push_back({0, indices_.size(), 0});
  indices_.push_back(a);
  indices_.push_back(b);
  indices_.push_back(c);
  commands_.back().indexCount += 3;
}

void SpriteBatch::AddQuad(Vector3 bl, Vector3 br, Vector3 tr, Vector3 tl, float u0, float v0, float u1, float v1,
                          Color c) {
  const uint32_t a = AddVertex(bl, u0, v0, c);
  const uint32_t b = AddVertex(br, u1, v0, c);
  const uint32_t d = AddVertex(tr, u1, v1, c);
  const uint32_t e = AddVertex(tl, u0, v1, c);
  // Two triangles share the diagonal from bottom-left to top-right and both wind the same way
  // round.
  AddTriangle(a, b, d);
  AddTriangle(a, d, e);
}

int SpriteBatch::Draw() {
  if (indices_.empty()) return 0;
  glBindVertexArray(vao_);
  const size_t vertexBytes = vertices_.size() * sizeof(Vertex);
  const size_t indexBytes = indices_.size() * sizeof(uint32_t);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  // Orphan and refill: the driver never waits for last frame's draw to finish with the buffer.
  if (vertexBytes > vertexCapacity_) vertexCapacity_ = vertexBytes * 2;
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCapacity_), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertexBytes), vertices_.data());
  if (indexBytes > indexCapacity_) indexCapacity_ = indexBytes * 2;
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexCapacity_), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(indexBytes), indices_.data());
  int calls = 0;
  for (const Command& c : commands_) {
    // A texture set last with no triangles after it leaves an empty run.
    if (c.indexCount == 0) continue;
    glBindTexture(GL_TEXTURE_2D, c.texture);
    // The offset into the bound index buffer is in bytes: a run starting at index 6 begins at byte
    // 24.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(c.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(c.firstIndex * sizeof(uint32_t)));
    ++calls;
  }
  glBindVertexArray(0);
  return calls;
}

}  // namespace engine
