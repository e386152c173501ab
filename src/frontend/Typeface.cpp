#include "frontend/Typeface.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "frontend/TypefaceDesign.h"

namespace frontend {
namespace {

// One straight piece of a stroke, in units: a capsule of radius `radius` about a..b.
struct Piece {
    float ax, ay, bx, by, radius;
};

struct Glyph {
    float advance = 0;
    std::vector<Piece> pieces;
    Typeface::Ink ink;
    bool read = false;  // every command of its description understood
};

constexpr float kPi = 3.14159265358979f;
// An arc is cut into pieces no longer than this many degrees: at the largest size
// a bowl's chords stay within a tenth of a pixel of the curve.
constexpr float kArcStep = 7.5f;

// Reads one glyph's strokes (TypefaceDesign.h). A description that does not read to its
// end leaves the glyph unread: the character is drawn as the box, and the face's test names it.
Glyph Read(const GlyphDesign& design) {
    Glyph g;
    g.advance = design.advance;
    float radius = kPenWidth / 2;
    bool down = false;  // whether the pen is on the paper at (x, y)
    float x = 0, y = 0;
    const char* at = design.strokes;
    auto number = [&at](float& out) {  // whatever the C locale's decimal mark
        while (*at == ' ') ++at;
        const auto [end, error] = std::from_chars(at, at + std::strlen(at), out);
        if (error != std::errc()) return false;
        at = end;
        return true;
    };
    auto lineTo = [&](float tx, float ty) {
        if (down) g.pieces.push_back({x, y, tx, ty, radius});
        x = tx;
        y = ty;
        down = true;
    };
    while (*at) {
        const char command = *at++;
        if (command == ' ') continue;
        float v[6];
        if (command == 'M' && number(v[0]) && number(v[1])) {
            x = v[0];
            y = v[1];
            down = true;
        } else if (command == 'L' && number(v[0]) && number(v[1])) {
            lineTo(v[0], v[1]);
        } else if (command == 'A' && number(v[0]) && number(v[1]) && number(v[2]) && number(v[3]) && number(v[4]) &&
                   number(v[5])) {
            const int steps = std::max(1, static_cast<int>(std::ceil(std::abs(v[5] - v[4]) / kArcStep)));
            for (int i = 0; i <= steps; ++i) {
                const float angle = (v[4] + (v[5] - v[4]) * static_cast<float>(i) / static_cast<float>(steps)) * kPi / 180;
                lineTo(v[0] + v[2] * std::cos(angle), v[1] + v[3] * std::sin(angle));
            }
        } else if (command == 'D' && number(v[0]) && number(v[1])) {
            g.pieces.push_back({v[0], v[1], v[0], v[1], radius + 1});
            down = false;
        } else if (command == 'W' && number(v[0])) {
            radius = v[0] / 2;
        } else {
            return g;
        }
    }
    g.read = true;
    if (!g.pieces.empty()) {
        g.ink = {1e9f, 1e9f, -1e9f, -1e9f};
        for (const Piece& p : g.pieces) {
            g.ink.x0 = std::min(g.ink.x0, std::min(p.ax, p.bx) - p.radius);
            g.ink.y0 = std::min(g.ink.y0, std::min(p.ay, p.by) - p.radius);
            g.ink.x1 = std::max(g.ink.x1, std::max(p.ax, p.bx) + p.radius);
            g.ink.y1 = std::max(g.ink.y1, std::max(p.ay, p.by) + p.radius);
        }
    }
    return g;
}

const std::unordered_map<char32_t, Glyph>& Glyphs() {
    static const std::unordered_map<char32_t, Glyph> glyphs = [] {
        std::unordered_map<char32_t, Glyph> read;
        for (size_t i = 0; i < kGlyphDesignCount; ++i) read.emplace(kGlyphDesigns[i].code, Read(kGlyphDesigns[i]));
        return read;
    }();
    return glyphs;
}

const Glyph& GlyphOf(char32_t c) {
    const auto& glyphs = Glyphs();
    auto it = glyphs.find(c);
    if (it == glyphs.end() || !it->second.read || (it->second.pieces.empty() && c != U' '))
        it = glyphs.find(Typeface::kMissing);
    return it->second;
}

float Scale(int pixelSize) {
    return static_cast<float>(std::clamp(pixelSize, Typeface::kSmallestSize, Typeface::kLargestSize)) /
           Typeface::kUnitsPerEm;
}

// Adds one capsule to the coverage: each pixel keeps the most any stroke covers
// it, which is the coverage of the strokes' union at the distance field's edge.
void Stamp(Typeface::Coverage& out, float ax, float ay, float bx, float by, float radius) {
    const float reach = radius + 1;
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min(ax, bx) - reach)));
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min(ay, by) - reach)));
    const int x1 = std::min(out.width - 1, static_cast<int>(std::ceil(std::max(ax, bx) + reach)));
    const int y1 = std::min(out.height - 1, static_cast<int>(std::ceil(std::max(ay, by) + reach)));
    const float dx = bx - ax, dy = by - ay;
    const float length2 = dx * dx + dy * dy;
    for (int py = y0; py <= y1; ++py) {
        uint8_t* row = out.alpha.data() + static_cast<size_t>(py) * static_cast<size_t>(out.width);
        const float cy = static_cast<float>(py) + 0.5f;
        for (int px = x0; px <= x1; ++px) {
            const float cx = static_cast<float>(px) + 0.5f;
            float t = length2 > 0 ? ((cx - ax) * dx + (cy - ay) * dy) / length2 : 0;
            t = std::clamp(t, 0.0f, 1.0f);
            const float ex = cx - (ax + t * dx), ey = cy - (ay + t * dy);
            const float inside = radius + 0.5f - std::sqrt(ex * ex + ey * ey);
            if (inside <= 0) continue;
            const auto value = static_cast<uint8_t>(std::lround(std::min(inside, 1.0f) * 255));
            row[px] = std::max(row[px], value);
        }
    }
}

}  // namespace

