// The interface font through fontconfig, with the Debian path as the fallback.
#include "platform/sdl/FontLookup.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace engine {
namespace {

TEST(FontLookupTest, FindsAReadableOutlineFontForTheFamily) {
  const std::string found = FontLookup::Find(FontLookup::kFamily, "/no/such/font.ttf");
  ASSERT_TRUE(std::filesystem::is_regular_file(found)) << found;
  const std::string ext = std::filesystem::path(found).extension().string();
  EXPECT_TRUE(ext == ".ttf" || ext == ".otf") << found;
  EXPECT_NE(found.find("DejaVuSans"), std::string::npos) << "the family asked for is installed: " << found;
}

}  // namespace
}  // namespace engine
