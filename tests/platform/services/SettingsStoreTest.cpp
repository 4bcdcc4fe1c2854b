// What every settings store must do, run against the in-memory store and the file-backed one, both
// writing at once and writing in the background.
#include "platform/services/SettingsStore.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "platform/services/FileSettingsStore.h"
#include "platform/base/Log.h"
#include "platform/services/MemorySettingsStore.h"

namespace engine {
namespace {

// One store under test. `make` receives the test's own folder, and `name` becomes the end of the
// test's name, so it must be unique and made of letters, digits or underscores.
struct StoreKind {
  const char* name;
  std::function<std::unique_ptr<SettingsStore>(const std::filesystem::path&)> make;
};

// GoogleTest finds this by argument lookup and prints the name; otherwise it would show a
// parameter as raw bytes.
void PrintTo(const StoreKind& kind, std::ostream* os) { *os << kind.name; }

class SettingsStoreTest : public testing::TestWithParam<StoreKind> {
 protected:
  void SetUp() override { store_ = GetParam().make(folder_.Path()); }

  // Declared before `store_` so that it is destroyed after it: a file store still has its folder
  // while it shuts down.
  convoy_test::TempFolder folder_;
  std::unique_ptr<SettingsStore> store_;
};

TEST_P(SettingsStoreTest, SetGetHasAndOverwrite) {
  SettingsStore& s = *store_;
  EXPECT_FALSE(s.HasKey("Coins"));
  EXPECT_EQ(s.GetInt("Coins", 42), 42);

  s.SetInt("Coins", 250);
  // Zero is a stored value, not an absent one: the read below must give 0 and not its default of
  // 9.
  s.SetInt("Level", 0);
  EXPECT_TRUE(s.HasKey("Coins"));
  EXPECT_EQ(s.GetInt("Coins", 42), 250);
  EXPECT_TRUE(s.HasKey("Level"));
  EXPECT_EQ(s.GetInt("Level", 9), 0);

  s.SetInt("Coins", -3);
  EXPECT_EQ(s.GetInt("Coins", 42), -3);
  // Both ends of the range must survive, so no value can be set aside to mean "not set".
  s.SetInt("Max", INT32_MAX);
  s.SetInt("Min", INT32_MIN);
  EXPECT_EQ(s.GetInt("Max", 0), INT32_MAX);
  EXPECT_EQ(s.GetInt("Min", 0), INT32_MIN);
}

TEST_P(SettingsStoreTest, DeleteKeyRemovesOnlyThatKeyAndDeleteAllClears) {
  SettingsStore& s = *store_;
  s.SetInt("Audio", 1);
  s.SetInt("Coins", 250);
  s.DeleteKey("Audio");
  EXPECT_FALSE(s.HasKey("Audio"));
  EXPECT_EQ(s.GetInt("Audio", 7), 7);
  EXPECT_EQ(s.GetInt("Coins", 0), 250);

  LogCapture capture;
  s.DeleteKey("NeverSet");  // not an error
  EXPECT_TRUE(capture.Entries().empty());

  s.SetInt("Level", 3);
  s.DeleteAll();
  EXPECT_FALSE(s.HasKey("Coins"));
  EXPECT_FALSE(s.HasKey("Level"));
}

TEST_P(SettingsStoreTest, KeysThatWouldBreakTheFileAreRefusedWithAnError) {
  SettingsStore& s = *store_;
  s.SetInt("Coins", 5);
  // The NUL key needs its explicit length, as a plain literal would end at "Co". The BOM key is
  // split in two because a hex escape takes in every hex digit after it, and the C of "Coins" is
  // one.
  const std::vector<std::string> keys = {
      "",
      "Co=ins",
      "Co\nins",
      "Co\rins",
      "#Coins",
      " Coins",
      "Coins ",
      "\tCoins",
      std::string(20, '\xFF'),  // not UTF-8: the loader would take the file for binary
      "\xEF\xBB\xBF"
      "Coins",  // read back as "Coins" once the BOM is stripped
      std::string("Co\0ins", 6),
      "Co\x01ins",
      "Co\x7Fins",
      "Co\vins",
      "\xC3",
      "\xED\xA0\x80",
      "\xC0\xAF",  // cut short, a surrogate, an overlong '/'
      std::string(SettingsStore::kMaxKeyBytes + 1, 'k')};
  for (const std::string& key : keys) {
    SCOPED_TRACE(testing::Message() << "key \"" << key << "\"");
    EXPECT_FALSE(SettingsStore::IsValidKey(key));
    // A new capture for each key, so the count below starts from zero: one error from `SetInt` and
    // one from `DeleteKey`.
    LogCapture capture;
    s.SetInt(key, 1);
    s.DeleteKey(key);
    EXPECT_EQ(capture.Count(LogLevel::Error), 2u);
    EXPECT_FALSE(s.HasKey(key));
    EXPECT_EQ(s.GetInt(key, -1), -1);
  }
  // Keys such as " Coins" or "Coins " must not be trimmed into the real one, where the set would
  // have changed its value and the delete removed it.
  EXPECT_EQ(s.GetInt("Coins", 0), 5);
}

TEST_P(SettingsStoreTest, UnusualButSafeKeysAreAccepted) {
  SettingsStore& s = *store_;
  LogCapture capture;
  // Near misses of the refused keys: a `#` or a BOM that is not at the start, a space inside, a
  // no-break space at the end, and a length of exactly `kMaxKeyBytes`, where one byte more is
  // refused.
  const std::vector<std::string> keys = {"Best Time",
                                         "a#b",
                                         "x",
                                         "\xC3\x9Cnlock",
                                         "\xF0\x9F\x9A\x97 car",
                                         "nbsp\xC2\xA0",
                                         "mid\xEF\xBB\xBF"
                                         "bom",
                                         std::string(SettingsStore::kMaxKeyBytes, 'k')};
  for (const std::string& key : keys) {
    EXPECT_TRUE(SettingsStore::IsValidKey(key)) << key;
    s.SetInt(key, 11);
    EXPECT_EQ(s.GetInt(key, 0), 11) << key;
  }
  // Whatever the file store accepts, it reads back exactly.
  if (auto* file = dynamic_cast<FileSettingsStore*>(store_.get())) {
    // In the background kind the changes may not have reached the file yet, and the second store
    // below sees only what is on disk. The in-memory store fails the cast and skips this part.
    file->FlushAndWait();
    FileSettingsStore again(folder_.Path());
    EXPECT_EQ(again.Values(), file->Values());
  }
  // The capture has been open since before the first key, so this covers the second store's
  // loading of the file as well as the writes.
  EXPECT_TRUE(capture.Entries().empty());
}

// Every `TEST_P` above runs once per kind. A new store needs only an entry here to be held to the
// same rules.
INSTANTIATE_TEST_SUITE_P(
    Stores, SettingsStoreTest,
    testing::Values(StoreKind{"Memory",
                              [](const std::filesystem::path&) -> std::unique_ptr<SettingsStore> {
                                return std::make_unique<MemorySettingsStore>();
                              }},
                    StoreKind{"File",
                              [](const std::filesystem::path& dir) -> std::unique_ptr<SettingsStore> {
                                return std::make_unique<FileSettingsStore>(dir);
                              }},
                    StoreKind{"FileInBackground",
                              [](const std::filesystem::path& dir) -> std::unique_ptr<SettingsStore> {
                                // Only `inBackground` is changed; the remaining saving options
                                // keep their defaults.
                                FileSettingsStore::Saving saving;
                                saving.inBackground = true;
                                return std::make_unique<FileSettingsStore>(dir, FileSettingsStore::Mode::ReadWrite,
                                                                           saving);
                              }}),
    [](const testing::TestParamInfo<StoreKind>& caseInfo) { return std::string(caseInfo.param.name); });

}  // namespace
}  // namespace engine
