#pragma once
// What the autoplay bot sees of a frame, the way a player sees the screen:
// the widgets drawn on the canvas (kind, rectangle, caption, colour, whether a
// button looks pressable), in drawing order, and the shapes of the 3D scene
// in front of the camera that nothing solid hides, each at its point on the
// canvas with its apparent size and distance. Nothing here reads a game
// component: only the engine's widgets, shapes, camera and ray casts, as a
// renderer would. Valid until the next engine step.
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/engine/Widgets.h"

namespace autoplay {

struct SeenWidget {
    enum class Kind { Image, Text, Slider, Button };
    Kind kind = Kind::Image;
    engine::CanvasRect rect;
    std::string_view text;  // a text widget's characters, or the caption on a button
    engine::Color color;
    float fill = 1;             // an image's fill, a slider's share of its range
    bool interactable = true;   // a button drawn as pressable
    engine::Ref<engine::SceneObject> object;
    bool Contains(float x, float y) const {
        return x >= rect.x && y >= rect.y && x < rect.x + rect.width && y < rect.y + rect.height;
    }
};

struct SeenShape {
    engine::Shape::Kind kind = engine::Shape::Kind::Box;
    engine::Color color;
    engine::Vec3 size;
    float x = 0, y = 0;   // canvas point of its centre
    float radius = 0;     // apparent half-size on the canvas
    float distance = 0;   // from the eye
    engine::Vec3 view;    // its centre from the eye: right, up, forward
    float height = 0;     // of its centre above the eye
};

struct Screen {
    // Drawn first to last: a later one covers an earlier one. The scene's own
    // in creation order, then those that survive scene loads (overlays).
    std::vector<SeenWidget> widgets;
    std::vector<SeenShape> shapes;
    bool camera = false;

    // Drawn texts (text widgets and button captions) equal to `text`.
    bool Shows(std::string_view text) const;
    // The pressable-looking or greyed button with that caption, drawn last; null when none.
    const SeenWidget* Button(std::string_view caption) const;
    // The widget drawn on top at a canvas point; null when nothing is there.
    const SeenWidget* TopAt(float x, float y) const;
};

// Which shapes the eye attends to, in two glances, so a look costs what the
// bot cares about, not the whole scene: `notices` picks by what a shape is
// (kind, size, colour) the ones placed on the screen, and `keeps` by where a
// placed one shows (its distance, its height against the eye) the ones worth
// the look past whatever stands in front (a ray each); the others are left
// off the screen. No `notices`: no shape is placed; no `keeps`: every placed
// one is looked for.
struct Attention {
    bool (*notices)(const engine::Shape&) = nullptr;
    bool (*keeps)(const SeenShape&) = nullptr;
};

class ScreenView {
public:
    static constexpr float kFieldOfView = 70.0f;  // vertical, degrees, as the window draws
    // Fills `out` (reusing its storage) with this frame's screen.
    static void Look(Screen& out, const Attention& attention);
};

}  // namespace autoplay
