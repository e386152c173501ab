#pragma once
// Texts drawn as textures: each distinct (text, pixel size, box) is set into
// its box (TextMeasure::Fit: shrunk or broken between words until it fits),
// drawn once in the game's own face (Typeface.h) in white (the colour is
// applied when drawn), and kept while it is still being drawn.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>

#include "frontend/Gl.h"
#include "frontend/TextFit.h"

namespace frontend {

struct TextTexture {
    GLuint texture = 0;
    int width = 0, height = 0;  // pixels
};

class TextCache {
public:
    TextCache() = default;
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    bool ready() const { return measure_.ready(); }
    // The text set into a box of boxWidth x boxHeight pixels at pixelSize or
    // smaller. Null texture for an empty text.
    const TextTexture& Get(std::string_view text, int pixelSize, int boxWidth, int boxHeight);
    // Drops the textures not asked for since the last call but one.
    void EndFrame();

private:
    using Key = std::tuple<std::string, int, int, int>;
    struct Entry {
        TextTexture texture;
        uint32_t usedFrame = 0;
    };
    std::map<Key, Entry, std::less<>> entries_;
    TextMeasure measure_;
    uint32_t frame_ = 0;
    TextTexture none_;
};

}  // namespace frontend
