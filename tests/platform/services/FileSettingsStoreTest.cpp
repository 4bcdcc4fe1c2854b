/*
 * Runs the settings store against real files: a test prepares settings.txt, builds a store on the
 * folder, changes values, then compares the bytes on disk or loads a second store from them. No
 * store here asks for background saving, so the file can be read as soon as a change returns. Log
 * captures are made before the step they watch, because how many messages a load or a failed save
 * gives is part of what is checked. The last fixture tests how the default data folder is picked
 * from the environment.
 */
#include "platform/services/FileSettingsStore.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include <cerrno>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "platform/base/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using convoy_test::ReadBytes;
using convoy_test::TempFolder;
using convoy_test::WriteBytes;

// Each test gets a fixture object of its own, and with it its own temp folder. Dir() is only a
// path below that folder; the test decides whether anything is there before the store looks.
class FileSettingsStoreTest : public testing::Test {
 protected:
  fs::path Dir() const { return folder_.Path() / "data"; }
  fs::path File() const { return Dir() / "settings.txt"; }
  fs::path Corrupt() const { return Dir() / "settings.txt.corrupt"; }
  fs::path Tmp() const { return Dir() / "settings.txt.tmp"; }
  // No temp file of any write is left in the folder.
  bool NoTempLeft() const {
    // The error code form keeps a missing or unlistable folder from throwing; such a folder counts
    // as having no temp file. The prefix match also catches temp names that carry something after
    // ".tmp".
    std::error_code ec;
    for (fs::directory_iterator it(Dir(), ec), end; !ec && it != end; it.increment(ec)) {
      if (it->path().filename().string().starts_with("settings.txt.tmp")) return false;
    }
    return true;
  }

  // A file system that refuses, as permissions would refuse anyone but root (and CI runs as
  // root), to open `file`, or to create anything in `folder`; the rest opens as usual.
  static SettingsSaving Refusing(const fs::path& file, const fs::path& folder = {}) {
    SettingsSaving saving;
    // The paths are captured by value because the store calls this function long after the
    // arguments of Refusing are gone.
    saving.open = [file, folder](const char* path, int flags) {
      const fs::path p(path);
      // An empty path switches its rule off. With Refusing({}, Dir()), settings.txt still opens
      // for reading, since that has no O_CREAT, while a new temp file in the folder is refused.
      const bool refused =
          (!file.empty() && p == file) || (!folder.empty() && (flags & O_CREAT) != 0 && p.parent_path() == folder);
      if (refused) {
        // Set before returning -1, as the real open does: the store's warning takes its
        // "Permission denied" from errno.
        errno = EACCES;
        return -1;
      }
      // The mode matters only when the flags create a file, but has to be passed for that case.
      return ::open(path, flags, 0644);
    };
    return saving;
  }

  TempFolder folder_;
};

TEST_F(FileSettingsStoreTest, WritesSortedLinesWithATrailingNewline) {
  LogCapture capture;
  FileSettingsStore store(Dir());
  EXPECT_EQ(store.FilePath(), File());
  // The keys are set out of alphabetical order, so a file written in the order of the calls would
  // fail the comparison.
  store.SetInt("LocationIndex", 3);
  store.SetInt("GameStage", 2);
  store.SetInt("Audio", 1);
  store.SetInt("Level", 7);
  store.SetInt("Coins", -250);

  EXPECT_EQ(ReadBytes(File()), "Audio=1\nCoins=-250\nGameStage=2\nLevel=7\nLocationIndex=3\n");
  EXPECT_TRUE(NoTempLeft());
  EXPECT_TRUE(capture.Entries().empty());
}

TEST_F(FileSettingsStoreTest, EveryChangeIsOnDiskForTheNextLoad) {
  FileSettingsStore store(Dir());
  store.SetInt("Coins", 250);
  // Both ends of the int32 range must survive the trip through decimal text, and the key with a
  // space below must survive the parsing of its line.
  store.SetInt("Max", INT32_MAX);
  store.SetInt("Min", INT32_MIN);
  store.SetInt("Best Time", 93);
  store.SetInt("Audio", 1);
  {
    LogCapture capture;
    FileSettingsStore reloaded(Dir());
    EXPECT_EQ(reloaded.GetInt("Coins", 0), 250);
    EXPECT_EQ(reloaded.GetInt("Max", 0), INT32_MAX);
    EXPECT_EQ(reloaded.GetInt("Min", 0), INT32_MIN);
    EXPECT_EQ(reloaded.GetInt("Best Time", 0), 93);
    EXPECT_TRUE(capture.Entries().empty());
  }

  store.DeleteKey("Audio");
  // Each temporary store is a fresh load from disk, so these lines check the file and not the
  // memory of the store that made the change. Coins shows that deleting one key leaves the others.
  EXPECT_FALSE(FileSettingsStore(Dir()).HasKey("Audio"));
  EXPECT_TRUE(FileSettingsStore(Dir()).HasKey("Coins"));

  store.DeleteAll();
  FileSettingsStore cleared(Dir());
  for (const char* key : {"Coins", "Max", "Min", "Best Time"}) EXPECT_FALSE(cleared.HasKey(key)) << key;
}