bool Typeface::Covers(char32_t c) {
    const auto& glyphs = Glyphs();
    auto it = glyphs.find(c);
    return c != kMissing && it != glyphs.end() && it->second.read && (!it->second.pieces.empty() || c == U' ');
}

float Typeface::Advance(char32_t c) { return GlyphOf(c).advance; }

Typeface::Ink Typeface::InkOf(char32_t c) { return GlyphOf(c).ink; }

std::vector<char32_t> Typeface::Decode(std::string_view utf8) {
    std::vector<char32_t> out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        char32_t c = length == 1 ? lead : length == 2 ? lead & 0x1Fu : length == 3 ? lead & 0x0Fu : lead & 0x07u;
        bool whole = length > 0 && i + static_cast<size_t>(length) <= utf8.size();
        for (int k = 1; whole && k < length; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + static_cast<size_t>(k)]);
            whole = (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3Fu);
        }
        // Overlong forms, surrogates and what lies past the last character are not characters.
        static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
        whole = whole && c >= kLeast[length] && c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
        out.push_back(whole ? c : kMissing);
        i += whole ? static_cast<size_t>(length) : 1;
    }
    return out;
}

int Typeface::AdvancePixels(char32_t c, int pixelSize) {
    return std::max(1, static_cast<int>(std::lround(Advance(c) * Scale(pixelSize))));
}

int Typeface::LineWidth(std::string_view utf8, int pixelSize) {
    int width = 0;
    for (char32_t c : Decode(utf8)) width += AdvancePixels(c, pixelSize);
    return width;
}

int Typeface::BlockHeight(int lines, int pixelSize) {
    if (lines <= 0) return 0;
    const float s = Scale(pixelSize);
    return static_cast<int>(std::ceil((kAscent + kDescent + static_cast<float>(lines - 1) * kLineSkip) * s - 1e-3f));
}

Typeface::Coverage Typeface::Draw(std::string_view text, int pixelSize) {
    std::vector<std::string_view> lines;
    for (size_t start = 0;;) {
        const size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    Coverage out;
    for (std::string_view line : lines) out.width = std::max(out.width, LineWidth(line, pixelSize));
    out.height = BlockHeight(static_cast<int>(lines.size()), pixelSize);
    if (out.width <= 0 || out.height <= 0) return {};
    out.alpha.assign(static_cast<size_t>(out.width) * static_cast<size_t>(out.height), 0);
    const float s = Scale(pixelSize);
    // Small text is set lighter, as a printer cuts a small size: at full weight the counters of e, a and s
    // would close up below about 16 pixels. Below about a pixel a stroke fades instead of thinning, so the
    // smallest sizes keep a pen of a pixel or more.
    const float weight = std::clamp(0.78f + 0.22f * (static_cast<float>(pixelSize) - 10) / 14, 0.78f, 1.0f);
    const float leastRadius = 0.55f;
    for (size_t i = 0; i < lines.size(); ++i) {
        // Whole pixels for the baseline and each pen position keep stems and feet sharp.
        const float baseline = std::round((kAscent + static_cast<float>(i) * kLineSkip) * s);
        int pen = (out.width - LineWidth(lines[i], pixelSize)) / 2;
        for (char32_t c : Decode(lines[i])) {
            const Glyph& g = GlyphOf(c);
            const auto x = static_cast<float>(pen);
            for (const Piece& p : g.pieces)
                Stamp(out, x + p.ax * s, baseline - p.ay * s, x + p.bx * s, baseline - p.by * s,
                      std::max(p.radius * s * weight, leastRadius));
            pen += AdvancePixels(c, pixelSize);
        }
    }
    return out;
}

}  // namespace frontend
