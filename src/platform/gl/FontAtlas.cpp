/*
 * Bakes a TrueType font into a coverage bitmap and turns strings into positioned glyph boxes. Load
 * does all the building: it packs the glyphs, converts their boxes to texture coordinates and the
 * font's metrics to fractions of the font size, then paints the white block and the soft spot. The
 * other methods are const and scale those stored values by the requested size. LineWidth and
 * Layout both walk text through ForEachChar and GlyphFor, so the width used for alignment matches
 * the advance of the pen.
 */
#include "platform/gl/FontAtlas.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace engine {
namespace {

constexpr int kAtlasWidth = 1024;
constexpr int kAtlasHeight = 512;
// Glyphs are packed into the top rows; the bottom ones hold the white block and the soft spot,
// each on a boundary of its own size with empty texels around it, so that no mipmap level
// blends them with each other or with a glyph.
constexpr int kGlyphRows = 376;
// The block fills rows 384 to 399 and the spot rows 448 to 511, the last of the bitmap; moving
// either means keeping clear of the glyph rows, which end at 375.
constexpr int kWhiteSize = 16;
constexpr int kWhiteLeft = 0;
constexpr int kWhiteTop = 384;
constexpr int kSpotSize = 64;
constexpr int kSpotLeft = 128;
constexpr int kSpotTop = 448;

}  // namespace

std::unique_ptr<FontAtlas> FontAtlas::Load(const std::string& path, float bakePixelHeight, std::string* error) {
  auto fail = [&](std::string why) -> std::unique_ptr<FontAtlas> {
    if (error) *error = std::move(why);
    return nullptr;
  };
  // The finite test comes first because a NaN would pass both range comparisons.
  if (!std::isfinite(bakePixelHeight) || bakePixelHeight < 4.0f || bakePixelHeight > 128.0f) {
    return fail("Font: bake size " + std::to_string(bakePixelHeight) + " px is outside 4 to 128");
  }
  std::ifstream file(path, std::ios::binary);
  if (!file) return fail("Font: cannot open " + path + " (is the DejaVu font installed? fonts-dejavu-core)");
  std::vector<unsigned char> data((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // A TrueType file has at least its offset table; stb reads without bounds checks, so refuse
  // anything that is plainly not a font before handing it over.
  if (data.size() < 12 || stbtt_GetFontOffsetForIndex(data.data(), 0) < 0) {
    return fail("Font: " + path + " is not a TrueType font");
  }
  // The info keeps pointing into `data`, so the file's bytes must stay alive until the metrics
  // have been read below.
  stbtt_fontinfo info;
  if (!stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0))) {
    return fail("Font: " + path + " could not be read as a TrueType font");
  }

  std::unique_ptr<FontAtlas> atlas(new FontAtlas());
  atlas->width_ = kAtlasWidth;
  atlas->height_ = kAtlasHeight;
  atlas->bakeSize_ = bakePixelHeight;
  atlas->coverage_.assign(static_cast<size_t>(kAtlasWidth) * kAtlasHeight, 0);

  std::vector<stbtt_packedchar> packed(kLastChar - kFirstChar + 1);
  stbtt_pack_context pack;
  // The packer is told the bitmap is only kGlyphRows high, which keeps glyphs off the block and
  // the spot; the stride is still the full width, and 4 texels of padding separate neighbours.
  if (!stbtt_PackBegin(&pack, atlas->coverage_.data(), kAtlasWidth, kGlyphRows, kAtlasWidth, 4, nullptr)) {
    return fail("Font: could not start baking " + path);
  }
  const int packedOk = stbtt_PackFontRange(&pack, data.data(), 0, bakePixelHeight, kFirstChar,
                                           static_cast<int>(packed.size()), packed.data());
  stbtt_PackEnd(&pack);
  if (!packedOk) {
    return fail("Font: the characters of " + path + " at " + std::to_string(bakePixelHeight) + " px do not fit a " +
                std::to_string(kAtlasWidth) + " x " + std::to_string(kGlyphRows) + " atlas");
  }

  const float w = static_cast<float>(kAtlasWidth), h = static_cast<float>(kAtlasHeight);
  atlas->glyphs_.reserve(packed.size());
  for (const stbtt_packedchar& p : packed) {
    atlas->glyphs_.push_back({p.xoff,
                              p.yoff,
                              p.xoff2,
                              p.yoff2,
                              p.xadvance,
                              {static_cast<float>(p.x0) / w, static_cast<float>(p.y0) / h, static_cast<float>(p.x1) / w,
                               static_cast<float>(p.y1) / h}});
  }

  int ascent = 0, descent = 0, lineGap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
  const float unitsPerPixel = static_cast<float>(ascent - descent);
  if (!(unitsPerPixel > 0.0f)) return fail("Font: " + path + " has no usable line metrics");
  atlas->ascent_ = static_cast<float>(ascent) / unitsPerPixel;
  atlas->descent_ = static_cast<float>(descent) / unitsPerPixel;
  atlas->lineHeight_ = static_cast<float>(ascent - descent + lineGap) / unitsPerPixel;

  auto at = [&](int x, int y) -> uint8_t& {
    return atlas->coverage_[static_cast<size_t>(y) * kAtlasWidth + static_cast<size_t>(x)];
  };
  for (int y = 0; y < kWhiteSize; ++y) {
    for (int x = 0; x < kWhiteSize; ++x) at(kWhiteLeft + x, kWhiteTop + y) = 255;
  }
  // One point in the middle of the block: solid whatever the filter does around it.
  const float whiteU = (kWhiteLeft + kWhiteSize * 0.5f) / w, whiteV = (kWhiteTop + kWhiteSize * 0.5f) / h;
  atlas->white_ = {whiteU, whiteV, whiteU, whiteV};
  // A round spot, full in the middle and fading smoothly to nothing at its rim.
  for (int y = 0; y < kSpotSize; ++y) {
    for (int x = 0; x < kSpotSize; ++x) {
      // Texel centres map to -1..1 across the spot: x = 0 gives about -0.984 and x = 63 gives
      // 0.984. The cap on r2 keeps the corners at 0 instead of letting the square rise again
      // outside the circle.
      const float dx = (static_cast<float>(x) + 0.5f) / (kSpotSize * 0.5f) - 1.0f;
      const float dy = (static_cast<float>(y) + 0.5f) / (kSpotSize * 0.5f) - 1.0f;
      const float r2 = std::min(1.0f, dx * dx + dy * dy);
      const float a = (1.0f - r2) * (1.0f - r2);
      at(kSpotLeft + x, kSpotTop + y) = static_cast<uint8_t>(std::lround(a * 255.0f));
    }
  }
  atlas->softSpot_ = {kSpotLeft / w, kSpotTop / h, (kSpotLeft + kSpotSize) / w, (kSpotTop + kSpotSize) / h};
  return atlas;
}

