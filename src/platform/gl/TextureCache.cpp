/*
 * Keeps one GL texture per Texture address and uploads again only when the entry no longer
 * matches. Get finds or fills an entry, and DropFreed deletes those whose Texture is gone. Both,
 * like the destructor, make GL calls and so need the context current.
 */
#include "platform/gl/TextureCache.h"

#include "platform/gl/MipChain.h"

namespace engine {
namespace {

// Compares ownership, not addresses, which works even after the first owner has expired. A new
// texture at a freed one's address therefore counts as different.
bool SameOwner(const std::weak_ptr<const Texture>& a, const std::shared_ptr<const Texture>& b) {
  return !a.owner_before(b) && !b.owner_before(a);
}

}  // namespace

TextureCache::~TextureCache() {
  for (auto& [key, entry] : entries_) {
    if (entry.gpu.id) glDeleteTextures(1, &entry.gpu.id);
  }
}

// `texture` must not be null. The returned reference stays good while other entries are added,
// until DropFreed erases its own.
const TextureCache::GpuTexture& TextureCache::Get(const std::shared_ptr<const Texture>& texture) {
  auto [it, inserted] = entries_.try_emplace(texture.get());
  Entry& entry = it->second;
  const bool stale = !inserted && (!SameOwner(entry.owner, texture) || entry.data != texture->Data() ||
                                   entry.width != texture->Width() || entry.height != texture->Height());
  if (inserted || stale) {
    entry.owner = texture;
    Upload(*texture, entry);
  }
  return entry.gpu;
}

void TextureCache::DropFreed() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.owner.expired()) {
      if (it->second.gpu.id) glDeleteTextures(1, &it->second.gpu.id);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

void TextureCache::Upload(const Texture& texture, Entry& entry) {
  // A stale entry keeps its GL name and has its contents replaced.
  if (!entry.gpu.id) glGenTextures(1, &entry.gpu.id);
  entry.data = texture.Data();
  entry.width = texture.Width();
  entry.height = texture.Height();
  entry.gpu.translucent = false;
  const std::vector<uint8_t>& pixels = texture.Pixels();
  // Alpha is the fourth byte of each pixel; one below 255 settles it.
  for (size_t i = 3; i < pixels.size(); i += 4) {
    if (pixels[i] != 255) {
      entry.gpu.translucent = true;
      break;
    }
  }
  glBindTexture(GL_TEXTURE_2D, entry.gpu.id);
  // Texture rows run bottom first, as GL reads them, so v = 0 is the bottom edge.
  UploadMipmapped(texture.Data(), entry.width, entry.height);
}

}  // namespace engine
