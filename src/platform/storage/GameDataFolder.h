#pragma once
// Where the game's own data (levels, guns, zombies, waves) is read from. The
// first folder that holds `marker` wins: "data" beside the program, then the
// program's ../share/zombietown/data (an installed game), then the source
// tree's data/ (a build run from the tree, and the tests).
#include <filesystem>
#include <string_view>
#include <vector>

namespace platform {

// The folder, or the first place looked at when none holds `marker` (its
// files' readers then say what is missing).
std::filesystem::path GameDataFolder(std::string_view marker);

// The places looked at, in order: for a message that says where it looked.
std::vector<std::filesystem::path> GameDataFolderCandidates();

}  // namespace platform
