#pragma once
// The font the texts are drawn with: the game's own copy of DejaVu Sans Bold
// (data/fonts, found beside the program, see platform/storage/GameFiles.h),
// else the bold sans face fontconfig offers. Never a fixed system path.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace frontend {

inline constexpr const char* kGameFontName = "fonts/DejaVuSans-Bold.ttf";

// One of the game's own files (data/NAME), looked for from SDL's base path.
std::optional<std::filesystem::path> FindOwnFile(std::string_view name);

// The font file, looked for afresh; nullopt with every place looked at in `why`.
std::optional<std::string> FindFont(std::string& why);

// The font file this process draws with, looked for once; empty when there is none.
const std::string& GameFont();

}  // namespace frontend
