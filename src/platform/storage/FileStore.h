#pragma once
// Whole-file reads and crash-safe whole-file writes of the game's data files.
// Nothing here throws; every failure comes back with the operating system's reason.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class ReadStatus { Ok, Missing, Unreadable, TooLarge };

struct ReadResult {
    ReadStatus status = ReadStatus::Missing;
    std::string text;    // the file's bytes when Ok
    std::string reason;  // why not, otherwise
    int error = 0;       // the operating system's error number, when it gave one
};

struct FileResult {
    bool ok = false;
    std::string reason;  // empty when ok
    explicit operator bool() const { return ok; }
};

// Missing: nothing at the path (or a parent is not a folder). Unreadable: there
// is something but it is not a regular file we may read (a folder, a pipe, a
// device, a symbolic link: links are never followed). TooLarge: over maxBytes.
ReadResult ReadWholeFile(const std::string& path, std::size_t maxBytes);

// Readers see the old file or the new one, never a torn one, and a crash right
// after a successful return keeps the new one. On failure the old file is left
// as it was and no temporary is left behind. The temporary is "<path>.tmp-..."
// under a name no earlier run can have left behind; a clash is retried.
[[nodiscard]] FileResult WriteFileAtomic(const std::string& path, std::string_view text);

bool Exists(const std::string& path);

// Removes the "<path>.tmp-..." files a killed writer left beside path. Only for
// a folder no other writer is using (see DataFolderLock). Returns how many went.
int RemoveStaleTemporaries(const std::string& path);

// "<path>.damaged-YYYYMMDD-HHMMSS" (local time), with "-2", "-3"... appended
// while that name, or it with any of the suffixes, is taken.
std::string FreeDamagedName(const std::string& path, const std::vector<std::string>& suffixes = {});

// Renames within one file system; whatever is at `to` is replaced (pick a free name first).
[[nodiscard]] FileResult Rename(const std::string& from, const std::string& to);

// Succeeds when nothing is left at the path, also when nothing was there.
[[nodiscard]] FileResult Delete(const std::string& path);

}  // namespace platform
