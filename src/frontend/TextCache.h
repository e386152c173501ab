#pragma once
// Texts drawn as textures: each distinct (text, pixel size, wrap width) is
// rendered once with SDL_ttf, in white (the colour is applied when drawn), and
// kept while it is still being drawn. The font is the game's own DejaVu Sans
// Bold (see FontFile.h); without a font texts are not drawn and one error
// line says why (the window and --screenshot refuse to start without one).
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>

#include "frontend/Gl.h"

typedef struct _TTF_Font TTF_Font;

namespace frontend {

struct TextTexture {
    GLuint texture = 0;
    int width = 0, height = 0;  // pixels
};

class TextCache {
public:
    TextCache();
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    bool ready() const { return ready_; }
    // Null texture for an empty text or without a font. wrapWidth 0: one line.
    const TextTexture& Get(std::string_view text, int pixelSize, int wrapWidth);
    // Drops the textures not asked for since the last call but one.
    void EndFrame();

private:
    TTF_Font* Font(int pixelSize);
    using Key = std::tuple<std::string, int, int>;
    struct Entry {
        TextTexture texture;
        uint32_t usedFrame = 0;
    };
    std::map<Key, Entry, std::less<>> entries_;
    std::map<int, TTF_Font*> fonts_;
    uint32_t frame_ = 0;
    bool ready_ = false;
    bool warned_ = false;
    TextTexture none_;
};

}  // namespace frontend
