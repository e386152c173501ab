#pragma once
// Whole-file reads and crash-safe whole-file writes of the game's data files.
// Nothing here throws; every failure comes back with the operating system's reason.
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

enum class ReadStatus { Ok, Missing, Unreadable, TooLarge };

struct ReadResult {
    ReadStatus status = ReadStatus::Missing;
    std::string text;    // the file's bytes when Ok
    std::string reason;  // why not, otherwise
};

struct FileResult {
    bool ok = false;
    std::string reason;  // empty when ok
    explicit operator bool() const { return ok; }
};

// Missing: nothing at the path (or a parent is not a folder). Unreadable: there
// is something but it is not a regular file we may read. TooLarge: over maxBytes.
ReadResult ReadWholeFile(const std::string& path, std::size_t maxBytes);

// Readers see the old file or the new one, never a torn one, and a crash right
// after a successful return keeps the new one. On failure the old file is left
// as it was and no temporary is left behind.
[[nodiscard]] FileResult WriteFileAtomic(const std::string& path, std::string_view text);

bool Exists(const std::string& path);

// Succeeds when nothing is left at the path, also when nothing was there.
[[nodiscard]] FileResult Delete(const std::string& path);

}  // namespace platform
