// The baked interface font and its layout, on the CPU: fonts that cannot be used, lines, and
// characters outside printable ASCII.
#include "platform/gl/FontAtlas.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/gl/Renderer.h"

namespace engine {
namespace {

// Loads font files into an atlas and lays text out on the CPU, checking the error text when
// loading fails and the quad positions when it succeeds. The layout tests share one loader, which
// records a failure with the atlas's own message but still returns null, so each caller asserts on
// the pointer before using it. Layouts are compared with one another or with the font's own
// metrics, so no glyph coordinates are written down.
std::unique_ptr<FontAtlas> LoadDefault() {
  std::string error;
  auto atlas = FontAtlas::Load(FontAtlas::kDefaultFontPath, 48.0f, &error);
  EXPECT_NE(atlas, nullptr) << error;
  return atlas;
}

TEST(FontAtlasTest, AFontThatCannotBeUsedGivesOneMessageNamingIt) {
  const std::filesystem::path notAFont = std::filesystem::temp_directory_path() / "convoy_not_a_font.ttf";
  // The unnamed stream closes at the end of this statement, so the text is on disk before Load
  // opens the file.
  std::ofstream(notAFont) << "this is not a font file";
  struct Case {
    std::string path;
    float size;
    std::string mentions;
  };
  for (const Case& c :
       {Case{"/nonexistent/DejaVuSans.ttf", 48.0f, "/nonexistent/DejaVuSans.ttf"},
        Case{notAFont.string(), 48.0f, "not a TrueType font"}, Case{FontAtlas::kDefaultFontPath, 0.0f, "bake size"},
        Case{FontAtlas::kDefaultFontPath, 500.0f, "bake size"}}) {
    // A fresh string for each case, so a message left by the case before cannot satisfy the check.
    std::string error;
    EXPECT_EQ(FontAtlas::Load(c.path, c.size, &error), nullptr) << c.path;
    EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
  }
  std::filesystem::remove(notAFont);
}

TEST(FontAtlasTest, TheRendererRefusesToStartWithoutItsFont) {
  // The font is read before any GL call, so this needs no context.
  std::string error;
  EXPECT_EQ(Renderer::Create({.FontPath = "/nonexistent/font.ttf"}, &error), nullptr);
  EXPECT_NE(error.find("/nonexistent/font.ttf"), std::string::npos) << error;
}

TEST(FontAtlasTest, LinesStackDownByTheLineHeightAndScaleWithTheFontSize) {
  auto atlas = LoadDefault();
  ASSERT_NE(atlas, nullptr);
  std::vector<FontAtlas::GlyphQuad> quads;
  // Three characters give two quads because the newline makes none, so quads[0] and quads[1] are
  // the same letter on successive lines and their y0 differ by the line pitch alone.
  ASSERT_EQ(atlas->Layout("I\nI", Rect{0, 0, 200, 200}, 24.0f, TextAlignment::TopLeft, quads), 2u);
  EXPECT_NEAR(quads[0].y0 - quads[1].y0, atlas->LineHeight(24.0f), 1.0f) << "the second line is below the first";
  EXPECT_LE(quads[0].y1, 200.0f) << "top-aligned text stays under the top edge";
  EXPECT_GT(quads[0].y1, 200.0f - atlas->Ascent(24.0f) * 0.5f);
  EXPECT_NEAR(atlas->LineWidth("WWWW", 48.0f), 2.0f * atlas->LineWidth("WWWW", 24.0f), 1e-3f);
  EXPECT_GT(atlas->LineHeight(24.0f), atlas->Ascent(24.0f) - atlas->Descent(24.0f) - 1e-3f);
}

TEST(FontAtlasTest, CharactersOutsidePrintableAsciiShowAsOneQuestionMarkEach) {
  auto atlas = LoadDefault();
  ASSERT_NE(atlas, nullptr);
  std::vector<FontAtlas::GlyphQuad> question, accented;
  atlas->Layout("a?b", Rect{}, 20.0f, TextAlignment::BottomLeft, question);
  // The literal is split because a hex escape takes in every hex digit that follows, and "b" is
  // one.
  atlas->Layout(
      "a\xC3\xA9"  // e acute, two bytes of UTF-8
      "b",
      Rect{}, 20.0f, TextAlignment::BottomLeft, accented);
  // Four bytes must give three quads; a layout that went byte by byte would give four.
  ASSERT_EQ(accented.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(accented[i].x0, question[i].x0);
    EXPECT_FLOAT_EQ(accented[i].uv.u0, question[i].uv.u0);
  }
  std::vector<FontAtlas::GlyphQuad> none;
  EXPECT_EQ(atlas->Layout("   ", Rect{}, 20.0f, TextAlignment::MiddleCenter, none), 0u) << "spaces draw nothing";
  EXPECT_EQ(atlas->Layout("abc", Rect{}, 0.0f, TextAlignment::MiddleCenter, none), 0u) << "nor a zero size";
}

}  // namespace
}  // namespace engine
