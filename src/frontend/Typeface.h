#pragma once
// The game's own typeface, a heavy rounded sans, and its rasteriser. Each
// glyph is a few strokes (lines, elliptical arcs, dots) drawn with a round pen
// on a grid of 100 units to the em, the baseline at 0 and y going up:
//   capitals 72 units tall, lower case 54, ascenders 76, descenders 20 below,
//   accents up to 93 (the line's ascent), 24 below for the lowest ink.
// A pixel's coverage is how far its centre lies inside the nearest stroke's
// edge, so every size is anti-aliased from the same strokes. Advances are
// whole pixels at each size (no kerning): what Width says is what Draw draws.
// Characters without a glyph are drawn as a hollow box.
#include <cstdint>
#include <string_view>
#include <vector>

namespace frontend {

class Typeface {
public:
    static constexpr float kUnitsPerEm = 100;
    static constexpr float kAscent = 93;     // units above the baseline a line keeps
    static constexpr float kDescent = 24;    // units below it
    static constexpr float kLineSkip = 117;  // baseline to baseline
    static constexpr float kCapHeight = 72, kXHeight = 54, kDescender = 20;
    static constexpr char32_t kMissing = 0xFFFD;  // what a character without a glyph is drawn as (the box)
    static constexpr int kSmallestSize = 4, kLargestSize = 256;  // pixel sizes asked for are kept within these

    // Where a glyph's ink lies, in units, y up from the baseline.
    struct Ink {
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    };
    struct Coverage {
        int width = 0, height = 0;
        std::vector<uint8_t> alpha;  // row by row from the top, 0 (none) .. 255 (inside a stroke)
        uint8_t At(int x, int y) const { return alpha[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)]; }
    };

    // True when the character has a glyph of its own (not the box).
    static bool Covers(char32_t c);
    static float Advance(char32_t c);  // units
    static Ink InkOf(char32_t c);
    // The characters of UTF-8 text; each byte that does not start a well-formed character reads as kMissing.
    static std::vector<char32_t> Decode(std::string_view utf8);

    static int AdvancePixels(char32_t c, int pixelSize);
    // One line's width in pixels (no line breaks in it).
    static int LineWidth(std::string_view utf8, int pixelSize);
    // The height of a block of `lines` lines in pixels.
    static int BlockHeight(int lines, int pixelSize);
    // Lines separated by '\n', each centred in the width of the widest: a block LineWidth x BlockHeight.
    static Coverage Draw(std::string_view text, int pixelSize);
};

}  // namespace frontend
