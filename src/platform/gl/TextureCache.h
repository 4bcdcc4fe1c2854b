#pragma once
// Textures uploaded to the GPU once (with mipmaps) and kept by the Texture's address, watched
// through a weak_ptr like MeshCache: freed textures are released, a reused address or a changed
// size uploads afresh. It also remembers whether a texture has see-through pixels, so that the
// renderer knows which materials to blend.
#include "platform/gl/GlApi.h"

#include <cstddef>
#include <memory>
#include <unordered_map>

#include "platform/render/Texture.h"

namespace engine {

class TextureCache {
 public:
  struct GpuTexture {
    GLuint id = 0;
    bool translucent = false;  // some pixel's alpha is below 255
  };

  TextureCache() = default;
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  const GpuTexture& Get(const std::shared_ptr<const Texture>& texture);
  void DropFreed();
  size_t Size() const { return entries_.size(); }

 private:
  struct Entry {
    std::weak_ptr<const Texture> owner;
    const uint8_t* data = nullptr;
    int width = 0;
    int height = 0;
    GpuTexture gpu;
  };
  static void Upload(const Texture& texture, Entry& entry);

  std::unordered_map<const Texture*, Entry> entries_;
};

}  // namespace engine
