/*
 * Turns a text and its box into a GL texture once and hands the same one back on later calls. On a
 * miss, Get has TextMeasure::Fit choose the size and line breaks and Typeface::Draw make the
 * coverage, then uploads that as alpha. Get stamps the entry it returns with frame_, which
 * EndFrame advances before dropping entries left unused.
 */
#include "frontend/TextCache.h"

#include <algorithm>
#include <vector>

#include "frontend/Typeface.h"

namespace frontend {

TextCache::~TextCache() {
    for (auto& [key, entry] : entries_) glDeleteTextures(1, &entry.texture.texture);
}

// The reference points into the map, so it holds until EndFrame drops the entry; inserting others
// does not move it.
const TextTexture& TextCache::Get(std::string_view text, int pixelSize, int boxWidth, int boxHeight) {
    if (text.empty()) return none_;
    auto it = entries_.find(std::make_tuple(std::string(text), pixelSize, boxWidth, boxHeight));
    if (it != entries_.end()) {
        it->second.usedFrame = frame_;
        return it->second.texture;
    }
    Entry entry;
    entry.usedFrame = frame_;
    const TextFit fit =
        measure_.Fit(text, pixelSize, static_cast<float>(boxWidth), static_cast<float>(boxHeight));
    const Typeface::Coverage drawn =
        fit.pixelSize > 0 ? Typeface::Draw(fit.lines, fit.pixelSize) : Typeface::Coverage{};
    if (drawn.width > 0 && drawn.height > 0) {
        // White, the coverage as alpha: the colour is the drawing's to apply.
        std::vector<uint8_t> rgba(drawn.alpha.size() * 4, 255);
        for (size_t i = 0; i < drawn.alpha.size(); ++i) rgba[i * 4 + 3] = drawn.alpha[i];
        entry.texture.width = drawn.width;
        entry.texture.height = drawn.height;
        glGenTextures(1, &entry.texture.texture);
        glBindTexture(GL_TEXTURE_2D, entry.texture.texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, drawn.width, drawn.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        // Only level 0 is uploaded, and GL's default minifying filter expects mipmaps, so this
        // must be set.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    // Kept even when nothing could be drawn (a text of spaces), so it is not tried again every frame.
    auto [placed, inserted] = entries_.emplace(std::make_tuple(std::string(text), pixelSize, boxWidth, boxHeight), entry);
    return placed->second.texture;
}

void TextCache::EndFrame() {
    ++frame_;
    std::erase_if(entries_, [this](auto& item) {
        // Last used in frame 5, an entry survives while frame_ is 6 or 7 and goes when it reaches
        // 8.
        if (item.second.usedFrame + 2 >= frame_) return false;
        if (item.second.texture.texture) glDeleteTextures(1, &item.second.texture.texture);
        return true;
    });
}

}  // namespace frontend
