// The widget half of the renderer: the canvas drawn over the world.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <map>
#include <string>
#include <string_view>

#include "frontend/Renderer.h"
#include "frontend/TextCache.h"
#include "platform/engine/Debug.h"
#include "platform/settings/Settings.h"

namespace frontend {
namespace {

using present::Color;
using present::DrawWidget;
using present::WidgetKind;

constexpr float kFlat = 0, kGlyphs = 1, kDisc = 2, kBiteEdge = 3;

Color WithAlpha(Color c, float alpha) { return {c.r, c.g, c.b, c.a * alpha}; }
Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace

void Renderer::Quad(float x, float y, float w, float h, Color c, float mode, float u0, float v0, float u1, float v1) {
    // Canvas units from the framebuffer's top-left corner, which lies beyond the canvas's own on a wide screen.
    x -= uiArea_.x;
    y -= uiArea_.y;
    const UiVertex a{x, y, u0, v0, c.r, c.g, c.b, c.a, mode}, b{x + w, y, u1, v0, c.r, c.g, c.b, c.a, mode},
        d{x + w, y + h, u1, v1, c.r, c.g, c.b, c.a, mode}, e{x, y + h, u0, v1, c.r, c.g, c.b, c.a, mode};
    uiVertices_.insert(uiVertices_.end(), {a, b, d, a, d, e});
}

void Renderer::FlushUi(GLuint texture) {
    if (uiVertices_.empty()) return;
    // The cheapest program that draws this batch: a software renderer runs every branch of the general one.
    const bool flat = std::all_of(uiVertices_.begin(), uiVertices_.end(), [](const UiVertex& v) { return v.mode == kFlat; });
    const bool glyphs =
        std::all_of(uiVertices_.begin(), uiVertices_.end(), [](const UiVertex& v) { return v.mode == kGlyphs; });
    const GLuint program = texture && glyphs ? uiGlyphs_ : flat ? uiFlat_ : ui_;
    glUseProgram(program);
    glUniform2f(glGetUniformLocation(program, "uCanvas"), uiArea_.width, uiArea_.height);
    glUniform1i(glGetUniformLocation(program, "uTexture"), 0);
    streams_.Fill(uiVertices_.data(), uiVertices_.size() * sizeof(UiVertex));
    const GLsizei stride = sizeof(UiVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, r)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, mode)));
    glBindTexture(GL_TEXTURE_2D, texture);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(uiVertices_.size()));
    uiVertices_.clear();
}

void Renderer::DrawText(const DrawWidget& w, const CanvasViewport& viewport) {
    // Set into its rectangle at the drawn scale: shrunk or broken between words, never spilling out of it.
    const int pixels = std::max(4, static_cast<int>(std::lround(static_cast<float>(w.fontSize) * viewport.scale)));
    const int boxWidth = static_cast<int>(std::lround(w.rect.width * viewport.scale));
    const int boxHeight = static_cast<int>(std::lround(w.rect.height * viewport.scale));
    const TextTexture* t = &texts_->Get(w.text, pixels, boxWidth, boxHeight);
    if (!t->texture) return;
    FlushUi(0);
    const float width = static_cast<float>(t->width) / viewport.scale;
    const float height = static_cast<float>(t->height) / viewport.scale;
    // Centred, then put on whole framebuffer pixels: the texture's pixels land on the screen's, not between them.
    auto onPixel = [&viewport](float canvas, float areaStart) {
        return std::round((canvas - areaStart) * viewport.scale) / viewport.scale + areaStart;
    };
    const float x = onPixel(w.rect.x + (w.rect.width - width) / 2, uiArea_.x);
    const float y = onPixel(w.rect.y + (w.rect.height - height) / 2, uiArea_.y);
    Color c = WithAlpha(w.color, w.alpha);
    if (!w.interactable) c = Mix(c, {0.55f, 0.55f, 0.55f, c.a}, 0.7f);
    Quad(x, y, width, height, c, kGlyphs);
    FlushUi(t->texture);
}

