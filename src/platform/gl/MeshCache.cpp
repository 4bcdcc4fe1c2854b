/*
 * Uploads meshes to GL on first request and hands back the stored result afterwards. Get decides
 * whether an entry is new or stale, empties it with Release, and fills it with Upload, which also
 * measures the shape facts kept in GpuMesh. Get, DropFreed and the destructor can all make GL
 * calls, so the context that owns the buffers must be current. A returned pointer refers into the
 * map and lasts until DropFreed erases that entry or the cache goes.
 */
#include "platform/gl/MeshCache.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/base/Log.h"

namespace engine {
namespace {

struct Vertex {
  float position[3];
  float normal[3];
  float uv[2];
};

// Compares the ownership of the two pointers, not their addresses, so it still tells a new mesh
// from an expired one that lived at the same place.
bool SameOwner(const std::weak_ptr<const Mesh>& a, const std::shared_ptr<const Mesh>& b) {
  return !a.owner_before(b) && !b.owner_before(a);
}

}  // namespace

MeshCache::~MeshCache() {
  for (auto& [key, entry] : entries_) Release(entry);
}

const GpuMesh* MeshCache::Get(const std::shared_ptr<const Mesh>& mesh) {
  if (!mesh) return nullptr;
  auto [it, inserted] = entries_.try_emplace(mesh.get());
  Entry& entry = it->second;
  // Only the owner and the two counts are compared; values rewritten in place at the same lengths
  // keep the earlier upload.
  const bool stale = !inserted && (!SameOwner(entry.owner, mesh) || entry.vertexCount != mesh->VertexCount() ||
                                   entry.indexCount != mesh->Indices.size());
  if (inserted || stale) {
    // Does nothing for a new entry, whose GL names are 0; for a stale one it frees the old buffers
    // before their names are overwritten.
    Release(entry);
    entry.owner = mesh;
    entry.vertexCount = mesh->VertexCount();
    entry.indexCount = mesh->Indices.size();
    std::string problem;
    // Upload follows the indices into the arrays without bounds checks, so validation has to come
    // first. A refused mesh keeps its entry, which stops the error being logged at every request.
    entry.usable = mesh->IsValid(&problem);
    if (entry.usable) {
      Upload(*mesh, entry);
    } else {
      Log::Error("Renderer: mesh '" + mesh->Name + "' is not drawn: " + problem);
    }
  }
  return entry.usable ? &entry.gpu : nullptr;
}

void MeshCache::DropFreed() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.owner.expired()) {
      // Entry has no destructor that frees GL names, so they must be released before the erase.
      Release(it->second);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

void MeshCache::Upload(const Mesh& mesh, Entry& entry) {
  std::vector<Vertex> vertices(mesh.VertexCount());
  const bool hasUvs = mesh.Uvs.size() == mesh.VertexCount();
  for (size_t i = 0; i < vertices.size(); ++i) {
    const Vector3 p = mesh.Positions[i], n = mesh.Normals[i];
    const Vector2 uv = hasUvs ? mesh.Uvs[i] : Vector2{};
    vertices[i] = {{p.x, p.y, p.z}, {n.x, n.y, n.z}, {uv.x, uv.y}};
  }
  GpuMesh& g = entry.gpu;
  glGenVertexArrays(1, &g.vao);
  glGenBuffers(1, &g.vertexBuffer);
  glGenBuffers(1, &g.indexBuffer);
  // The vertex array records the index buffer binding and the attribute layout set while it is
  // bound; it is unbound at the end so later bindings cannot alter it.
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
               GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.indexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Indices.size() * sizeof(uint32_t)),
               mesh.Indices.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(kPositionLocation);
  glVertexAttribPointer(kPositionLocation, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(kNormalLocation);
  glVertexAttribPointer(kNormalLocation, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<void*>(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(kUvLocation);
  glVertexAttribPointer(kUvLocation, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<void*>(offsetof(Vertex, uv)));
  glBindVertexArray(0);
  g.indexCount = static_cast<GLsizei>(mesh.Indices.size());
  // Both flags start true and one differing triangle clears them, so a mesh without triangles
  // stays flat.
  g.flat = true;
  g.flatUv = true;  // no coordinates at all are all (0, 0)
  float longest2 = 0.0f;
  for (size_t i = 0; i + 2 < mesh.Indices.size(); i += 3) {
    const uint32_t a = mesh.Indices[i], b = mesh.Indices[i + 1], c = mesh.Indices[i + 2];
    const Vector3 na = mesh.Normals[a];
    if (mesh.Normals[b] != na || mesh.Normals[c] != na) g.flat = false;
    if (hasUvs && (mesh.Uvs[b] != mesh.Uvs[a] || mesh.Uvs[c] != mesh.Uvs[a])) g.flatUv = false;
    const Vector3 pa = mesh.Positions[a], pb = mesh.Positions[b], pc = mesh.Positions[c];
    longest2 = std::max({longest2, (pb - pa).SqrMagnitude(), (pc - pb).SqrMagnitude(), (pa - pc).SqrMagnitude()});
  }
  g.longestEdge = std::sqrt(longest2);
  // Clockwise seen from the front: the cross product of the first two edges points out of it.
  g.faceNormal = mesh.Normals.empty() ? Vector3{} : mesh.Normals[0];
  g.oneSided = !mesh.Indices.empty() && g.faceNormal.SqrMagnitude() > 0.0f;
  for (size_t i = 0; g.oneSided && i + 2 < mesh.Indices.size(); i += 3) {
    const uint32_t a = mesh.Indices[i], b = mesh.Indices[i + 1], c = mesh.Indices[i + 2];
    const Vector3 winding =
        Vector3::Cross(mesh.Positions[b] - mesh.Positions[a], mesh.Positions[c] - mesh.Positions[a]);
    // Corners (0,0,0), (0,0,1), (1,0,0) have the cross product (0,1,0), which agrees with an
    // upward normal. Accepting 0 lets triangles without area pass.
    g.oneSided = mesh.Normals[a] == g.faceNormal && mesh.Normals[b] == g.faceNormal &&
                 mesh.Normals[c] == g.faceNormal && Vector3::Dot(winding, g.faceNormal) >= 0.0f;
  }
  Vector3 low = mesh.Positions.empty() ? Vector3{} : mesh.Positions[0], high = low;
  for (const Vector3& p : mesh.Positions) {
    low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
    high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
  }
  // The centre is that of the bounding box, the radius the distance to the farthest position:
  // (0,0,0), (4,0,0), (2,2,0) give (2,1,0) and about 2.24.
  g.boundsCentre = (low + high) * 0.5f;
  g.boundsRadius = 0.0f;
  for (const Vector3& p : mesh.Positions) g.boundsRadius = std::max(g.boundsRadius, (p - g.boundsCentre).Magnitude());
}

void MeshCache::Release(Entry& entry) {
  GpuMesh& g = entry.gpu;
  if (g.vao) glDeleteVertexArrays(1, &g.vao);
  if (g.vertexBuffer) glDeleteBuffers(1, &g.vertexBuffer);
  if (g.indexBuffer) glDeleteBuffers(1, &g.indexBuffer);
  g = GpuMesh{};
}

}  // namespace engine
