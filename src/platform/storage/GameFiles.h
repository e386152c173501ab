#pragma once
// The game's own read-only files (the icon, and any data file shipped with
// it), found relative to the program, never at a fixed system path:
//   1. PROGRAM_DIR/data/NAME        a folder unpacked anywhere, the game beside its data
//   2. PROGRAM_DIR/REL/NAME         the installed layout: REL leads from the
//                                   binaries' folder to share/zombietown (../share/zombietown);
//                                   the build tree copies data/ to the same place
// PROGRAM_DIR is where the running program lies (the window front end passes
// SDL's base path; without one, /proc/self/exe's folder).
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace platform {

// From the binaries' folder to the installed data folder, as the build configured it.
std::string_view InstalledDataFromPrograms();

// The places NAME is looked for, in order.
std::vector<std::filesystem::path> GameFileCandidates(const std::filesystem::path& programDir, std::string_view name);

// The first candidate that is a regular file (or a link to one).
std::optional<std::filesystem::path> FindGameFile(const std::filesystem::path& programDir, std::string_view name);

// The folder of the running program, from /proc/self/exe; empty where that cannot be read.
std::filesystem::path ProgramDir();

}  // namespace platform