TEST_F(FileSettingsStoreTest, CreatesAMissingDataFolderAndItsParents) {
  const fs::path deep = folder_.Path() / "a" / "b" / "convoy";
  LogCapture capture;
  FileSettingsStore store(deep);
  EXPECT_FALSE(fs::exists(deep));  // nothing is created until there is something to write
  store.SetInt("Coins", 5);
  EXPECT_EQ(ReadBytes(deep / "settings.txt"), "Coins=5\n");
  EXPECT_TRUE(capture.Entries().empty());
}

TEST_F(FileSettingsStoreTest, ReadsHandWrittenFilesWithoutComplaint) {
  struct Case {
    const char* name;
    std::string content;
    std::map<std::string, int32_t> expected;
  };
  // Spaces around the key and the value are trimmed, a line of only a tab counts as blank, and a
  // last line without a newline is still read: "Level=4" ends the first case and must give 4.
  const std::vector<Case> cases = {
      {"comments, blank lines, CRLF and spaces",
       "# Convoy settings\n\nAudio=1\r\n  Coins = 250 \n\t\nLevel=4",
       {{"Audio", 1}, {"Coins", 250}, {"Level", 4}}},
      {"int32 limits", "Max=2147483647\nMin=-2147483648\n", {{"Max", INT32_MAX}, {"Min", INT32_MIN}}},
      {"byte order mark", "\xEF\xBB\xBFGameStage=2\n", {{"GameStage", 2}}},
      {"empty file", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(File(), c.content);
    LogCapture capture;
    FileSettingsStore store(Dir());
    // No case holds -999, so a key that was not read shows up as a wrong value.
    for (const auto& [key, value] : c.expected) EXPECT_EQ(store.GetInt(key, -999), value) << key;
    EXPECT_TRUE(capture.Entries().empty());
    EXPECT_FALSE(fs::exists(Corrupt()));
  }
}

TEST_F(FileSettingsStoreTest, DamagedLinesAreSkippedWithOneWarningAndTheOriginalIsKept) {
  struct Case {
    const char* name;
    std::string content;
    std::map<std::string, int32_t> kept;
    std::vector<std::string> dropped;
    // Text to find inside the warning. Lines are numbered from 1 as an editor shows them, comments
    // and blank lines included: in "damage between comments" the bad Coins line is the fourth.
    std::string linesInWarning;
  };
  // Fifteen bad lines pass the limit of the list in the warning: ten numbers are written out and
  // the other five are only counted, as "and 5 more".
  std::string manyBadLines;
  for (int i = 0; i < 15; ++i) manyBadLines += "junk\n";
  // Every case but the one with no settings at all has a good line among the bad ones, so a store
  // that gave up at the first damage would lose a key in "kept" and fail.
  const std::vector<Case> cases = {
      {"truncated last line", "Audio=1\nCoins=250\nCoi", {{"Audio", 1}, {"Coins", 250}}, {"Coi"}, "line 3"},
      {"not a number", "Coins=abc\nLevel=4\n", {{"Level", 4}}, {"Coins"}, "line 1"},
      {"overflow", "Coins=99999999999\nLevel=4\n", {{"Level", 4}}, {"Coins"}, "line 1"},
      {"one past the int32 limits",
       "Coins=2147483648\nDebt=-2147483649\nLevel=4\n",
       {{"Level", 4}},
       {"Coins", "Debt"},
       "lines 1, 2"},
      {"no '=', empty key, empty value",
       "Audio\n=5\nCoins=\nLevel=4\n",
       {{"Level", 4}},
       {"Audio", "Coins"},
       "lines 1, 2, 3"},
      {"not plain decimal",
       "A=0x10\nB=1.5\nC=12abc\nD=1 2\nLevel=4\n",
       {{"Level", 4}},
       {"A", "B", "C", "D"},
       "lines 1, 2, 3, 4"},
      {"damage between comments",
       "# saved\n\nAudio=1\nCoins=abc\n\nLevel=4\n",
       {{"Audio", 1}, {"Level", 4}},
       {"Coins"},
       "line 4"},
      {"text that is not settings", "these are not\nsettings at all\n", {}, {"these are not"}, "lines 1, 2"},
      {"many damaged lines",
       manyBadLines + "Level=4\n",
       {{"Level", 4}},
       {},
       "lines 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 and 5 more"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Also clears the previous case's copy. With settings.txt.corrupt still there, the new copy
    // would go under a numbered name and Corrupt() would hold the old content.
    fs::remove_all(Dir());
    WriteBytes(File(), c.content);
    {
      LogCapture capture;
      FileSettingsStore store(Dir());
      for (const auto& [key, value] : c.kept) EXPECT_EQ(store.GetInt(key, -999), value) << key;
      for (const std::string& key : c.dropped) EXPECT_FALSE(store.HasKey(key)) << key;

      // An assertion that stops the test, because the line that reads message 0 needs one to
      // exist.
      ASSERT_EQ(capture.Count(LogLevel::Warning), 1u);
      EXPECT_EQ(capture.Count(LogLevel::Error), 0u);
      const std::string warning = capture.Messages(LogLevel::Warning)[0];
      EXPECT_NE(warning.find(File().string()), std::string::npos) << warning;
      EXPECT_NE(warning.find(c.linesInWarning), std::string::npos) << warning;
      EXPECT_EQ(ReadBytes(Corrupt()), c.content);

      // The next write replaces the damaged file with a clean one and leaves the copy alone.
      store.SetInt("Fresh", 1);
      EXPECT_EQ(ReadBytes(Corrupt()), c.content);
    }
    // The first store and its capture are gone here, so this load sees only the file. No message
    // means that the rewritten file has no damaged line left.
    LogCapture capture;
    FileSettingsStore reloaded(Dir());
    EXPECT_TRUE(capture.Entries().empty());
    EXPECT_EQ(reloaded.GetInt("Fresh", 0), 1);
    for (const auto& [key, value] : c.kept) EXPECT_EQ(reloaded.GetInt(key, -999), value) << key;
  }
}

TEST_F(FileSettingsStoreTest, UnreadableFileFallsBackToDefaultsAndIsMovedAside) {
  std::string noNulGarbage;
  // 97 shares no factor with 255, so any 255 steps in a row give each value from 1 to 255 once; i
  // = 0 gives 14 and i = 1 gives 111. 600 steps go round more than twice.
  for (int i = 0; i < 600; ++i) noNulGarbage += static_cast<char>(1 + (i * 97 + 13) % 255);  // every byte but 0
  // 2 << 20 is 2097152 bytes of filler. The valid first line must not be picked up from a file
  // that is refused for its size.
  const std::string tooLarge = "Coins=5\n" + std::string(2 << 20, 'x') + "\n";
  struct Case {
    const char* name;
    std::optional<std::string> content;  // nullopt: settings.txt is a folder
  };
  // The first string is given its length, 24, because a plain literal would end at its first NUL.
  // The three cases with content all begin with a good Coins line, so finding Coins would mean the
  // file was partly used.
  const std::vector<Case> cases = {
      {"binary with NUL bytes", std::string("Coins=5\n\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 24)},
      {"mostly unprintable, no NUL", "Coins=5\n" + noNulGarbage},
      {"far too large", tooLarge},
      {"a folder in its place", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(Dir());
    if (c.content) {
      WriteBytes(File(), *c.content);
    } else {
      // The folder is not empty, so the check for "inner" under the corrupt name shows that it was
      // moved whole.
      fs::create_directories(File() / "inner");
    }
    LogCapture capture;
    FileSettingsStore store(Dir());
    EXPECT_FALSE(store.HasKey("Coins"));
    ASSERT_EQ(capture.Count(LogLevel::Warning), 1u);
    EXPECT_EQ(capture.Count(LogLevel::Error), 0u);
    EXPECT_NE(capture.Messages(LogLevel::Warning)[0].find(File().string()), std::string::npos);
    // Checked before any change is made: the load itself has to clear the name, or the write below
    // could not put a file where the folder stood.
    EXPECT_FALSE(fs::exists(File()));
    if (c.content) {
      EXPECT_EQ(ReadBytes(Corrupt()), *c.content);
    } else {
      EXPECT_TRUE(fs::is_directory(Corrupt() / "inner"));
    }

    store.SetInt("Level", 2);
    EXPECT_EQ(ReadBytes(File()), "Level=2\n");
    EXPECT_EQ(capture.Count(LogLevel::Error), 0u);
  }
}

TEST_F(FileSettingsStoreTest, FileWithoutReadPermissionIsKeptAndNotWrittenOver) {
  WriteBytes(File(), "Coins=5\n");
  LogCapture capture;
  // Only opening settings.txt is refused, so the folder could still take a new file. The old one
  // survives because the store holds back, not because the disk stops it.
  FileSettingsStore store(Dir(), FileSettingsStore::Mode::ReadWrite, Refusing(File()));
  EXPECT_FALSE(store.HasKey("Coins"));
  EXPECT_EQ(capture.Count(LogLevel::Warning), 1u);
  EXPECT_NE(capture.Messages(LogLevel::Warning)[0].find("Permission denied"), std::string::npos);
  // A file that could not be read may be perfectly good, so it is not treated as damaged and keeps
  // its name.
  EXPECT_FALSE(fs::exists(Corrupt()));
  // The change lives in memory only. Writing it out would replace a file whose Coins the store
  // never saw.
  store.SetInt("Level", 2);
  EXPECT_EQ(store.GetInt("Level", 0), 2);
  EXPECT_EQ(ReadBytes(File()), "Coins=5\n");
}

// Uses up every file descriptor the process may open, as a long session with a leak would, and
// gives them back when it goes.
class FileDescriptorsUsedUp {
 public:
  FileDescriptorsUsedUp() {
    ::getrlimit(RLIMIT_NOFILE, &saved_);
    rlimit low = saved_;
    // Lowers just the soft limit, which may be raised again up to the hard one without privileges.
    // 256 keeps the loop short where the usual limit is high; min keeps a lower limit as it is.
    low.rlim_cur = std::min<rlim_t>(saved_.rlim_cur, 256);
    ::setrlimit(RLIMIT_NOFILE, &low);
    // Opens until the first failure, so no descriptor is left for the store's own open.
    for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;) fds_.push_back(fd);
  }
  ~FileDescriptorsUsedUp() {
    // The list holds just the descriptors opened here, so the ones the process had before stay
    // open.
    for (int fd : fds_) ::close(fd);
    ::setrlimit(RLIMIT_NOFILE, &saved_);
  }

 private:
  rlimit saved_{};
  std::vector<int> fds_;
};

TEST_F(FileSettingsStoreTest, AReadThatFailsKeepsTheFileAndSavesNothingOverItUntilALoadSucceeds) {
  WriteBytes(File(), "Coins=250\nLevel=3\n");
  // UndefinedBehaviorSanitizer checks a type the first time it sees it through a pipe, which
  // fails with every descriptor taken: let it see the store once beforehand.
  { FileSettingsStore warmUp(folder_.Path() / "elsewhere"); }
  LogCapture capture;
  // Empty at first, so the store can be built while no descriptor is free and still be in use
  // after they are given back.
  std::optional<FileSettingsStore> store;
  {
    FileDescriptorsUsedUp exhausted;  // "Too many open files"
    store.emplace(Dir());
    EXPECT_FALSE(store->Loaded());
    EXPECT_FALSE(store->HasKey("Coins")) << "plays on with the defaults";
    store->SetInt("Level", 4);
    // Coins is not in memory at this point, so the deletion itself has to be remembered; otherwise
    // 250 would come back when the file is read later.
    store->DeleteKey("Coins");
    store->SetInt("Audio", 0);
    EXPECT_EQ(store->GetInt("Level", 0), 4);
  }
  ASSERT_EQ(capture.Count(LogLevel::Warning), 1u) << "said once, not on every change";
  EXPECT_NE(capture.Messages(LogLevel::Warning)[0].find("Too many open files"), std::string::npos);
  EXPECT_EQ(ReadBytes(File()), "Coins=250\nLevel=3\n") << "a healthy file is neither moved aside nor written over";
  EXPECT_FALSE(fs::exists(Corrupt()));

  // The next change finds the file readable: its keys come back under the changes made meanwhile.
  store->SetInt("Best", 9);
  EXPECT_TRUE(store->Loaded());
  // The file's Coins=250 and Level=3 are loaded first, then the changes go on top: Coins is
  // deleted, Level becomes 4, Audio=0 and Best=9 are added.
  EXPECT_EQ(ReadBytes(File()), "Audio=0\nBest=9\nLevel=4\n");
  EXPECT_EQ(capture.Count(LogLevel::Error), 0u);
}

TEST_F(FileSettingsStoreTest, EveryDamagedFileIsKeptUnderANumberedName) {
  // The strings with NULs are given their lengths. The middle one has just a damaged line, so both
  // kinds of damage must draw on the same run of numbers.
  const std::vector<std::string> damaged = {std::string("\x89PNG\0\0", 6), "Coins=abc\nLevel=1\n",
                                            std::string("\0\0\0", 3)};
  for (const std::string& content : damaged) {
    WriteBytes(File(), content);
    LogCapture capture;
    FileSettingsStore store(Dir());
    // A normal save between two damaged files must leave the copies already kept alone.
    store.SetInt("Level", 2);
  }
  // The first copy has no number and the second is numbered 2, so there is no ".corrupt.1".
  EXPECT_EQ(ReadBytes(Corrupt()), damaged[0]);
  EXPECT_EQ(ReadBytes(Dir() / "settings.txt.corrupt.2"), damaged[1]);
  EXPECT_EQ(ReadBytes(Dir() / "settings.txt.corrupt.3"), damaged[2]);
}

TEST_F(FileSettingsStoreTest, WritersInTwoProcessesNeverShareATempFile) {
  // Two copies without the folder lock (the lock is the app's): each write must still either
  // land whole or fail alone, never rename the other's half-written temp file.
  constexpr int kWrites = 150;
  std::vector<pid_t> children;
  for (int child = 0; child < 2; ++child) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // The child ends with _exit inside this block, so it neither goes on into the test runner nor
    // runs the fixture's destructors on a folder the others still use. Its result travels as the
    // exit status, since a failed expectation in its memory would not reach the parent.
    if (pid == 0) {
      LogCapture capture;
      FileSettingsStore store(Dir());
      for (int i = 1; i <= kWrites; ++i) store.SetInt("Writer" + std::to_string(child), i);
      ::_exit(capture.Count(LogLevel::Error) == 0 ? 0 : 1);
    }
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // The exit code means something only if the child exited by itself; one killed by a signal
    // fails at the first half.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a write failed in one of the writers";
  }
  LogCapture capture;
  // Which writer's keys are there is not checked, as the last one to write decides. The file only
  // has to be whole and load without a message.
  FileSettingsStore reloaded(Dir());
  EXPECT_TRUE(capture.Entries().empty());
  for (const auto& entry : fs::directory_iterator(Dir())) {
    EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
  }
}

TEST_F(FileSettingsStoreTest, LeftoverTmpFromAnInterruptedWriteIsIgnoredAndRemoved) {
  const std::string good = "Audio=1\nCoins=250\n";
  WriteBytes(File(), good);
  WriteBytes(Tmp(), "Audio=0\nCoins=9");  // the write stopped before its rename
  LogCapture capture;
  // The temp file holds other values for both keys, so reading it by mistake would show. It has to
  // go during the load, as this test never makes a change.
  FileSettingsStore store(Dir());
  EXPECT_EQ(store.GetInt("Audio", -1), 1);
  EXPECT_EQ(store.GetInt("Coins", -1), 250);
  EXPECT_TRUE(capture.Entries().empty());
  EXPECT_TRUE(NoTempLeft());
  EXPECT_EQ(ReadBytes(File()), good);
}

TEST_F(FileSettingsStoreTest, FolderThatCannotBeCreatedLogsAnErrorAndKeepsValuesInMemory) {
  // A regular file where a parent folder should be stops creation even for root.
  const fs::path blocker = folder_.Path() / "blocker";
  WriteBytes(blocker, "not a folder");
  const fs::path dir = blocker / "data";
  LogCapture capture;
  FileSettingsStore store(dir);
  EXPECT_TRUE(capture.Entries().empty());  // no file yet is not a problem until a write fails
  store.SetInt("Coins", 250);
  EXPECT_EQ(capture.Count(LogLevel::Error), 1u);
  EXPECT_NE(capture.Messages(LogLevel::Error)[0].find((dir / "settings.txt").string()), std::string::npos);
  // Failure after failure (a full disk and a run of pickups) is still the one message.
  for (int coins = 251; coins < 300; ++coins) store.SetInt("Coins", coins);
  EXPECT_EQ(capture.Count(LogLevel::Error), 1u);
  // Puts the value at 250 in memory while saving still fails, so that the same set after the
  // blocker is gone really is an unchanged value.
  store.SetInt("Coins", 250);
  EXPECT_EQ(store.GetInt("Coins", 0), 250);

  // Once the folder can be made, the next change writes everything, even an unchanged value.
  fs::remove(blocker);
  store.SetInt("Coins", 250);
  EXPECT_EQ(capture.Count(LogLevel::Error), 1u);
  EXPECT_EQ(FileSettingsStore(dir).GetInt("Coins", 0), 250);
  // A save that works ends the run of failures: the next failure is news again.
  fs::remove_all(dir);
  WriteBytes(dir, "not a folder");
  // Two failures in a row add one message: the total goes from 1 to 2, not to 3.
  store.SetInt("Coins", 9);
  store.SetInt("Coins", 10);
  EXPECT_EQ(capture.Count(LogLevel::Error), 2u);
}

TEST_F(FileSettingsStoreTest, FailedRenameLogsAnErrorAndLeavesNoTmpBehind) {
  LogCapture capture;
  FileSettingsStore store(Dir());
  // This save works and creates settings.txt, which the next lines replace with a folder.
  store.SetInt("Audio", 1);
  // A non-empty folder cannot be renamed over, so the final step of the next write fails.
  fs::remove(File());
  fs::create_directories(File() / "inner");
  store.SetInt("Coins", 250);
  EXPECT_EQ(capture.Count(LogLevel::Error), 1u);
  // The write failed only at its last step, with the temp file already made, so the store has to
  // remove it on the way out.
  EXPECT_TRUE(NoTempLeft());
  EXPECT_EQ(store.GetInt("Coins", 0), 250);
  EXPECT_EQ(store.GetInt("Audio", 0), 1);
}

TEST_F(FileSettingsStoreTest, ReadOnlyFolderLogsAnErrorAndKeepsValuesInMemory) {
  WriteBytes(File(), "Coins=5\n");
  LogCapture capture;
  // Loading works and gives 5; only creating a file in the folder is refused, so the save fails
  // before it can touch settings.txt.
  FileSettingsStore store(Dir(), FileSettingsStore::Mode::ReadWrite, Refusing({}, Dir()));
  store.SetInt("Coins", 6);
  EXPECT_EQ(capture.Count(LogLevel::Error), 1u);
  EXPECT_EQ(store.GetInt("Coins", 0), 6);
  EXPECT_EQ(ReadBytes(File()), "Coins=5\n");
}

// The environment belongs to the whole process, so both variables are put back after the test,
// even when an expectation failed.
class DefaultDataDirTest : public testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"XDG_DATA_HOME", "HOME"}) {
      const char* v = std::getenv(name);
      // Unset and empty are kept apart, so each is restored as it was. The text is copied because
      // a later setenv may invalidate the pointer from getenv.
      saved_[name] = v ? std::optional<std::string>(v) : std::nullopt;
    }
  }
  void TearDown() override {
    for (const auto& [name, value] : saved_) Set(name.c_str(), value);
  }
  static void Set(const char* name, const std::optional<std::string>& value) {
    if (value)
      ::setenv(name, value->c_str(), 1);
    else
      ::unsetenv(name);
  }
  std::map<std::string, std::optional<std::string>> saved_;
};

