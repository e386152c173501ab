#pragma once
// What a frame shows, read from the scene for whoever draws it: the 3D shapes
// with their world poses and colours, the camera, the widgets where they show
// (their screen rectangles, the modal layers on top in stack order, the HUD
// left out under any of them) with their opacity and state, and the visual cues a player reads
// (a gun in hand, shot recoil, a bite, a blast, the minimap). Built fresh
// every drawn frame; the strings point into the scene and stay valid until the
// next engine step. Collecting only reads the scene: it never changes a
// result of the game.
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/engine/Widgets.h"

namespace present {

using engine::CanvasRect;
using engine::Color;
using engine::Quat;
using engine::Vec3;

enum class ShapeKind { Box, Sphere, Capsule, Plane, Cylinder };

struct DrawShape {
    ShapeKind kind = ShapeKind::Box;
    Vec3 position;  // centre, world
    Quat rotation;
    Vec3 size{1, 1, 1};  // full extents along the shape's own axes
    Color color;
    float flash = 0;          // 0..1: just hit, drawn brighter
    bool castsShadow = true;  // a blob of shade on the ground below it
};

struct DrawCamera {
    bool present = false;
    Vec3 position;
    Quat rotation;
    float fieldOfView = 70;  // vertical, degrees
};

enum class WidgetKind { Image, Text, Slider, Button };

struct DrawWidget {
    WidgetKind kind = WidgetKind::Image;
    CanvasRect rect;
    Color color;
    float fill = 1;   // images: fill amount; sliders: the value's share of the range
    float alpha = 1;  // product of the canvas groups above it
    std::string_view text;
    std::string_view sprite;
    int fontSize = 28;
    bool interactable = true;
    bool hovered = false;
    bool pressed = false;
};

struct MinimapDot {
    float x = 0, z = 0;  // world
    Color color;
    float size = 6;
};

struct HeldGun {
    bool present = false;
    std::string_view name;
    float recoil = 0;  // 0..1, 1 right after a shot
    float flash = 0;   // 0..1, the muzzle flash
    float lowered = 0; // 0..1 while reloading
    int bullets = 0;   // in the magazine
    int reserve = -1;  // rounds left to reload with; -1 never runs out
};

struct Blast {
    Vec3 position;
    float radius = 1;
    float age = 0;  // 0..1 over its life
};

struct DrawView {
    std::vector<DrawShape> shapes;
    DrawCamera camera;
    std::vector<DrawWidget> widgets;
    std::vector<MinimapDot> minimap;  // living zombies
    Vec3 playerPosition;
    float playerYaw = 0;  // degrees
    HeldGun gun;
    float bitten = 0;  // 0..1, the red edge after a bite
    std::vector<Blast> blasts;
    // A live player walks and looks, no modal layer shows and the game runs: the pointer is captured.
    bool playerInControl = false;
};

// Reads the loaded scenes into a view, remembering enough between frames to
// show what changed (a shot, a hit, a bite, a step).
class ViewCollector {
public:
    struct Options {
        float fieldOfView = 70;
        bool showTouchControls = false;  // the player's on-screen controls
        bool reducedMotion = false;      // the bite's red edge, the muzzle flash and the recoil's kick toned down
    };
    static constexpr float kReducedMotion = 0.3f;  // of each flash and kick, with reduced motion
    void Collect(DrawView& out, const Options& options);
    void Reset() { tracked_.clear(); }

private:
    struct Tracked {
        float lastValue = 0;  // hit points, bullets or the like
        float cueAt = -1e9f;  // game time of the last cue
        float phase = 0;      // walking gait, radians
        Vec3 lastPosition;
        int lastCount = 0;
        float secondCueAt = -1e9f;
        uint32_t seenFrame = 0;
    };
    Tracked& Track(engine::HandleId id, bool& fresh);
    struct IdHash {
        size_t operator()(engine::HandleId id) const { return (size_t(id.generation) << 32) ^ id.index; }
    };
    std::unordered_map<engine::HandleId, Tracked, IdHash> tracked_;
    uint32_t frame_ = 0;
    struct Placed {
        size_t depth = 0;  // 0 outside every modal layer, else 1 + the layer's place in the stack
        engine::SceneObject* object = nullptr;
    };
    std::vector<Placed> drawOrder_;  // kept between frames
};

}  // namespace present
