/*
 * Sets a text into a box by trying pixel sizes downward until one fits. For each size Fit takes
 * the side margins off the width, lets Break fill lines greedily, then checks the block's height.
 * Widths and heights come from Typeface, the same code that draws the text, so the measured block
 * matches the drawn one.
 */
#include "frontend/TextFit.h"

#include <algorithm>

#include "frontend/Typeface.h"

namespace frontend {

int TextMeasure::Width(std::string_view line, int pixelSize) { return Typeface::LineWidth(line, pixelSize); }

int TextMeasure::BlockHeight(int lines, int pixelSize) { return Typeface::BlockHeight(lines, pixelSize); }

bool TextMeasure::Break(std::string_view text, int pixelSize, float width, TextFit& out) {
    out.lines.clear();
    out.lineCount = 0;
    out.width = 0;
    // Paragraphs the text breaks itself stay broken; inside each, words go on a line while they fit.
    size_t paragraphStart = 0;
    // The <= gives a text ending in a line break its last, empty line: an "a" and a break make two
    // lines.
    while (paragraphStart <= text.size()) {
        size_t paragraphEnd = text.find('\n', paragraphStart);
        if (paragraphEnd == std::string_view::npos) paragraphEnd = text.size();
        const std::string_view paragraph = text.substr(paragraphStart, paragraphEnd - paragraphStart);
        std::string line;
        auto endLine = [&] {
            // Decided by lineCount, since lines is still empty after a blank first line.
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
            // On this return out is left half filled; Fit throws it away or overwrites it.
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
    if (text.empty()) return fit;
    // Asking for 300 starts at 256, asking for 3 starts at 6.
    const int largest = std::clamp(pixelSize, kSmallestPixels, 256);
    for (int size = largest; size >= kSmallestPixels; --size) {
        // At size 20 a box 100 wide leaves 100 - 2 * 0.3 * 20 = 88 pixels for the words.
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
    // The whole box width is used here, without margins, and fits stays false; if a word is still
    // too wide, the text goes through as given.
    if (!Break(text, kSmallestPixels, boxWidth, fit)) {
        fit.lines = std::string(text);
        fit.lineCount = 1;
        fit.width = Width(text, kSmallestPixels);
        fit.height = BlockHeight(1, kSmallestPixels);
    }
    return fit;
}

}  // namespace frontend
