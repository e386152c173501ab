/*
 * Finds a font file in two steps: the game's own font in the places platform::GameFiles searches
 * from the program's folder, then whatever fontconfig matches. FindFont reports a reason when both
 * fail, and GameFont runs that search once and keeps the answer for the rest of the run.
 */
#include "frontend/FontFile.h"

#include <SDL.h>
#include <fontconfig/fontconfig.h>

#include <filesystem>
#include <system_error>

#include "platform/storage/GameFiles.h"

namespace frontend {
namespace {

namespace fs = std::filesystem;

fs::path BasePath() {
    // SDL's answer is the folder of the program, with a trailing separator.
    if (char* base = SDL_GetBasePath()) {
        fs::path dir(base);
        SDL_free(base);
        // The trailing separator makes the last path component empty, so parent_path strips just
        // that: "/opt/game/" becomes "/opt/game".
        return dir.parent_path();
    }
    return platform::ProgramDir();
}

// What fontconfig offers for a bold sans face: the nearest installed font, or
// nothing when it knows of no font at all.
std::optional<std::string> AskFontconfig() {
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return std::nullopt;
    std::optional<std::string> found;
    if (FcPattern* wanted = FcNameParse(reinterpret_cast<const FcChar8*>("DejaVu Sans:bold"))) {
        // Fontconfig needs both substitutions done on the pattern before FcFontMatch, or the match
        // can be wrong.
        FcConfigSubstitute(config, wanted, FcMatchPattern);
        FcDefaultSubstitute(wanted);
        FcResult result = FcResultNoMatch;
        if (FcPattern* match = FcFontMatch(config, wanted, &result)) {
            FcChar8* file = nullptr;
            std::error_code error;
            // The file string belongs to match, so it is copied into found before match is
            // destroyed. The error_code overload makes an unreadable path count as no font instead
            // of throwing.
            if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file &&
                fs::is_regular_file(reinterpret_cast<const char*>(file), error))
                found = reinterpret_cast<const char*>(file);
            FcPatternDestroy(match);
        }
        FcPatternDestroy(wanted);
    }
    FcConfigDestroy(config);
    return found;
}

}  // namespace

std::optional<fs::path> FindOwnFile(std::string_view name) { return platform::FindGameFile(BasePath(), name); }

std::optional<std::string> FindFont(std::string& why) {
    const fs::path base = BasePath();
    if (auto own = platform::FindGameFile(base, kGameFontName)) return own->string();
    if (auto system = AskFontconfig()) return system;
    // Written on failure alone; a successful search leaves the caller's string as it was.
    why = "no font found (looked at ";
    const auto places = platform::GameFileCandidates(base, kGameFontName);
    for (const fs::path& place : places) why += place.string() + ", ";
    if (places.empty()) why += "nothing beside the program, its folder being unknown, ";
    why += "then asked fontconfig, which knows none)";
    return std::nullopt;
}

const std::string& GameFont() {
    // A function-local static is initialised once, even with several threads calling, so a font
    // installed later goes unnoticed until restart.
    static const std::string font = [] {
        std::string why;
        return FindFont(why).value_or("");
    }();
    return font;
}

}  // namespace frontend
