#include "frontend/TextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

namespace frontend {

TextCache::~TextCache() {
    for (auto& [key, entry] : entries_) glDeleteTextures(1, &entry.texture.texture);
}

const TextTexture& TextCache::Get(std::string_view text, int pixelSize, int boxWidth, int boxHeight) {
    if (!measure_.ready() || text.empty()) return none_;
    auto it = entries_.find(std::make_tuple(std::string(text), pixelSize, boxWidth, boxHeight));
    if (it != entries_.end()) {
        it->second.usedFrame = frame_;
        return it->second.texture;
    }
    Entry entry;
    entry.usedFrame = frame_;
    const TextFit fit =
        measure_.Fit(text, pixelSize, static_cast<float>(boxWidth), static_cast<float>(boxHeight));
    TTF_Font* font = fit.pixelSize > 0 ? measure_.Font(fit.pixelSize) : nullptr;
    const SDL_Color white{255, 255, 255, 255};
    // Wrap length 0: lines break only where the fit broke them.
    SDL_Surface* drawn = !font                  ? nullptr
                         : fit.lineCount > 1    ? TTF_RenderUTF8_Blended_Wrapped(font, fit.lines.c_str(), white, 0)
                                                : TTF_RenderUTF8_Blended(font, fit.lines.c_str(), white);
    SDL_Surface* rgba = drawn ? SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_ABGR8888, 0) : nullptr;
    if (drawn) SDL_FreeSurface(drawn);
    if (rgba) {
        entry.texture.width = rgba->w;
        entry.texture.height = rgba->h;
        glGenTextures(1, &entry.texture.texture);
        glBindTexture(GL_TEXTURE_2D, entry.texture.texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba->pixels);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        SDL_FreeSurface(rgba);
    }
    // Kept even when nothing could be drawn, so a text without a font is not tried again every frame.
    auto [placed, inserted] = entries_.emplace(std::make_tuple(std::string(text), pixelSize, boxWidth, boxHeight), entry);
    return placed->second.texture;
}

void TextCache::EndFrame() {
    ++frame_;
    std::erase_if(entries_, [this](auto& item) {
        if (item.second.usedFrame + 2 >= frame_) return false;
        if (item.second.texture.texture) glDeleteTextures(1, &item.second.texture.texture);
        return true;
    });
}

}  // namespace frontend