void Renderer::DrawMinimap(const present::DrawView& view, const DrawWidget& frame) {
    // The map turns with the player, who sits in the middle looking up.
    constexpr float kWorldAcross = 60.0f;  // units shown across the frame
    const float scale = frame.rect.width / kWorldAcross;
    const float cx = frame.rect.x + frame.rect.width / 2, cy = frame.rect.y + frame.rect.height / 2;
    const float yaw = view.playerYaw * 3.14159265f / 180.0f;
    const float c = std::cos(yaw), s = std::sin(yaw);
    for (const present::MinimapDot& dot : view.minimap) {
        const float dx = dot.x - view.playerPosition.x, dz = dot.z - view.playerPosition.z;
        const float right = dx * c - dz * s, ahead = dx * s + dz * c;
        const float x = cx + right * scale, y = cy - ahead * scale;
        const float half = dot.size / 2;
        if (x - half < frame.rect.x || y - half < frame.rect.y || x + half > frame.rect.x + frame.rect.width ||
            y + half > frame.rect.y + frame.rect.height)
            continue;
        Quad(x - half, y - half, dot.size, dot.size, WithAlpha(dot.color, frame.alpha), kDisc);
    }
    Quad(cx - 5, cy - 5, 10, 10, WithAlpha({0.3f, 0.9f, 1.0f, 1.0f}, frame.alpha), kDisc);
    Quad(cx - 1.5f, cy - 12, 3, 8, WithAlpha({0.3f, 0.9f, 1.0f, 1.0f}, frame.alpha), kFlat);
}

// A picture's shapes, each at a share of its rectangle: (x, y, width, height) each 0..1.
struct PicturePainter {
    Renderer& renderer;
    const DrawWidget& w;
    Color Tint(Color c) const { return WithAlpha(c, w.alpha); }
    void at(float x, float y, float width, float height, Color colour, float mode = kFlat) const {
        const engine::CanvasRect& r = w.rect;
        quad(r.x + x * r.width, r.y + y * r.height, width * r.width, height * r.height, colour, mode);
    }
    // In canvas units, for what keeps its size whatever the rectangle.
    void quad(float x, float y, float width, float height, Color colour, float mode = kFlat) const {
        renderer.Quad(x, y, width, height, colour, mode);
    }
};

