#pragma once
// One scratch data folder per fuzzing process, emptied before every input so
// that one input's files never reach the next.
#include <dirent.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "SqliteHeap.h"

namespace fuzzsupport {

// The folder stays for the whole run and its handle stays open: emptying it
// and writing an input's file go by that handle, with no path to walk and no
// stream to set up (the two took a twentieth of a preference input).
struct Scratch {
    std::filesystem::path path;
    int fd = -1;
    DIR* listing = nullptr;
};

inline const Scratch& ScratchFolder() {
    static const Scratch scratch = [] {
        // A memory file system where there is one: every save and set flushes
        // to disk, and on a disk those flushes, not the game, set the pace
        // (about fifteen times fewer inputs a second).
        std::filesystem::path base = std::filesystem::temp_directory_path();
        if (::access("/dev/shm", W_OK | X_OK) == 0) base = "/dev/shm";
        Scratch s;
        s.path = base / ("zombietown-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(s.path);
        s.fd = ::open(s.path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (s.fd < 0) std::abort();
        s.listing = ::fdopendir(::dup(s.fd));
        if (!s.listing) std::abort();
        return s;
    }();
    // Gone when the fuzzer exits, so long runs leave no folders in memory.
    static const struct Remover {
        ~Remover() {
            std::error_code ec;
            std::filesystem::remove_all(scratch.path, ec);
        }
    } remover;
    return scratch;
}

// Empties the folder and returns it. A regular file named `rewritten` may
// stay: the caller writes it whole again at once (WriteBytes truncates), so
// nothing of it reaches the input, and an inode is not freed and made anew.
inline const std::filesystem::path& FreshFolder(std::string_view rewritten = {}) {
    const Scratch& folder = ScratchFolder();
    // Names first, removal after: a listing that changes under it may skip some.
    static std::vector<std::string> names;
    ::rewinddir(folder.listing);
    while (const dirent* entry = ::readdir(folder.listing)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
        if (entry->d_type == DT_REG && !rewritten.empty() && rewritten == entry->d_name) continue;
        names.emplace_back(entry->d_name);
    }
    for (const std::string& name : names)
        if (::unlinkat(folder.fd, name.c_str(), 0) != 0) {
            // A folder the input's run made: removed with all it holds.
            std::error_code ec;
            std::filesystem::remove_all(folder.path / name, ec);
        }
    // Freed by the input that made them: a long name (a damaged file moved
    // aside) kept until the next input's call would count as a block that
    // input made and did not free, and libFuzzer runs such an input again.
    names.clear();
    return folder.path;
}

// SQLite's "unix-excl" files for this process: the same files in the same
// folder, opened by the same calls, but the write-ahead log's index lives in
// the heap instead of a mapped -shm file and each file's locks are taken once
// (about 70 lock calls fewer an open). The game holds its data folder alone
// (its lock keeps every other copy away), so nothing it does depends on
// another process seeing that index.
inline bool UseExclusiveDatabaseFiles() {
    sqlite3_vfs* exclusive = sqlite3_vfs_find("unix-excl");
    return exclusive && sqlite3_vfs_register(exclusive, 1) == SQLITE_OK;
}

// SQLite as both SQLite targets run it: its blocks from SqliteHeap.h, its files
// unix-excl. Once, before anything else in the process touches SQLite.
inline bool PrepareSqlite() { return UseSqliteHeap() && UseExclusiveDatabaseFiles(); }

// The input's bytes as a file of the scratch folder (a name, not a path).
inline void WriteBytes(const std::string& name, std::string_view bytes) {
    const int fd = ::openat(ScratchFolder().fd, name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) std::abort();
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) std::abort();
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
}

}  // namespace fuzzsupport
