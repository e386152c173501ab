#pragma once
// Where the 1280 x 720 canvas meets a screen of another shape. The canvas sits
// centred at the largest scale that fits; the screen reaches beyond it on two
// sides (a wide monitor, a phone held sideways) by `left`/`right` or
// `top`/`bottom` canvas units. The game only ever sees canvas rectangles; this
// is how they are shown:
// - a widget as wide (or tall) as the canvas, a backdrop or a dimming sheet,
//   stretches to the screen's edges, so nothing shows a bar;
// - a widget of the heads-up display keeps its distance from the nearest edge
//   of the safe area (the screen less a notch or a rounded corner), by the third
//   of the canvas its centre lies in: left, middle or right (top, middle, bottom);
// - everything else (menus, dialogs) stays where it is, centred.
// The window sets it every frame; without a screen (the headless game) it is the
// canvas itself and places every rectangle where it is.
#include "platform/engine/Widgets.h"

namespace present {

struct ScreenLayout {
    float left = 0, right = 0, top = 0, bottom = 0;  // screen beyond the canvas, canvas units
    // The safe area's insets from the screen's edges, canvas units.
    float safeLeft = 0, safeRight = 0, safeTop = 0, safeBottom = 0;

    // The layout of a drawable of the given pixels, with the safe area's insets in pixels.
    static ScreenLayout ForDrawable(int width, int height, int insetLeft = 0, int insetRight = 0, int insetTop = 0,
                                    int insetBottom = 0);
    static const ScreenLayout& Current();
    static void Set(const ScreenLayout& layout);
    static void ResetForNewProcess();  // back to the canvas itself

    // Where a widget's canvas rectangle is shown.
    engine::CanvasRect Place(const engine::SceneObject* object, const engine::CanvasRect& rect) const;
    // Where a rectangle of the heads-up display is shown (anchored, or stretched when it spans the canvas).
    engine::CanvasRect PlaceHud(const engine::CanvasRect& rect) const;
    // Only a rectangle spanning the canvas changes: stretched to the screen's edges.
    engine::CanvasRect Stretch(const engine::CanvasRect& rect) const;
    // The whole screen in canvas units.
    engine::CanvasRect Screen() const;
};

}  // namespace present
