#include "frontend/OwnFile.h"

#include <SDL.h>

#include "platform/storage/GameFiles.h"

namespace frontend {
namespace {

namespace fs = std::filesystem;

fs::path BasePath() {
    // SDL's answer is the folder of the program, with a trailing separator.
    if (char* base = SDL_GetBasePath()) {
        fs::path dir(base);
        SDL_free(base);
        return dir.parent_path();
    }
    return platform::ProgramDir();
}

}  // namespace

std::optional<fs::path> FindOwnFile(std::string_view name) { return platform::FindGameFile(BasePath(), name); }

}  // namespace frontend
