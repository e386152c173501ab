#pragma once
// How a caption is set in its rectangle, measured with the face the window
// draws with: the largest size up to the one asked for at which the text fits
// the rectangle on one line, or broken between words (never inside a word)
// into lines that all fit. The renderer draws what Fit says and the caption
// test checks every scene's texts with the same call, so what the test passes
// is what the player sees.
//
// The face is the game's own (Typeface.h), built into the program, so every
// text is measured and drawn whatever the machine has installed.
#include <string>
#include <string_view>

namespace frontend {

struct TextFit {
    bool fits = false;   // false: even the smallest size spills over (the smallest layout is given)
    int pixelSize = 0;   // 0 for an empty text
    std::string lines;   // the text to draw, '\n' where a line breaks
    int lineCount = 0;
    int width = 0, height = 0;  // pixels of the drawn block
};

class TextMeasure {
public:
    static constexpr int kSmallestPixels = 6;
    // Room kept clear on either side of a caption, in pixels per pixel of font size (a button's rim).
    static constexpr float kSideMargin = 0.3f;

    // Always: the face is part of the program.
    bool ready() const { return true; }
    // One line's width in pixels (no line breaks in it).
    int Width(std::string_view line, int pixelSize);
    // The height of a block of `lines` lines, as Typeface::Draw draws it.
    int BlockHeight(int lines, int pixelSize);
    // The text set into a box of boxWidth x boxHeight pixels, at pixelSize or smaller.
    TextFit Fit(std::string_view text, int pixelSize, float boxWidth, float boxHeight);

private:
    // Greedy lines at one size: false when a single word is wider than the width.
    bool Break(std::string_view text, int pixelSize, float width, TextFit& out);
};

}  // namespace frontend
