#pragma once
// The interface font: printable ASCII baked once from a TrueType file into one coverage bitmap,
// plus the text layout (lines, alignment in a rectangle) that the renderer turns into quads. The
// bitmap also holds a solid white block and a soft round spot, so untextured quads, particles
// and text can share one texture and one batch. Plain CPU data: no GL here.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Rect.h"
#include "platform/ui/TextAlignment.h"

namespace engine {

class FontAtlas {
 public:
  static constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  static constexpr int kFirstChar = 32;
  static constexpr int kLastChar = 126;

  // A rectangle of the bitmap in texture coordinates: u across, v down the rows (row 0 is v 0).
  struct UvRect {
    float u0, v0, u1, v1;
  };
  // One glyph placed by the layout: its box in layout space (y up) and where it is in the bitmap;
  // v0 belongs to the top edge (y1).
  struct GlyphQuad {
    float x0, y0, x1, y1;
    UvRect uv;
  };

  // Bakes the font at `bakePixelHeight` (ascent to descent). A missing or unreadable file, or a
  // bake that does not fit, gives null and one message in `error`.
  static std::unique_ptr<FontAtlas> Load(const std::string& path = kDefaultFontPath, float bakePixelHeight = 48.0f,
                                         std::string* error = nullptr);

  int Width() const { return width_; }
  int Height() const { return height_; }
  // Coverage 0..255, row by row from the top, Width() x Height().
  const std::vector<uint8_t>& Coverage() const { return coverage_; }
  UvRect WhiteUv() const { return white_; }
  UvRect SoftSpotUv() const { return softSpot_; }

  // Metrics for text `fontSize` pixels high (ascent to descent), in pixels.
  float Ascent(float fontSize) const { return ascent_ * fontSize; }
  float Descent(float fontSize) const { return descent_ * fontSize; }  // negative: below the baseline
  float LineHeight(float fontSize) const { return lineHeight_ * fontSize; }
  float LineWidth(std::string_view line, float fontSize) const;

  // Lays `text` out inside `rect` (y up): lines split at '\n', each aligned across the rectangle
  // and the block of lines aligned up and down it. A zero-sized rectangle aligns around its
  // corner point. Characters outside printable ASCII show as '?' (a UTF-8 sequence as one).
  // Pen positions are rounded to whole units so that text at the bake size lands on pixels.
  // Appends to `out` and returns how many quads it added (spaces add none).
  size_t Layout(std::string_view text, const Rect& rect, float fontSize, TextAlignment alignment,
                std::vector<GlyphQuad>& out) const;

 private:
  struct Glyph {
    float xoff, yoff, xoff2, yoff2, advance;  // in bake pixels, y down
    UvRect uv;
  };
  // The glyph for one character, '?' for anything unprintable.
  const Glyph& GlyphFor(unsigned char c) const;
  // Splits text into characters to draw: printable ASCII as itself, a UTF-8 sequence as '?'.
  template <class Fn>
  static void ForEachChar(std::string_view line, Fn&& fn);

  int width_ = 0;
  int height_ = 0;
  float bakeSize_ = 0.0f;
  float ascent_ = 0.0f, descent_ = 0.0f, lineHeight_ = 0.0f;  // per pixel of font size
  std::vector<uint8_t> coverage_;
  std::vector<Glyph> glyphs_;  // kFirstChar..kLastChar
  UvRect white_{};
  UvRect softSpot_{};
};

}  // namespace engine
