// Draws the game's icon (data/icons/zombietown.svg) as PNG files at the sizes
// a desktop asks for, at build time: zt_render_icons SVG DIR SIZE... writes
// DIR/SIZExSIZE/apps/zombietown.png, the hicolor theme's layout.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    if (argc < 4) {
        std::cerr << "usage: zt_render_icons SVG DIR SIZE...\n";
        return 2;
    }
    // Sizes are handled one by one, and the first failure ends the run; icons already written stay
    // on disk.
    for (int i = 3; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        // Text that is not a number becomes 0 in atoi, so this range check turns it away too.
        if (size < 16 || size > 1024) {
            std::cerr << "zt_render_icons: a size is from 16 to 1024, not " << argv[i] << "\n";
            return 2;
        }
        SDL_RWops* in = SDL_RWFromFile(argv[1], "rb");
        SDL_Surface* icon = in ? IMG_LoadSizedSVG_RW(in, size, size) : nullptr;
        // The loader does not close the stream, so it is closed here, before the result is tested,
        // on success and failure alike.
        if (in) SDL_RWclose(in);
        if (!icon) {
            std::cerr << "zt_render_icons: cannot draw " << argv[1] << ": " << IMG_GetError() << "\n";
            return 1;
        }
        const std::string edge = std::to_string(size);
        const std::filesystem::path dir = std::filesystem::path(argv[2]) / (edge + "x" + edge) / "apps";
        std::error_code error;
        // The error is not examined here: if the directory is missing, the save below fails and
        // reports it.
        std::filesystem::create_directories(dir, error);
        const std::string file = (dir / "zombietown.png").string();
        // The size is checked before saving because the folder's name promises exactly that many
        // pixels each way.
        const bool ok = icon->w == size && icon->h == size && IMG_SavePNG(icon, file.c_str()) == 0;
        SDL_FreeSurface(icon);
        if (!ok) {
            std::cerr << "zt_render_icons: cannot write " << file << " at " << size << " px: " << IMG_GetError() << "\n";
            return 1;
        }
    }
    return 0;
}