// Replacing the character first keeps the index within the 95 glyphs that Load stored in character
// order; 'A' (65) is entry 33.
const FontAtlas::Glyph& FontAtlas::GlyphFor(unsigned char c) const {
  if (c < kFirstChar || c > kLastChar) c = '?';
  return glyphs_[c - kFirstChar];
}

// A tab becomes one space, and other control characters pass through for GlyphFor to turn into
// '?'. The bytes C3 A9 give one '?', because the lead byte swallows the continuation byte after
// it.
template <class Fn>
void FontAtlas::ForEachChar(std::string_view line, Fn&& fn) {
  for (size_t i = 0; i < line.size(); ++i) {
    auto c = static_cast<unsigned char>(line[i]);
    if (c >= 0x80) {
      // One '?' for a whole UTF-8 sequence: skip its continuation bytes.
      while (i + 1 < line.size() && (static_cast<unsigned char>(line[i + 1]) & 0xC0) == 0x80) ++i;
      c = '?';
    } else if (c == '\t') {
      c = ' ';
    }
    fn(c);
  }
}

// Expects a single line: a '\n' in it would be measured as a '?'.
float FontAtlas::LineWidth(std::string_view line, float fontSize) const {
  const float k = fontSize / bakeSize_;
  float width = 0.0f;
  ForEachChar(line, [&](unsigned char c) { width += GlyphFor(c).advance * k; });
  return width;
}

size_t FontAtlas::Layout(std::string_view text, const Rect& rect, float fontSize, TextAlignment alignment,
                         std::vector<GlyphQuad>& out) const {
  if (text.empty() || !std::isfinite(fontSize) || !(fontSize > 0.0f)) return 0;
  const size_t before = out.size();
  const float k = fontSize / bakeSize_;
  const float ascent = Ascent(fontSize), descent = Descent(fontSize), lineHeight = LineHeight(fontSize);
  const size_t lines = static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
  const float blockHeight = ascent - descent + static_cast<float>(lines - 1) * lineHeight;

  const int column = static_cast<int>(alignment) % 3;  // 0 left, 1 centre, 2 right
  const int row = static_cast<int>(alignment) / 3;     // 0 top, 1 middle, 2 bottom
  float firstBaseline = 0.0f;
  if (row == 0) {
    firstBaseline = rect.yMax() - ascent;
  } else if (row == 1) {
    // With that block in a rectangle from y 0 to 100, the first baseline is 50 + 41 - 30 = 61 and
    // the second 19, so the text spans 9 to 91, centred on 50.
    firstBaseline = rect.y + rect.height * 0.5f + blockHeight * 0.5f - ascent;
  } else {
    firstBaseline = rect.y - descent + static_cast<float>(lines - 1) * lineHeight;
  }

  size_t lineIndex = 0;
  size_t start = 0;
  // The `<=` gives text ending in '\n' its last, empty line, in step with the count above; after
  // the final line `start` is size + 1 and the loop ends.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    const float width = LineWidth(line, fontSize);
    float x = rect.x;
    if (column == 1) x = rect.x + (rect.width - width) * 0.5f;
    if (column == 2) x = rect.xMax() - width;
    // Only the start of the line is rounded; advances then add up unrounded, so the line keeps the
    // width it was aligned by.
    float pen = std::round(x);
    const float baseline = std::round(firstBaseline - static_cast<float>(lineIndex) * lineHeight);
    ForEachChar(line, [&](unsigned char c) {
      const Glyph& g = GlyphFor(c);
      if (c != ' ') {
        // Glyph offsets run down from the baseline while layout runs up, so yoff2, the lower edge,
        // gives y0. With scale 1 and baseline 100, offsets -30 and 0 make a box from 100 to 130.
        out.push_back({pen + g.xoff * k, baseline - g.yoff2 * k, pen + g.xoff2 * k, baseline - g.yoff * k, g.uv});
      }
      pen += g.advance * k;
    });
    ++lineIndex;
    start = end + 1;
  }
  return out.size() - before;
}

}  // namespace engine
