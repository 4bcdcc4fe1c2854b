// What the platform tells the layers above about a path they hold as text.
#include "platform/services/Paths.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "TempFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

TEST(PathsTest, TellsWhatStandsAtAPathLinksFollowed) {
  convoy_test::TempFolder temp;
  const fs::path root = temp.Path();
  fs::create_directory(root / "folder");
  std::ofstream(root / "file.json") << "{}";
  // A FIFO is neither a regular file nor a folder, so it stands for `Other`. A failed `mkfifo`
  // would leave nothing at the path, hence the assert before the cases run.
  ASSERT_EQ(::mkfifo((root / "pipe.json").c_str(), 0600), 0);
  fs::create_symlink(root / "folder", root / "to-folder");
  fs::create_symlink(root / "file.json", root / "to-file.json");
  // Creating a link does not need its target, and "gone" is never made. The link itself exists,
  // yet `Missing` is expected: the answer is about the target.
  fs::create_symlink(root / "gone", root / "dangling.json");
  struct Case {
    fs::path path;
    PathKind kind;
  };
  // The last case goes through a regular file as if it were a folder. The system reports that
  // differently from an absent name, but both must come out as `Missing`.
  const Case cases[] = {
      {root / "folder", PathKind::Folder},        {root / "file.json", PathKind::File},
      {root / "pipe.json", PathKind::Other},      {root / "to-folder", PathKind::Folder},
      {root / "to-file.json", PathKind::File},    {root / "dangling.json", PathKind::Missing},
      {root / "missing.json", PathKind::Missing}, {root / "file.json" / "below", PathKind::Missing},
  };
  for (const Case& c : cases) EXPECT_EQ(KindOfPath(c.path.string()), c.kind) << c.path;
}

TEST(PathsTest, NamesTheLastPartAndPlacesFilesInAFolder) {
  EXPECT_EQ(FileNameOf("tuning/rows-wide.json"), "rows-wide.json");
  EXPECT_EQ(FileNameOf("rows.json"), "rows.json");
  // Nothing follows the last slash, so the name is empty rather than "tuning".
  EXPECT_EQ(FileNameOf("tuning/"), "");
  EXPECT_EQ(PathInFolder("/data/convoy", "analytics/social-events.jsonl"),
            "/data/convoy/analytics/social-events.jsonl");
  // A slash already ending the folder is not doubled.
  EXPECT_EQ(PathInFolder("/data/convoy/", "analytics/social-events.jsonl"),
            "/data/convoy/analytics/social-events.jsonl");
  EXPECT_EQ(PathInFolder("relative", "settings.json"), "relative/settings.json");
}

}  // namespace
}  // namespace engine
