// The widget half of the renderer: the canvas drawn over the world.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "frontend/Renderer.h"
#include "frontend/TextCache.h"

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
    glUniform2f(glGetUniformLocation(program, "uCanvas"), engine::kCanvasWidth, engine::kCanvasHeight);
    glUniform1i(glGetUniformLocation(program, "uTexture"), 0);
    glBindBuffer(GL_ARRAY_BUFFER, uiBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiVertices_.size() * sizeof(UiVertex)), uiVertices_.data(),
                 GL_STREAM_DRAW);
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
    const int pixels = std::max(4, static_cast<int>(std::lround(static_cast<float>(w.fontSize) * viewport.scale)));
    const TextTexture* t = &texts_->Get(w.text, pixels, 0);
    const float boxWidth = w.rect.width * viewport.scale;
    if (t->texture && static_cast<float>(t->width) > boxWidth && boxWidth >= 8)
        t = &texts_->Get(w.text, pixels, static_cast<int>(boxWidth));
    if (!t->texture) return;
    FlushUi(0);
    const float width = static_cast<float>(t->width) / viewport.scale;
    const float height = static_cast<float>(t->height) / viewport.scale;
    const float x = w.rect.x + (w.rect.width - width) / 2;
    const float y = w.rect.y + (w.rect.height - height) / 2;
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

// The pictures the game names, drawn from shapes in their rectangle and colour; false for any other name.
bool Renderer::DrawIcon(const DrawWidget& w) {
    const engine::CanvasRect& r = w.rect;
    const Color c = WithAlpha(w.color, w.alpha);
    const Color dark = WithAlpha({0.08f, 0.08f, 0.08f, 1}, w.alpha);
    // A shape at a share of the rectangle: (x, y, width, height) each 0..1.
    auto at = [&](float x, float y, float width, float height, Color colour, float mode = kFlat) {
        Quad(r.x + x * r.width, r.y + y * r.height, width * r.width, height * r.height, colour, mode);
    };
    if (w.sprite == "sound_on" || w.sprite == "sound_off") {
        at(0.18f, 0.38f, 0.16f, 0.24f, c);
        for (int i = 0; i < 4; ++i) {  // the horn widening step by step
            const float grow = 0.06f * static_cast<float>(i + 1);
            at(0.34f + 0.05f * static_cast<float>(i), 0.38f - grow, 0.05f, 0.24f + 2 * grow, c);
        }
        if (w.sprite == "sound_on") {
            for (int i = 0; i < 2; ++i) {  // two waves
                const float h = 0.22f + 0.2f * static_cast<float>(i);
                at(0.64f + 0.12f * static_cast<float>(i), 0.5f - h / 2, 0.05f, h, c);
            }
        } else {
            for (int i = 0; i < 7; ++i) {  // a cross over the waves
                const float t = static_cast<float>(i) / 6.0f;
                at(0.62f + 0.22f * t, 0.36f + 0.28f * t, 0.06f, 0.06f, {0.85f, 0.15f, 0.1f, c.a});
                at(0.62f + 0.22f * t, 0.64f - 0.28f * t, 0.06f, 0.06f, {0.85f, 0.15f, 0.1f, c.a});
            }
        }
        return true;
    }
    // A gun's picture in the shop ("gun3_picture"): its profile, the barrel longer the further down the list.
    if (w.sprite.size() == 12 && w.sprite.starts_with("gun") && w.sprite.ends_with("_picture") &&
        w.sprite[3] >= '0' && w.sprite[3] <= '9') {
        const float n = static_cast<float>(w.sprite[3] - '0');
        const Color metal = WithAlpha({0.12f, 0.13f, 0.15f, 1}, w.alpha), wood = WithAlpha({0.45f, 0.27f, 0.13f, 1}, w.alpha);
        at(0, 0, 1, 1, WithAlpha({0.72f, 0.74f, 0.7f, 1}, w.alpha));
        at(0.28f, 0.32f, 0.24f, 0.22f, metal);                                 // the body
        at(0.5f, 0.36f, std::min(0.18f + 0.06f * n, 0.45f), 0.09f, metal);   // the barrel
        at(0.3f, 0.54f, 0.08f, 0.3f, n > 0 ? wood : metal);                    // the grip
        if (n > 0) at(0.06f, 0.36f, 0.22f, 0.2f, wood);                        // the stock
        if (n >= 2) at(0.4f, 0.54f, 0.05f, 0.2f, metal);                       // a magazine
        return true;
    }
    if (w.sprite == "ring") {  // a frame round what it marks, leaving it in view
        constexpr float kEdge = 0.05f;
        at(0, 0, 1, kEdge, c);
        at(0, 1 - kEdge, 1, kEdge, c);
        at(0, kEdge, kEdge, 1 - 2 * kEdge, c);
        at(1 - kEdge, kEdge, kEdge, 1 - 2 * kEdge, c);
        return true;
    }
    if (w.sprite == "lock") {
        at(0.28f, 0.08f, 0.1f, 0.4f, c);  // the shackle
        at(0.62f, 0.08f, 0.1f, 0.4f, c);
        at(0.28f, 0.08f, 0.44f, 0.1f, c);
        at(0.16f, 0.42f, 0.68f, 0.5f, c);  // the body and its keyhole
        at(0.42f, 0.52f, 0.16f, 0.16f, dark, kDisc);
        at(0.47f, 0.62f, 0.06f, 0.18f, dark);
        return true;
    }
    if (w.sprite == "zombietown_logo") {
        // A zombie's face: green, hollow eyes with a red glint, a stitched scar and a ragged mouth.
        at(0.2f, 0.05f, 0.6f, 0.9f, c);
        at(0.28f, 0.3f, 0.16f, 0.16f, dark, kDisc);
        at(0.56f, 0.28f, 0.16f, 0.2f, dark, kDisc);
        at(0.33f, 0.35f, 0.06f, 0.06f, WithAlpha({0.9f, 0.1f, 0.05f, 1}, w.alpha), kDisc);
        at(0.61f, 0.34f, 0.06f, 0.06f, WithAlpha({0.9f, 0.1f, 0.05f, 1}, w.alpha), kDisc);
        at(0.3f, 0.66f, 0.4f, 0.12f, dark);
        for (int i = 0; i < 5; ++i) {  // broken teeth
            const float x = 0.32f + 0.075f * static_cast<float>(i);
            at(x, 0.66f, 0.04f, i % 2 ? 0.05f : 0.08f, WithAlpha({0.85f, 0.82f, 0.6f, 1}, w.alpha));
        }
        at(0.3f, 0.14f, 0.32f, 0.025f, dark);
        for (int i = 0; i < 5; ++i) at(0.32f + 0.06f * static_cast<float>(i), 0.11f, 0.015f, 0.08f, dark);
        return true;
    }
    return false;
}

