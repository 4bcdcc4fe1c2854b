#pragma once
// Paths as the layers above the platform hold them, as text, and what they may ask about one:
// what stands there, its last part, a file's place inside a folder. Only the platform looks at the
// file system; the game and the executable name files and leave the rest to it.
#include <string>

namespace engine {

enum class PathKind { Missing, Folder, File, Other };

// What stands at `path`, links followed: a folder, a regular file, something else (a device, a
// pipe), or nothing; nothing also when it cannot be looked at.
PathKind KindOfPath(const std::string& path);
// The last part of `path`: "rows-wide.json" of "tuning/rows-wide.json", empty after a final "/".
std::string FileNameOf(const std::string& path);
// The path of `relative` ("analytics/social-events.jsonl") inside `folder`.
std::string PathInFolder(const std::string& folder, const std::string& relative);

}  // namespace engine
