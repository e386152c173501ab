/*
 * Builds the two places a game file may lie from the program's folder and a name, and finds the
 * first that is a regular file.
 */
#include "platform/storage/GameFiles.h"

#include <system_error>

#ifndef ZT_DATA_FROM_PROGRAMS
#define ZT_DATA_FROM_PROGRAMS "../share/zombietown"
#endif

namespace platform {

namespace fs = std::filesystem;

std::string_view InstalledDataFromPrograms() { return ZT_DATA_FROM_PROGRAMS; }

std::vector<fs::path> GameFileCandidates(const fs::path& programDir, std::string_view name) {
    // Joined to an empty folder, both places would become relative to the working directory.
    if (programDir.empty()) return {};
    const fs::path relative(name);
    // /opt/zt/bin and icon.png give /opt/zt/bin/data/icon.png, then, with the default definition,
    // /opt/zt/share/zombietown/icon.png.
    return {(programDir / "data" / relative).lexically_normal(),
            (programDir / fs::path(InstalledDataFromPrograms()) / relative).lexically_normal()};
}

std::optional<fs::path> FindGameFile(const fs::path& programDir, std::string_view name) {
    for (const fs::path& candidate : GameFileCandidates(programDir, name)) {
        std::error_code error;
        if (fs::is_regular_file(candidate, error)) return candidate;
    }
    return std::nullopt;
}

fs::path ProgramDir() {
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path() : program.parent_path();
}

}  // namespace platform