namespace {

using Painting = void (*)(const PicturePainter&);

void Plain(const PicturePainter& p) {  // a panel, a backdrop or a bar: its rectangle in its colour, as far as it is filled
    p.at(0, 0, std::clamp(p.w.fill, 0.0f, 1.0f), 1, p.Tint(p.w.color));
}

void Disc(const PicturePainter& p) { p.at(0, 0, 1, 1, p.Tint(p.w.color), kDisc); }

// The crosshair in the player's shape, size and colour. The kit turns it red over a zombie's flesh;
// then a frame's four corners close round the mark too, so the change reads without its colour.
void Crosshair(const PicturePainter& p) {
    using platform::Settings;
    static constexpr Color kColours[] = {{1, 1, 1, 1}, {1, 0.9f, 0.1f, 1}, {0.2f, 0.9f, 1, 1}, {0.2f, 1, 0.3f, 1},
                                         {1, 0.3f, 1, 1}};
    const engine::CanvasRect& r = p.w.rect;
    const bool onTarget = p.w.color == Color::Red();
    const Color given = p.w.color == Color::White() ? kColours[Settings::Get(Settings::CrosshairColour)] : p.w.color;
    const Color c = p.Tint(given);
    const float size = static_cast<float>(Settings::Get(Settings::CrosshairSize)) / 100.0f;
    const float mx = r.x + r.width / 2, my = r.y + r.height / 2, len = r.width * 0.32f * size, gap = 3 * size, t = 2;
    switch (Settings::Get(Settings::CrosshairShape)) {
        case 1: {  // a dot
            const float d = 6 * size;
            p.quad(mx - d / 2, my - d / 2, d, d, c, kDisc);
            break;
        }
        default:  // a cross, or a T (no upper arm)
            if (Settings::Get(Settings::CrosshairShape) == 0) p.quad(mx - t / 2, my - gap - len, t, len, c, kFlat);
            p.quad(mx - t / 2, my + gap, t, len, c, kFlat);
            p.quad(mx - gap - len, my - t / 2, len, t, c, kFlat);
            p.quad(mx + gap, my - t / 2, len, t, c, kFlat);
            p.quad(mx - 1, my - 1, 2, 2, c, kFlat);
            break;
    }
    if (!onTarget) return;
    const float half = std::round(r.width * 0.55f * size), arm = r.width * 0.25f * size;
    for (const float sx : {-1.0f, 1.0f})
        for (const float sy : {-1.0f, 1.0f}) {
            const float cx = mx + sx * half, cy = my + sy * half;  // the corner
            p.quad(sx < 0 ? cx : cx - arm, sy < 0 ? cy : cy - t, arm, t, c, kFlat);
            p.quad(sx < 0 ? cx : cx - t, sy < 0 ? cy : cy - arm, t, arm, c, kFlat);
        }
}

void Speaker(const PicturePainter& p, bool on) {
    const Color c = p.Tint(p.w.color);
    p.at(0.18f, 0.38f, 0.16f, 0.24f, c);
    for (int i = 0; i < 4; ++i) {  // the horn widening step by step
        const float grow = 0.06f * static_cast<float>(i + 1);
        p.at(0.34f + 0.05f * static_cast<float>(i), 0.38f - grow, 0.05f, 0.24f + 2 * grow, c);
    }
    if (on) {
        for (int i = 0; i < 2; ++i) {  // two waves
            const float h = 0.22f + 0.2f * static_cast<float>(i);
            p.at(0.64f + 0.12f * static_cast<float>(i), 0.5f - h / 2, 0.05f, h, c);
        }
        return;
    }
    for (int i = 0; i < 7; ++i) {  // a cross over the waves
        const float t = static_cast<float>(i) / 6.0f;
        p.at(0.62f + 0.22f * t, 0.36f + 0.28f * t, 0.06f, 0.06f, {0.85f, 0.15f, 0.1f, c.a});
        p.at(0.62f + 0.22f * t, 0.64f - 0.28f * t, 0.06f, 0.06f, {0.85f, 0.15f, 0.1f, c.a});
    }
}

// A gun's profile in the shop ("gun3_picture"), the barrel longer the further down the list.
void Gun(const PicturePainter& p, int n) {
    const float k = static_cast<float>(n);
    const Color metal = p.Tint({0.12f, 0.13f, 0.15f, 1}), wood = p.Tint({0.45f, 0.27f, 0.13f, 1});
    p.at(0, 0, 1, 1, p.Tint({0.72f, 0.74f, 0.7f, 1}));
    p.at(0.28f, 0.32f, 0.24f, 0.22f, metal);                               // the body
    p.at(0.5f, 0.36f, std::min(0.18f + 0.06f * k, 0.45f), 0.09f, metal);  // the barrel
    p.at(0.3f, 0.54f, 0.08f, 0.3f, n > 0 ? wood : metal);                  // the grip
    if (n > 0) p.at(0.06f, 0.36f, 0.22f, 0.2f, wood);                      // the stock
    if (n >= 2) p.at(0.4f, 0.54f, 0.05f, 0.2f, metal);                     // a magazine
}

void Ring(const PicturePainter& p) {  // a frame round what it marks, leaving it in view
    constexpr float kEdge = 0.05f;
    const Color c = p.Tint(p.w.color);
    p.at(0, 0, 1, kEdge, c);
    p.at(0, 1 - kEdge, 1, kEdge, c);
    p.at(0, kEdge, kEdge, 1 - 2 * kEdge, c);
    p.at(1 - kEdge, kEdge, kEdge, 1 - 2 * kEdge, c);
}

void Lock(const PicturePainter& p) {
    const Color c = p.Tint(p.w.color), dark = p.Tint({0.08f, 0.08f, 0.08f, 1});
    p.at(0.28f, 0.08f, 0.1f, 0.4f, c);  // the shackle
    p.at(0.62f, 0.08f, 0.1f, 0.4f, c);
    p.at(0.28f, 0.08f, 0.44f, 0.1f, c);
    p.at(0.16f, 0.42f, 0.68f, 0.5f, c);  // the body and its keyhole
    p.at(0.42f, 0.52f, 0.16f, 0.16f, dark, kDisc);
    p.at(0.47f, 0.62f, 0.06f, 0.18f, dark);
}

void Logo(const PicturePainter& p) {
    // A zombie's face: green, hollow eyes with a red glint, a stitched scar and a ragged mouth.
    const Color c = p.Tint(p.w.color), dark = p.Tint({0.08f, 0.08f, 0.08f, 1}), glint = p.Tint({0.9f, 0.1f, 0.05f, 1});
    p.at(0.2f, 0.05f, 0.6f, 0.9f, c);
    p.at(0.28f, 0.3f, 0.16f, 0.16f, dark, kDisc);
    p.at(0.56f, 0.28f, 0.16f, 0.2f, dark, kDisc);
    p.at(0.33f, 0.35f, 0.06f, 0.06f, glint, kDisc);
    p.at(0.61f, 0.34f, 0.06f, 0.06f, glint, kDisc);
    p.at(0.3f, 0.66f, 0.4f, 0.12f, dark);
    for (int i = 0; i < 5; ++i) {  // broken teeth
        const float x = 0.32f + 0.075f * static_cast<float>(i);
        p.at(x, 0.66f, 0.04f, i % 2 ? 0.05f : 0.08f, p.Tint({0.85f, 0.82f, 0.6f, 1}));
    }
    p.at(0.3f, 0.14f, 0.32f, 0.025f, dark);
    for (int i = 0; i < 5; ++i) p.at(0.32f + 0.06f * static_cast<float>(i), 0.11f, 0.015f, 0.08f, dark);
}

// The player was overrun: a rotten hand reaching up out of a torn sleeve.
void ZombieHand(const PicturePainter& p) {
    const Color skin = p.Tint({0.42f, 0.62f, 0.3f, 1}), shade = p.Tint({0.28f, 0.45f, 0.2f, 1});
    const Color sleeve = p.Tint({0.32f, 0.24f, 0.36f, 1}), blood = p.Tint({0.6f, 0.08f, 0.06f, 1});
    p.at(0.3f, 0.72f, 0.4f, 0.28f, sleeve);
    for (int i = 0; i < 4; ++i) p.at(0.3f + 0.1f * static_cast<float>(i), 0.68f, 0.06f, 0.06f, sleeve);  // torn edge
    p.at(0.34f, 0.42f, 0.32f, 0.32f, skin);  // the palm
    const float tops[] = {0.14f, 0.06f, 0.1f, 0.2f};
    for (int i = 0; i < 4; ++i) {  // crooked fingers, the nails dark
        const float x = 0.34f + 0.083f * static_cast<float>(i);
        p.at(x, tops[i], 0.066f, 0.44f - tops[i], skin);
        p.at(x, tops[i], 0.066f, 0.05f, shade);
    }
    p.at(0.18f, 0.46f, 0.18f, 0.08f, skin);  // the thumb
    p.at(0.18f, 0.4f, 0.06f, 0.1f, skin);
    p.at(0.44f, 0.52f, 0.12f, 0.06f, blood);
    p.at(0.58f, 0.6f, 0.05f, 0.05f, blood);
}

// The time ran out: a stopwatch with its hand at the end.
void Stopwatch(const PicturePainter& p) {
    const Color rim = p.Tint({0.75f, 0.2f, 0.15f, 1}), face = p.Tint({0.9f, 0.87f, 0.78f, 1});
    const Color dark = p.Tint({0.1f, 0.1f, 0.12f, 1});
    p.at(0.42f, 0.02f, 0.16f, 0.1f, rim);  // the crown and its stem
    p.at(0.47f, 0.1f, 0.06f, 0.08f, rim);
    p.at(0.1f, 0.16f, 0.8f, 0.8f, rim, kDisc);
    p.at(0.18f, 0.24f, 0.64f, 0.64f, face, kDisc);
    for (int i = 0; i < 12; ++i) {  // the marks round the face
        const float a = static_cast<float>(i) * 3.14159265f / 6.0f;
        p.at(0.5f + 0.27f * std::sin(a) - 0.02f, 0.56f - 0.27f * std::cos(a) - 0.02f, 0.04f, 0.04f, dark, kDisc);
    }
    p.at(0.48f, 0.3f, 0.04f, 0.28f, dark);  // the hand, at twelve
    p.at(0.46f, 0.54f, 0.08f, 0.08f, dark, kDisc);
}

// The main menu's backdrop: the town at night under a low red glow, a pale moon, lit windows in the
// skyline and the dead walking in from both sides, clear of the menu's column of buttons.
void NightTown(const PicturePainter& p) {
    constexpr int kBands = 16;
    for (int k = kBands - 1; k >= 0; --k) {  // the sky, darkest overhead: each band over the lower ones' tops
        const float t = static_cast<float>(k) / (kBands - 1);
        p.at(0, 0, 1, 0.62f * (t + 1.0f / kBands), p.Tint({0.04f + 0.26f * t * t, 0.05f + 0.07f * t * t, 0.11f + 0.02f * t, 1}));
    }
    p.at(0.055f, 0.0f, 0.17f, 0.3f, p.Tint({0.9f, 0.85f, 0.7f, 0.08f}), kDisc);  // the moon's halo, left of the title
    p.at(0.095f, 0.06f, 0.09f, 0.16f, p.Tint({0.92f, 0.9f, 0.78f, 1}), kDisc);
    p.at(0.12f, 0.09f, 0.025f, 0.04f, p.Tint({0.8f, 0.78f, 0.66f, 1}), kDisc);
    // The skyline: two rows of roofs, the far one paler in the haze; a window lit here and there.
    static constexpr float kFar[] = {0.2f, 0.28f, 0.16f, 0.34f, 0.22f, 0.3f, 0.18f, 0.4f, 0.26f, 0.2f, 0.32f, 0.24f};
    static constexpr float kNear[] = {0.14f, 0.2f, 0.11f, 0.24f, 0.16f, 0.12f, 0.22f, 0.15f, 0.19f, 0.13f};
    const float farWidth = 1.0f / std::size(kFar), nearWidth = 1.0f / std::size(kNear);
    for (size_t k = 0; k < std::size(kFar); ++k)
        p.at(farWidth * static_cast<float>(k), 0.62f - kFar[k], farWidth + 0.002f, kFar[k] + 0.01f,
             p.Tint({0.12f, 0.08f, 0.1f, 1}));
    for (int k = 0; k < 4; ++k)  // haze behind the near roofs, thickest low down
        p.at(0, 0.6f + 0.02f * static_cast<float>(k), 1, 0.1f - 0.02f * static_cast<float>(k),
             p.Tint({0.55f, 0.3f, 0.28f, 0.035f}));
    for (size_t k = 0; k < std::size(kNear); ++k) {
        const float x = nearWidth * static_cast<float>(k) - 0.02f, top = 0.7f - kNear[k];
        p.at(x, top, nearWidth * 0.86f, kNear[k] + 0.01f, p.Tint({0.06f, 0.05f, 0.06f, 1}));
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col)
                if ((k * 7 + static_cast<size_t>(row) * 3 + static_cast<size_t>(col) * 5) % 4 == 0)
                    p.at(x + nearWidth * (0.14f + 0.24f * static_cast<float>(col)), top + 0.03f + 0.05f * row,
                         nearWidth * 0.1f, 0.022f, p.Tint({0.95f, 0.72f, 0.32f, 0.85f}));
    }
    p.at(0, 0.7f, 1, 0.3f, p.Tint({0.05f, 0.05f, 0.045f, 1}));    // the road in front
    p.at(0, 0.79f, 1, 0.012f, p.Tint({0.3f, 0.28f, 0.2f, 1}));    // its kerb
    // The walkers, arms out, the nearer the bigger: x and feet as shares, height as a share of the height.
    struct Walker {
        float x, feet, height;
        bool facesRight;
    };
    static constexpr Walker kWalkers[] = {{0.05f, 0.97f, 0.36f, true},  {0.2f, 0.9f, 0.26f, true},
                                          {0.3f, 0.84f, 0.18f, true},   {0.7f, 0.85f, 0.19f, false},
                                          {0.82f, 0.93f, 0.3f, false},  {0.93f, 0.99f, 0.4f, false}};
    const Color body = p.Tint({0.015f, 0.02f, 0.015f, 1});
    const float across = p.w.rect.height / std::max(p.w.rect.width, 1.0f);  // a height share in width shares
    for (const Walker& z : kWalkers) {
        const float h = z.height, w = h * across;  // the figure's height, and the same length across
        const float top = z.feet - h, reach = z.facesRight ? 1.0f : -1.0f;
        p.at(z.x - 0.1f * w, top, 0.2f * w, 0.18f * h, body, kDisc);                            // the head
        p.at(z.x - 0.12f * w, top + 0.16f * h, 0.24f * w, 0.42f * h, body);                     // the body
        p.at(z.x - 0.11f * w, top + 0.56f * h, 0.09f * w, 0.44f * h, body);                     // a leg
        p.at(z.x + 0.03f * w, top + 0.56f * h, 0.09f * w, 0.4f * h, body);                      // the other, mid-step
        p.at(reach > 0 ? z.x : z.x - 0.42f * w, top + 0.22f * h, 0.42f * w, 0.07f * h, body);   // an arm held out
        p.at(reach > 0 ? z.x : z.x - 0.36f * w, top + 0.3f * h, 0.36f * w, 0.06f * h, body);    // and the other
    }
}

