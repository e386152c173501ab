#pragma once
// The typeface's glyphs as they are designed: each an advance and its strokes,
// read once by frontend::Typeface. A stroke description is a list of commands
// with numbers in units (Typeface.h):
//   M x y                 lift the pen and put it down at (x, y)
//   L x y                 a straight stroke from where the pen is to (x, y)
//   A cx cy rx ry a0 a1   an elliptical arc about (cx, cy) from angle a0 to a1
//                         (degrees, anticlockwise when a1 > a0), joined to
//                         where the pen is by a straight stroke
//   D x y                 a dot, a little wider than the pen
//   W w                   the pen's width from here on (14 at each glyph's start)
#include <cstddef>

namespace frontend {

struct GlyphDesign {
    char32_t code;
    float advance;
    const char* strokes;
};

extern const GlyphDesign kGlyphDesigns[];
extern const size_t kGlyphDesignCount;

inline constexpr float kPenWidth = 14;

}  // namespace frontend
