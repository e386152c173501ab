#include "frontend/TextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

#include "frontend/FontFile.h"
#include "platform/engine/Debug.h"

namespace frontend {

TextCache::TextCache() {
    ready_ = TTF_WasInit() || TTF_Init() == 0;
    if (!ready_) engine::Debug::LogError(std::string("texts will not be drawn: ") + TTF_GetError());
}

TextCache::~TextCache() {
    for (auto& [key, entry] : entries_) glDeleteTextures(1, &entry.texture.texture);
    for (auto& [size, font] : fonts_)
        if (font) TTF_CloseFont(font);
    if (ready_) TTF_Quit();
}

TTF_Font* TextCache::Font(int pixelSize) {
    auto it = fonts_.find(pixelSize);
    if (it != fonts_.end()) return it->second;
    const std::string& file = GameFont();
    TTF_Font* font = file.empty() ? nullptr : TTF_OpenFont(file.c_str(), pixelSize);
    if (!font && !warned_) {
        warned_ = true;
        engine::Debug::LogError(file.empty() ? std::string("texts will not be drawn: no font found")
                                             : "texts will not be drawn: cannot open the font " + file + ": " +
                                                   TTF_GetError());
    }
    if (font) TTF_SetFontWrappedAlign(font, TTF_WRAPPED_ALIGN_CENTER);
    fonts_[pixelSize] = font;
    return font;
}

const TextTexture& TextCache::Get(std::string_view text, int pixelSize, int wrapWidth) {
    if (!ready_ || text.empty()) return none_;
    pixelSize = std::clamp(pixelSize, 4, 256);
    auto it = entries_.find(std::make_tuple(std::string(text), pixelSize, wrapWidth));
    if (it != entries_.end()) {
        it->second.usedFrame = frame_;
        return it->second.texture;
    }
    TTF_Font* font = Font(pixelSize);
    if (!font) return none_;
    const std::string copy(text);
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* drawn = wrapWidth > 0 ? TTF_RenderUTF8_Blended_Wrapped(font, copy.c_str(), white, static_cast<Uint32>(wrapWidth))
                                       : TTF_RenderUTF8_Blended(font, copy.c_str(), white);
    if (!drawn) return none_;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(drawn);
    if (!rgba) return none_;
    Entry entry;
    entry.usedFrame = frame_;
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
    auto [placed, inserted] = entries_.emplace(std::make_tuple(copy, pixelSize, wrapWidth), entry);
    return placed->second.texture;
}

void TextCache::EndFrame() {
    ++frame_;
    std::erase_if(entries_, [this](auto& item) {
        if (item.second.usedFrame + 2 >= frame_) return false;
        glDeleteTextures(1, &item.second.texture.texture);
        return true;
    });
}

}  // namespace frontend