// Every picture a scene names, with its drawing. A name not here draws nothing.
const std::map<std::string, Painting, std::less<>>& Paintings() {
    static const std::map<std::string, Painting, std::less<>> table = [] {
        std::map<std::string, Painting, std::less<>> t{
            {"", Plain},  // no picture: a panel's backdrop
            {"bar_fill", Plain},
            {"main_menu", NightTown},
            // backdrops of the other menus, in their colour
            {"level_map", Plain},
            {"gun_shop", Plain},
            {"briefing_map", Plain},
            {"splash_background", Plain},
            {"minimap_frame", Plain},  // the markers go over it
            {"crosshair", Crosshair},
            {"joystick", Disc},
            {"fire_button", Disc},
            {"sound_on", [](const PicturePainter& p) { Speaker(p, true); }},
            {"sound_off", [](const PicturePainter& p) { Speaker(p, false); }},
            {"ring", Ring},
            {"lock", Lock},
            {"zombietown_logo", Logo},
            {"icon_zombie_hand", ZombieHand},
            {"icon_stopwatch", Stopwatch},
        };
        static constexpr Painting kGuns[] = {
            [](const PicturePainter& p) { Gun(p, 0); }, [](const PicturePainter& p) { Gun(p, 1); },
            [](const PicturePainter& p) { Gun(p, 2); }, [](const PicturePainter& p) { Gun(p, 3); },
            [](const PicturePainter& p) { Gun(p, 4); }, [](const PicturePainter& p) { Gun(p, 5); },
            [](const PicturePainter& p) { Gun(p, 6); }, [](const PicturePainter& p) { Gun(p, 7); },
            [](const PicturePainter& p) { Gun(p, 8); }, [](const PicturePainter& p) { Gun(p, 9); },
        };
        for (int n = 0; n < 10; ++n) t.emplace("gun" + std::to_string(n) + "_picture", kGuns[n]);
        return t;
    }();
    return table;
}

}  // namespace

