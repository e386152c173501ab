#pragma once
// One scratch data folder per fuzzing process, emptied before every input so
// that one input's files never reach the next.
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace fuzzsupport {

inline const std::filesystem::path& ScratchFolder() {
    static const std::filesystem::path folder = [] {
        // A memory file system where there is one: every save and set flushes
        // to disk, and on a disk those flushes, not the game, set the pace
        // (about fifteen times fewer inputs a second).
        std::filesystem::path base = std::filesystem::temp_directory_path();
        if (::access("/dev/shm", W_OK | X_OK) == 0) base = "/dev/shm";
        std::filesystem::path p = base / ("zombietown-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(p);
        return p;
    }();
    // Gone when the fuzzer exits, so long runs leave no folders in memory.
    static const struct Remover {
        ~Remover() {
            std::error_code ec;
            std::filesystem::remove_all(folder, ec);
        }
    } remover;
    return folder;
}

// Empties the folder and returns it.
inline const std::filesystem::path& FreshFolder() {
    const std::filesystem::path& folder = ScratchFolder();
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        std::filesystem::remove_all(entry.path(), ec);
    return folder;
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

inline void WriteBytes(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace fuzzsupport
