#pragma once
// Mipmaps made on the CPU and handed to GL level by level. A driver that draws without a GPU
// makes glGenerateMipmap's levels by drawing them, and compiles what it draws them with the first
// time a texture of a new shape asks (100 ms for the first, 40 more for an odd-sized one, at
// start-up on two threads): the window's first frame waited for that.
#include <cstdint>
#include <vector>

namespace engine {

struct MipLevel {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // rows as given, 4 bytes a texel
};

// The level below an RGBA8 image of width x height (both at least 1): max(1, width / 2) by
// max(1, height / 2), each texel the bilinear sample of the image at its centre, as a linear
// blit halving the image gives it; even sizes average each 2 x 2 block.
MipLevel HalfLevel(const uint8_t* rgba, int width, int height);

// Uploads the image as level 0 of the bound GL_TEXTURE_2D, and every level below it down to 1 x 1.
void UploadMipmapped(const uint8_t* rgba, int width, int height);

}  // namespace engine