TEST_F(DefaultDataDirTest, PrefersXdgDataHomeThenHomeThenTheWorkingFolder) {
  struct Case {
    std::optional<std::string> xdg, home;
    fs::path expected;
  };
  // An empty or relative XDG_DATA_HOME counts as unset: "relative/xdg" gives the folder under
  // HOME. The ".local/share" part is added to HOME only, never to the XDG path.
  const std::vector<Case> cases = {
      {"/srv/xdg", "/home/pilot", "/srv/xdg/convoy"},
      {std::nullopt, "/home/pilot", "/home/pilot/.local/share/convoy"},
      {"", "/home/pilot", "/home/pilot/.local/share/convoy"},
      {"relative/xdg", "/home/pilot", "/home/pilot/.local/share/convoy"},
      {std::nullopt, std::nullopt, fs::current_path() / "convoy-data"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "XDG_DATA_HOME=" << c.xdg.value_or("(unset)")
                                    << " HOME=" << c.home.value_or("(unset)"));
    Set("XDG_DATA_HOME", c.xdg);
    Set("HOME", c.home);
    // Starts empty for each case, so a note left by one cannot pass for the next one's.
    std::string note;
    EXPECT_EQ(DefaultDataDir(&note), c.expected);
    // Only the working folder, which nobody would look in, is explained.
    EXPECT_EQ(note.empty(), c.home.has_value()) << note;
  }
}

}  // namespace
}  // namespace engine
