#pragma once
// Where the game's own data (levels, guns, zombies, waves) is read from. The
// first folder that holds `marker` wins: the places of the game's own files
// (GameFiles.h: "data" beside the program, then the installed layout's
// share/zombietown/data, which the build tree copies too), then the source
// tree's data/.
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