bool Renderer::HasPicture(std::string_view sprite) { return Paintings().contains(sprite); }

bool Renderer::DrawPicture(const DrawWidget& w) {
    const auto& table = Paintings();
    const auto it = table.find(w.sprite);
    if (it == table.end()) {
        // Left out rather than drawn as a blank block, and said once.
        if (missingPictures_.emplace(w.sprite).second)
            engine::Debug::LogError("no drawing for the picture \"" + std::string(w.sprite) + "\": it is left out");
        return false;
    }
    it->second(PicturePainter{*this, w});
    return true;
}

// The gun's rounds in the corner below the gun: the magazine, then what is left to reload with.
void Renderer::DrawAmmo(const present::HeldGun& gun, const present::ScreenLayout& layout) {
    const engine::CanvasRect kPlace = layout.PlaceHud({1060, 646, 200, 56});
    ammoText_ = std::to_string(gun.bullets) + (gun.reserve < 0 ? " / \u221e" : " / " + std::to_string(gun.reserve));
    Quad(kPlace.x, kPlace.y, kPlace.width, kPlace.height, {0, 0, 0, 0.5f}, kFlat);
    DrawWidget w;
    w.kind = WidgetKind::Text;
    w.rect = kPlace;
    w.text = ammoText_;
    w.fontSize = 36;
    w.color = gun.bullets > 0 ? Color::White() : Color(1, 0.3f, 0.25f);
    CanvasViewport v;
    v.scale = textScale_;
    DrawText(w, v);
}

