#include "frontend/TextFit.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "frontend/FontFile.h"
#include "platform/engine/Debug.h"

namespace frontend {

TextMeasure::TextMeasure() {
    ready_ = TTF_Init() == 0;  // counted: every successful call is paired with the TTF_Quit below
    if (!ready_) engine::Debug::LogError(std::string("texts will not be drawn: ") + TTF_GetError());
}

TextMeasure::~TextMeasure() {
    for (auto& [size, font] : fonts_)
        if (font) TTF_CloseFont(font);
    if (ready_) TTF_Quit();
}

TTF_Font* TextMeasure::Font(int pixelSize) {
    if (!ready_) return nullptr;
    pixelSize = std::clamp(pixelSize, 4, 256);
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

int TextMeasure::Width(std::string_view line, int pixelSize) {
    TTF_Font* font = Font(pixelSize);
    if (!font || line.empty()) return 0;
    const std::string copy(line);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, copy.c_str(), &w, &h) != 0) return 0;
    return w;
}

int TextMeasure::BlockHeight(int lines, int pixelSize) {
    TTF_Font* font = Font(pixelSize);
    if (!font || lines <= 0) return 0;
    return TTF_FontHeight(font) + (lines - 1) * TTF_FontLineSkip(font);
}

bool TextMeasure::Break(std::string_view text, int pixelSize, float width, TextFit& out) {
    out.lines.clear();
    out.lineCount = 0;
    out.width = 0;
    // Paragraphs the text breaks itself stay broken; inside each, words go on a line while they fit.
    size_t paragraphStart = 0;
    while (paragraphStart <= text.size()) {
        size_t paragraphEnd = text.find('\n', paragraphStart);
        if (paragraphEnd == std::string_view::npos) paragraphEnd = text.size();
        const std::string_view paragraph = text.substr(paragraphStart, paragraphEnd - paragraphStart);
        std::string line;
        auto endLine = [&] {
            if (out.lineCount > 0) out.lines += '\n';
            out.lines += line;
            out.width = std::max(out.width, Width(line, pixelSize));
            ++out.lineCount;
            line.clear();
        };
        size_t at = 0;
        while (at < paragraph.size()) {
            const size_t wordStart = paragraph.find_first_not_of(' ', at);
            if (wordStart == std::string_view::npos) break;
            size_t wordEnd = paragraph.find(' ', wordStart);
            if (wordEnd == std::string_view::npos) wordEnd = paragraph.size();
            const std::string_view word = paragraph.substr(wordStart, wordEnd - wordStart);
            at = wordEnd;
            if (static_cast<float>(Width(word, pixelSize)) > width) return false;
            std::string longer = line.empty() ? std::string(word) : line + ' ' + std::string(word);
            if (!line.empty() && static_cast<float>(Width(longer, pixelSize)) > width) {
                endLine();
                longer = std::string(word);
            }
            line = std::move(longer);
        }
        endLine();
        paragraphStart = paragraphEnd + 1;
    }
    out.height = BlockHeight(out.lineCount, pixelSize);
    return true;
}

TextFit TextMeasure::Fit(std::string_view text, int pixelSize, float boxWidth, float boxHeight) {
    TextFit fit;
    if (text.empty() || !Font(pixelSize)) return fit;
    const int largest = std::clamp(pixelSize, kSmallestPixels, 256);
    for (int size = largest; size >= kSmallestPixels; --size) {
        const float width = boxWidth - 2 * kSideMargin * static_cast<float>(size);
        TextFit tried;
        tried.pixelSize = size;
        if (!Break(text, size, width, tried)) continue;
        if (static_cast<float>(tried.height) > boxHeight) continue;
        tried.fits = true;
        return tried;
    }
    // Nothing fits: the smallest size, broken where it can be, so at least it stays readable.
    fit.pixelSize = kSmallestPixels;
    if (!Break(text, kSmallestPixels, boxWidth, fit)) {
        fit.lines = std::string(text);
        fit.lineCount = 1;
        fit.width = Width(text, kSmallestPixels);
        fit.height = BlockHeight(1, kSmallestPixels);
    }
    return fit;
}

}  // namespace frontend
