#pragma once
// What a frame shows, read from the scene for whoever draws it: the 3D shapes
// with their world poses and colours, the camera, the widgets where they show
// (their screen rectangles placed by the current ScreenLayout, the modal layers on top in stack order, the HUD
// left out under any of them) with their opacity and state, and the visual cues a player reads
// (a gun in hand, shot recoil, a bite, a blast, the minimap). Built fresh
// every drawn frame; the strings point into the scene and stay valid until the
// next engine step. Collecting only reads the scene: it never changes a
// result of the game.
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/engine/Widgets.h"
#include "platform/present/ScreenLayout.h"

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
    std::string_view material;  // the surface ("grass", "brick", ...); empty: the colour alone
};

// The sun, the sky and the fog of the place on view (engine::SceneLight),
// else the drawing's own day light.
struct DrawLight {
    Vec3 sunDirection{0.35f, 0.8f, -0.45f};  // toward the sun
    Vec3 sunColor{0.85f, 0.8f, 0.7f};
    Vec3 ambient{0.38f, 0.4f, 0.46f};
    Vec3 horizon{0.62f, 0.64f, 0.6f};  // the fog too: far things melt into the haze
    Vec3 zenith{0.2f, 0.3f, 0.45f};
    float fogStart = 25.0f, fogEnd = 110.0f;
    float hour = 12.0f;
    bool night = false;  // dark: the lamps below and the player's torch light the place
    bool torch = false;  // at night, the player's torch is on (the Torch setting)
};

// A lamp of the place (engine::PointLight), lit at night.
struct DrawLamp {
    Vec3 position;
    Vec3 color;
    float reach = 14;
};
inline constexpr size_t kDrawnLamps = 8;  // those nearest the eye; the rest light nothing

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
    bool focused = false;  // the pad's focus rests on it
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
    float reload = 0;      // 0..1 through a reload (0 when none)
    float sinceDrawn = 1e9f;  // seconds since this gun came to hand
    float sinceShot = 1e9f;   // seconds since its last shot
    bool aiming = false;      // down the sights
    float putAway = 0;        // 0..1 while it is being put away before the next gun comes
    float drawSeconds = 0.35f;  // how long it takes to come to hand
    float kickUp = 0, kickRight = 0;  // degrees its last shot kicked the view (0 where the game gives no kick)
    Vec3 shotFrom, shotDirection;     // its last shot's line (no direction before one)
    std::string_view model;   // a model file drawn instead of the gun's generated look (engine::ModelLook); empty: none
    float modelScale = 1;
};

struct Blast {
    Vec3 position;
    float radius = 1;
    float age = 0;  // 0..1 over its life
};

// A zombie as the front end draws it: its hit boxes (the places a shot finds
// it, the truth its drawn body must keep to) and what it is doing, as times
// since each cue so a single frame poses it the same as a running game would.
struct ZombiePart {
    Vec3 position;  // centre, world
    Quat rotation;
    Vec3 size{1, 1, 1};
};
enum class ZombieBodyPart { None, Legs, Torso, Head };
struct DrawZombie {
    uint32_t identity = 0;  // the same for the zombie's whole life: its looks come from it
    std::string_view kind;  // "Walker", "Runner" or "Brute"
    Vec3 position;          // the feet
    Quat rotation;
    ZombiePart legs, torso, head;
    Color skin;
    float walkSpeed = 1.6f;   // its mind's pace, units a second
    float speed = 0;          // over the ground now, units a second (smoothed over about 0.15 s)
    float walked = 0;         // units over the ground in its life: the gait's phase
    float time = 0;           // game time now: the clock its idle sways by
    float sinceBite = 1e9f;   // seconds of game time since its last bite began
    float sinceHit = 1e9f;    // since it last lost hit points
    float hitLoss = 0;        // the share of its hit points that hit took, 0..1
    ZombieBodyPart hitPart = ZombieBodyPart::None;  // where the player's last shot met it, if it did
    Vec3 hitDirection;        // the way that shot travelled
    bool dead = false;
    float sinceDeath = 0;
    bool headShot = false;    // killed by a shot to the head
    std::string_view model;   // a model file drawn instead of the generated body (engine::ModelLook); empty: none
    float modelScale = 1;
};

struct DrawView {
    std::vector<DrawShape> shapes;
    DrawLight light;
    std::vector<DrawLamp> lamps;  // at most kDrawnLamps, nearest the camera first
    std::vector<DrawZombie> zombies;
    DrawCamera camera;
    std::vector<DrawWidget> widgets;
    std::vector<MinimapDot> minimap;  // living zombies
    Vec3 playerPosition;
    float playerYaw = 0;  // degrees
    HeldGun gun;
    float bitten = 0;  // 0..1, the red edge after a bite
    std::vector<Blast> blasts;
    ScreenLayout layout;  // how the widgets' rectangles above were placed on the screen
    // A live player walks and looks, no modal layer shows and the game runs: the pointer is captured.
    bool playerInControl = false;
    // The words of texts shown in another language than the game's English, where the tables hold
    // them only in parts: kept from frame to frame so a steady frame reuses them.
    std::deque<std::string> words;
    size_t wordsUsed = 0;
};

// Reads the loaded scenes into a view, remembering enough between frames to
// show what changed (a shot, a hit, a bite, a step).
class ViewCollector {
public:
    struct Options {
        float fieldOfView = 70;
        bool showTouchControls = false;  // the player's on-screen controls
        bool reducedMotion = false;      // the bite's red edge, the muzzle flash and the recoil's kick toned down
        std::string language = "en";     // of the texts drawn (platform/text/Texts.h)
        bool torch = true;               // the player's torch lights a place at night
    };
    static constexpr float kReducedMotion = 0.3f;  // of each flash and kick, with reduced motion
    void Collect(DrawView& out, const Options& options);
    void Reset() {
        tracked_.clear();
        held_ = {};
    }

private:
    struct Tracked {
        float lastValue = 0;  // hit points, bullets or the like
        float cueAt = -1e9f;  // game time of the last cue
        float phase = 0;      // walking gait, radians
        Vec3 lastPosition;
        int lastCount = 0;
        float secondCueAt = -1e9f;
        uint32_t seenFrame = 0;
        // Zombies only.
        float fullValue = 0;  // hit points when first seen
        float lastTime = 0;   // game time of the last look
        float speed = 0;
        float walked = 0;
        float hitLoss = 0;
        float deathAt = -1e9f;
        ZombieBodyPart hitPart = ZombieBodyPart::None;
        Vec3 hitDirection;
    };
    void CollectZombie(DrawView& out, engine::SceneObject& zombie, Tracked& t, bool fresh);
    Tracked& Track(engine::HandleId id, bool& fresh);
    struct IdHash {
        size_t operator()(engine::HandleId id) const { return (size_t(id.generation) << 32) ^ id.index; }
    };
    std::unordered_map<engine::HandleId, Tracked, IdHash> tracked_;
    engine::HandleId held_;         // the gun in hand last frame
    float heldSince_ = -1e9f;       // game time it came to hand
    float reloadFrom_ = -1e9f;      // game time its reload began
    uint32_t frame_ = 0;
    struct Placed {
        size_t depth = 0;  // 0 outside every modal layer, else 1 + the layer's place in the stack
        engine::SceneObject* object = nullptr;
    };
    std::vector<Placed> drawOrder_;  // kept between frames
};

}  // namespace present
