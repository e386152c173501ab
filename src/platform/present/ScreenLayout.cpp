/*
 * Turns a drawable's size in pixels into margins around the canvas, then uses those margins to
 * move or widen canvas rectangles. ForDrawable() computes a layout, Set() stores it as the shared
 * current one, and Place() picks the treatment for a widget: HUD widgets are anchored, others are
 * only stretched. All results are in canvas units, and coordinates may be negative, since the
 * screen begins at -left, -top.
 */
#include "platform/present/ScreenLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/present/ModalStack.h"

namespace present {
namespace {

using engine::CanvasRect;
using engine::kCanvasHeight;
using engine::kCanvasWidth;

ScreenLayout current;

// The shift of a rectangle along one axis: by the third of the canvas its middle lies in, to keep
// its distance from the safe edge on that side.
float Anchor(float start, float length, float canvas, float before, float safeBefore, float after, float safeAfter) {
    // With left 213 and safeLeft 40, a button at x 20, 100 wide, has its middle at 70, in the left
    // third. It shifts by 40 - 213 = -173 to x -153, which is 60 from the screen's edge at -213:
    // the inset of 40 plus its own 20.
    const float middle = start + length / 2;
    if (middle < canvas / 3) return safeBefore - before;
    if (middle > canvas * 2 / 3) return after - safeAfter;
    return 0;
}

bool SpansWidth(const CanvasRect& r) { return r.x <= 0 && r.x + r.width >= kCanvasWidth; }
bool SpansHeight(const CanvasRect& r) { return r.y <= 0 && r.y + r.height >= kCanvasHeight; }

}  // namespace

ScreenLayout ScreenLayout::ForDrawable(int width, int height, int insetLeft, int insetRight, int insetTop,
                                       int insetBottom) {
    ScreenLayout l;
    // An empty drawable gives the plain canvas and avoids dividing by a scale of zero below.
    if (width <= 0 || height <= 0) return l;
    // The canvas in whole pixels, centred, as the renderer places it.
    const float scale = std::min(static_cast<float>(width) / kCanvasWidth, static_cast<float>(height) / kCanvasHeight);
    // For 2560 x 1080 the scale is min(2, 1.5) = 1.5, so the canvas takes 1920 x 1080 pixels, x is
    // 320, and left and right are each 320 / 1.5, about 213 units.
    const int canvasWidth = static_cast<int>(std::lround(kCanvasWidth * scale));
    const int canvasHeight = static_cast<int>(std::lround(kCanvasHeight * scale));
    const int x = (width - canvasWidth) / 2, y = (height - canvasHeight) / 2;
    l.left = static_cast<float>(x) / scale;
    // Taken as what remains rather than copied from left: when the spare width is odd, the extra
    // pixel falls on this side.
    l.right = static_cast<float>(width - x - canvasWidth) / scale;
    l.top = static_cast<float>(y) / scale;
    l.bottom = static_cast<float>(height - y - canvasHeight) / scale;
    auto units = [scale](int pixels) { return static_cast<float>(std::max(pixels, 0)) / scale; };
    l.safeLeft = units(insetLeft);
    l.safeRight = units(insetRight);
    l.safeTop = units(insetTop);
    l.safeBottom = units(insetBottom);
    return l;
}

const ScreenLayout& ScreenLayout::Current() { return current; }
void ScreenLayout::Set(const ScreenLayout& layout) { current = layout; }
void ScreenLayout::ResetForNewProcess() { current = {}; }

CanvasRect ScreenLayout::Screen() const {
    return {-left, -top, kCanvasWidth + left + right, kCanvasHeight + top + bottom};
}

CanvasRect ScreenLayout::Stretch(const CanvasRect& rect) const {
    CanvasRect r = rect;
    if (SpansWidth(rect)) {
        // The min and max keep a rectangle that already reaches past the screen from being shrunk
        // to it.
        r.x = std::min(rect.x, -left);
        r.width = std::max(rect.x + rect.width, kCanvasWidth + right) - r.x;
    }
    if (SpansHeight(rect)) {
        r.y = std::min(rect.y, -top);
        r.height = std::max(rect.y + rect.height, kCanvasHeight + bottom) - r.y;
    }
    return r;
}

CanvasRect ScreenLayout::PlaceHud(const CanvasRect& rect) const {
    CanvasRect r = Stretch(rect);
    // An axis that spans the canvas was already stretched to the screen's edges, so only the other
    // one is anchored.
    if (!SpansWidth(rect)) r.x += Anchor(rect.x, rect.width, kCanvasWidth, left, safeLeft, right, safeRight);
    if (!SpansHeight(rect)) r.y += Anchor(rect.y, rect.height, kCanvasHeight, top, safeTop, bottom, safeBottom);
    return r;
}

CanvasRect ScreenLayout::Place(const engine::SceneObject* object, const CanvasRect& rect) const {
    if (left == 0 && right == 0 && top == 0 && bottom == 0 && safeLeft == 0 && safeRight == 0 && safeTop == 0 &&
        safeBottom == 0)
        return rect;
    return object && ModalStack::InHud(object) ? PlaceHud(rect) : Stretch(rect);
}

}  // namespace present