void Renderer::DrawUi(const present::DrawView& view) {
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    uiVertices_.clear();

    for (const DrawWidget& w : view.widgets) {
        const auto& r = w.rect;
        switch (w.kind) {
            case WidgetKind::Image:
                if (DrawGunPreview(w)) break;
                if (DrawPicture(w) && w.sprite == "minimap_frame") DrawMinimap(view, w);
                break;
            case WidgetKind::Slider:
                Quad(r.x - 2, r.y - 2, r.width + 4, r.height + 4, WithAlpha({0, 0, 0, 0.6f}, w.alpha), kFlat);
                Quad(r.x, r.y, r.width * w.fill, r.height, WithAlpha(w.color, w.alpha), kFlat);
                break;
            case WidgetKind::Button: {
                // A dark plate tinted by the button's colour: lighter under the pointer, sunk while held, grey when off.
                Color plate = Mix({0.12f, 0.14f, 0.17f, 0.92f}, w.color, 0.18f);
                Color rim = Mix({0.5f, 0.55f, 0.6f, 1.0f}, w.color, 0.3f);
                float sink = 0;
                if (!w.interactable) {
                    plate = {0.22f, 0.22f, 0.22f, 0.6f};
                    rim = {0.35f, 0.35f, 0.35f, 0.6f};
                } else if (w.pressed) {
                    plate = Mix(plate, {0, 0, 0, 1}, 0.35f);
                    rim = {0.95f, 0.75f, 0.2f, 1};
                    sink = 2;
                } else if (w.hovered) {
                    plate = Mix(plate, {0.45f, 0.5f, 0.55f, 1}, 0.35f);
                    rim = {0.95f, 0.8f, 0.3f, 1};
                }
                if (w.focused && w.interactable) {
                    // The pad's focus: a white frame outside the rim, and the plate lit as under the pointer.
                    Quad(r.x - 5, r.y - 5 + sink, r.width + 10, r.height + 10, WithAlpha({1, 1, 1, 1}, w.alpha), kFlat);
                    if (!w.pressed) plate = Mix(plate, {0.45f, 0.5f, 0.55f, 1}, 0.35f);
                    rim = {0.95f, 0.8f, 0.3f, 1};
                }
                Quad(r.x, r.y + sink, r.width, r.height, WithAlpha(rim, w.alpha), kFlat);
                Quad(r.x + 3, r.y + 3 + sink, r.width - 6, r.height - 6, WithAlpha(plate, w.alpha), kFlat);
                break;
            }
            case WidgetKind::Text: break;  // below, with the real scale
        }
        if (w.kind == WidgetKind::Text) {
            CanvasViewport v;
            v.scale = textScale_;
            DrawText(w, v);
        }
    }
    if (view.gun.present && view.playerInControl) DrawAmmo(view.gun, view.layout);  // never over a dialog or a paused game
    if (view.bitten > 0)
        Quad(uiArea_.x, uiArea_.y, uiArea_.width, uiArea_.height, {1, 0, 0, view.bitten}, kBiteEdge, 0, 0, 1, 1);
    FlushUi(0);
}

}  // namespace frontend