// The gun's rounds in the corner below the gun: the magazine, then what is left to reload with.
void Renderer::DrawAmmo(const present::HeldGun& gun) {
    constexpr engine::CanvasRect kPlace{1060, 646, 200, 56};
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
            case WidgetKind::Image: {
                const Color c = WithAlpha(w.color, w.alpha);
                if (w.sprite == "crosshair") {
                    const float mx = r.x + r.width / 2, my = r.y + r.height / 2, len = r.width * 0.32f, gap = 3, t = 2;
                    Quad(mx - t / 2, my - gap - len, t, len, c, kFlat);
                    Quad(mx - t / 2, my + gap, t, len, c, kFlat);
                    Quad(mx - gap - len, my - t / 2, len, t, c, kFlat);
                    Quad(mx + gap, my - t / 2, len, t, c, kFlat);
                    Quad(mx - 1, my - 1, 2, 2, c, kFlat);
                } else if (w.sprite == "joystick" || w.sprite == "fire_button") {
                    Quad(r.x, r.y, r.width, r.height, c, kDisc);
                } else if (DrawIcon(w)) {
                } else {
                    Quad(r.x, r.y, r.width * std::clamp(w.fill, 0.0f, 1.0f), r.height, c, kFlat);
                    if (w.sprite == "minimap_frame") DrawMinimap(view, w);
                }
                break;
            }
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
    if (view.gun.present && view.playerInControl) DrawAmmo(view.gun);  // never over a dialog or a paused game
    if (view.bitten > 0) Quad(0, 0, engine::kCanvasWidth, engine::kCanvasHeight, {1, 0, 0, view.bitten}, kBiteEdge, 0, 0, 1, 1);
    FlushUi(0);
}

}  // namespace frontend
