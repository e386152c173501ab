#pragma once
// The game's own files for the window (data/NAME: its icon),
// found from where the program is, as platform/storage/GameFiles.h looks.
// Never a fixed system path.
#include <filesystem>
#include <optional>
#include <string_view>

namespace frontend {

// One of the game's own files (data/NAME), looked for from SDL's base path.
std::optional<std::filesystem::path> FindOwnFile(std::string_view name);

}  // namespace frontend
