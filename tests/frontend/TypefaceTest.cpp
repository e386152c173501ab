// The game's own face: its metrics (advances that grow with the size, one cap
// height, one x-height, descenders below the baseline, ink inside each glyph's
// box), the box for what it does not cover, and what its rasteriser draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "frontend/Typeface.h"

namespace {

using frontend::Typeface;

// What the game's texts are written in: printable ASCII, the German letters, and the marks the
// game's own code writes (the help's separators, the field of view's degrees, an endless reserve).
std::vector<char32_t> Repertoire() {
    std::vector<char32_t> all;
    for (char32_t c = 32; c <= 126; ++c) all.push_back(c);
    for (char32_t c : std::u32string(U"ÄÖÜäöüß·°∞")) all.push_back(c);
    return all;
}

std::string Utf8(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

// The ink's bounds in a drawing, in pixels; x1/y1 one past the last inked column/row.
struct Bounds {
    int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
    bool empty() const { return x1 < 0; }
};
Bounds InkBounds(const Typeface::Coverage& c) {
    Bounds b;
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x)
            if (c.At(x, y) > 0) {
                b.x0 = std::min(b.x0, x);
                b.y0 = std::min(b.y0, y);
                b.x1 = std::max(b.x1, x + 1);
                b.y1 = std::max(b.y1, y + 1);
            }
    return b;
}

TEST(Typeface, EveryCharacterOfTheTextsHasInkAnAdvanceAndStaysInItsBox) {
    for (char32_t c : Repertoire()) {
        SCOPED_TRACE(Utf8(c));
        EXPECT_TRUE(Typeface::Covers(c));
        EXPECT_GT(Typeface::Advance(c), 0);
        if (c == U' ') continue;
        const Typeface::Ink ink = Typeface::InkOf(c);
        EXPECT_LT(ink.x0, ink.x1);
        EXPECT_LT(ink.y0, ink.y1);
        // Within its advance (no glyph reaches into its neighbour's) and within the line's ascent and descent.
        EXPECT_GE(ink.x0, 0.0f);
        EXPECT_LE(ink.x1, Typeface::Advance(c));
        EXPECT_GE(ink.y0, -Typeface::kDescent);
        EXPECT_LE(ink.y1, Typeface::kAscent);
        // And it draws: some pixel of it is inked at a small size.
        EXPECT_FALSE(InkBounds(Typeface::Draw(Utf8(c), 12)).empty());
    }
}

// One cap height, one x-height, one depth for descenders, ascenders above the capitals; round letters a unit over.
TEST(Typeface, LettersShareTheirHeightsAndDescendersGoBelowTheBaseline) {
    struct Group {
        const char32_t* letters;
        float top, bottom;
    };
    const Group groups[] = {
        {U"ABCDEFGHIKLMNOPRSTUVWXYZ0123456789", Typeface::kCapHeight, 0},
        {U"acemnorsuvwxz", Typeface::kXHeight, 0},
        {U"bdhkl", Typeface::kCapHeight + 4, 0},
        {U"gpqy", Typeface::kXHeight, -Typeface::kDescender},
        {U"ÄÖÜ", Typeface::kAscent, 0},
    };
    for (const Group& g : groups)
        for (const char32_t* c = g.letters; *c; ++c) {
            SCOPED_TRACE(Utf8(*c));
            const Typeface::Ink ink = Typeface::InkOf(*c);
            EXPECT_NEAR(ink.y1, g.top, 1.5f);
            EXPECT_NEAR(ink.y0, g.bottom, 1.5f);
        }
}

TEST(Typeface, AStringsAdvanceGrowsInProportionToTheSize) {
    const std::string text = "Wave 3: 12 zombies left";
    const std::vector<char32_t> chars = Typeface::Decode(text);
    float units = 0;
    for (char32_t c : chars) units += Typeface::Advance(c);
    // Each advance is rounded to whole pixels: at most half a pixel off per character.
    for (int size : {8, 13, 24, 48, 96, 200}) {
        SCOPED_TRACE(size);
        const float exact = units * static_cast<float>(size) / Typeface::kUnitsPerEm;
        const int width = Typeface::LineWidth(text, size);
        EXPECT_LE(std::abs(static_cast<float>(width) - exact), 0.5f * static_cast<float>(chars.size()));
        EXPECT_LE(width, Typeface::LineWidth(text, size + 1));
        // A block's height: the ascent and descent, and a line skip for each line after the first.
        const float s = static_cast<float>(size) / Typeface::kUnitsPerEm;
        EXPECT_NEAR(Typeface::BlockHeight(1, size), (Typeface::kAscent + Typeface::kDescent) * s, 1.0f);
        EXPECT_NEAR(Typeface::BlockHeight(4, size) - Typeface::BlockHeight(1, size), 3 * Typeface::kLineSkip * s, 1.0f);
    }
    EXPECT_EQ(Typeface::LineWidth("", 20), 0);
    EXPECT_EQ(Typeface::BlockHeight(0, 20), 0);
}

// What the face has no glyph for, or what is not UTF-8, is drawn as the box, one per bad byte.
TEST(Typeface, AnUnknownCharacterOrABrokenByteIsTheBox) {
    const Typeface::Ink box = Typeface::InkOf(Typeface::kMissing);
    struct Case {
        const char* text;
        std::u32string decoded;
    };
    const Case cases[] = {
        {"\xE2\x82\xAC", U"\u20AC"},      // the euro sign: a character the face lacks
        {"\xFF", U"\uFFFD"},              // never a byte of UTF-8
        {"a\xC3", U"a\uFFFD"},            // cut off
        {"\xC0\xAF", U"\uFFFD\uFFFD"},    // an overlong '/'
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // a surrogate
        {"\xC3\xA4\xC3\x9F", U"äß"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::vector<char32_t> decoded = Typeface::Decode(c.text);
        EXPECT_EQ(std::u32string(decoded.begin(), decoded.end()), c.decoded);
    }
    for (char32_t unknown : {U'\u20AC', U'\u4E00', U'\t', U'\0'}) {
        EXPECT_FALSE(Typeface::Covers(unknown));
        EXPECT_EQ(Typeface::Advance(unknown), Typeface::Advance(Typeface::kMissing));
        const Typeface::Ink ink = Typeface::InkOf(unknown);
        EXPECT_EQ(ink.x0, box.x0);
        EXPECT_EQ(ink.y1, box.y1);
    }
    // The box is drawn: a ring of ink with an empty middle.
    const Typeface::Coverage drawn = Typeface::Draw("\xE2\x82\xAC", 40);
    const Bounds b = InkBounds(drawn);
    ASSERT_FALSE(b.empty());
    EXPECT_EQ(drawn.At((b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2), 0);
    EXPECT_EQ(drawn.At(b.x0 + 1, (b.y0 + b.y1) / 2), 255);
}

// A glyph drawn lies where its ink box says, solid inside its strokes and anti-aliased at their edges.
TEST(Typeface, ADrawnGlyphsInkLiesInItsBoxWithSoftEdges) {
    struct Case {
        const char* text;
        char32_t c;
        int size;
    };
    for (const Case k : {Case{"H", U'H', 40}, Case{"g", U'g', 40}, Case{"O", U'O', 17}, Case{"ß", U'ß', 120}}) {
        SCOPED_TRACE(k.text);
        SCOPED_TRACE(k.size);
        const Typeface::Coverage drawn = Typeface::Draw(k.text, k.size);
        ASSERT_EQ(drawn.width, Typeface::AdvancePixels(k.c, k.size));
        ASSERT_EQ(drawn.height, Typeface::BlockHeight(1, k.size));
        const float s = static_cast<float>(k.size) / Typeface::kUnitsPerEm;
        const float baseline = std::round(Typeface::kAscent * s);
        const Typeface::Ink ink = Typeface::InkOf(k.c);
        const Bounds b = InkBounds(drawn);
        ASSERT_FALSE(b.empty());
        // Within a pixel of the box in units, and reaching it to within a pixel too.
        EXPECT_NEAR(b.x0, ink.x0 * s, 1.0f);
        EXPECT_NEAR(b.x1, ink.x1 * s, 1.0f);
        EXPECT_NEAR(b.y0, baseline - ink.y1 * s, 1.0f);
        EXPECT_NEAR(b.y1, baseline - ink.y0 * s, 1.0f);
        int solid = 0, edge = 0;
        for (uint8_t a : drawn.alpha) {
            solid += a == 255;
            edge += a > 0 && a < 255;
        }
        EXPECT_GT(solid, 0);
        EXPECT_GT(edge, 0);
    }
    // Only a letter with a descender inks the rows under the baseline.
    for (const auto& [text, below] : {std::pair{"g", true}, std::pair{"a", false}, std::pair{"y", true}}) {
        const Typeface::Coverage drawn = Typeface::Draw(text, 50);
        const Bounds b = InkBounds(drawn);
        EXPECT_EQ(b.y1 > static_cast<int>(std::round(Typeface::kAscent * 0.5f)) + 2, below) << text;
    }
}

// Lines are centred in the block, as a caption is centred in its box.
TEST(Typeface, EachLineIsCentredInTheWidestLinesWidth) {
    const int size = 30;
    const Typeface::Coverage drawn = Typeface::Draw("I\nIIIIII", size);
    EXPECT_EQ(drawn.width, Typeface::LineWidth("IIIIII", size));
    EXPECT_EQ(drawn.height, Typeface::BlockHeight(2, size));
    const int firstRow = static_cast<int>(std::round(Typeface::kAscent * size / 100.0f)) - 5;
    int left = -1, right = -1;
    for (int x = 0; x < drawn.width; ++x)
        if (drawn.At(x, firstRow) > 0) {
            if (left < 0) left = x;
            right = x;
        }
    ASSERT_GE(left, 0);
    EXPECT_NEAR((left + right + 1) / 2.0, drawn.width / 2.0, 1.0);
}

}  // namespace
