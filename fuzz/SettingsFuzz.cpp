// libFuzzer target for the settings file: whatever bytes settings.txt holds, loading never
// crashes, every key it keeps is one the store accepts, and a rewrite reads back to exactly the
// same settings without a warning. The same bytes tried as a key: accepted means read back
// exactly, refused means nothing changed on disk.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "platform/services/FileSettingsStore.h"
#include "platform/base/LogCapture.h"

namespace {

namespace fs = std::filesystem;
using engine::FileSettingsStore;
using engine::LogCapture;
using engine::SettingsStore;

const fs::path& Folder() {
  static const fs::path folder = [] {
    const fs::path base = ::access("/dev/shm", W_OK) == 0 ? fs::path("/dev/shm") : fs::temp_directory_path();
    return base / ("convoy-fuzz-" + std::to_string(::getpid()));
  }();
  return folder;
}

void Write(const fs::path& file, std::string_view bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Check(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "settings fuzz: %s\n", what);
  std::abort();
}

void LoadAndRoundTrip(std::string_view bytes) {
  fs::remove_all(Folder());
  Write(Folder() / "settings.txt", bytes);
  LogCapture quiet;  // damaged input is expected to warn; the messages are not the point here
  FileSettingsStore store(Folder());
  for (const auto& [key, value] : store.Values()) Check(SettingsStore::IsValidKey(key), "kept a key the store refuses");

  // Force a rewrite of exactly what was loaded.
  store.SetInt("fuzz-marker", 1);
  store.DeleteKey("fuzz-marker");
  LogCapture reload;
  FileSettingsStore again(Folder());
  Check(reload.Entries().empty(), "a file the store wrote itself drew a warning when read back");
  Check(again.Values() == store.Values(), "a rewritten file did not read back to the same settings");
}

void TryAsKey(std::string_view key) {
  fs::remove_all(Folder());
  LogCapture quiet;
  FileSettingsStore store(Folder());
  store.SetInt("Coins", 5);
  const std::string before = Read(store.FilePath());
  store.SetInt(key, 7);
  if (!SettingsStore::IsValidKey(key)) {
    Check(Read(store.FilePath()) == before, "a refused key changed the file");
    Check(!store.HasKey(key), "a refused key was kept");
    return;
  }
  LogCapture reload;
  FileSettingsStore again(Folder());
  Check(reload.Entries().empty(), "an accepted key made the file draw a warning");
  Check(again.GetInt(key, 0) == 7 && again.Values() == store.Values(), "an accepted key did not read back exactly");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  LoadAndRoundTrip(bytes);
  TryAsKey(bytes.substr(0, 300));
  return 0;
}
