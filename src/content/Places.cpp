/*
 * Turns a list of place objects into boxes, spheres and planes under one root, and gives that root
 * its light. Each builder makes a holder on the ground and hangs parts on it in the holder's own
 * coordinates, so turning the holder turns the whole object. Parts that block the way get box
 * colliders. BuildPlace has to run before LightPlace, which searches the root for lamps to switch
 * off by day.
 */
#include "content/Places.h"

#include <algorithm>
#include <cmath>

#include "content/Builders.h"
#include "platform/engine/Widgets.h"
#include "platform/engine/physics/Collider.h"

namespace content {

namespace {

using engine::Quat;
using engine::Shape;

constexpr float kWall = 0.3f;          // a building's walls
// Top of the door gap. A building no higher than this gets no lintel, and its gap reaches the
// roof.
constexpr float kDoorHeight = 2.4f;
constexpr float kPatchLift = 0.06f;  // painted ground just over the drawn ground (0.05 thick above 0), each patch a little over the last
// Height between one patch and the next; BuildPlace uses eight such levels, from 0.06 up to 0.088.
constexpr float kPatchStep = 0.004f;

// Makes one piece of an object, placed relative to its parent. A solid piece gets a box collider
// of the same size, whatever its visible shape.
SceneObject* Part(const std::string& name, Shape::Kind kind, Vec3 size, Color color, const std::string& material,
                  Vec3 at, SceneObject* parent, bool solid) {
    SceneObject* o = Solid(name, kind, size, color, at, parent);
    o->GetComponent<Shape>()->material = material;
    if (solid) o->AddComponent<engine::Collider>(engine::ShapeKind::Box, size);
    return o;
}

// Scales the three colour channels and keeps alpha, so 0.7 gives a shade at 70 percent brightness.
Color Darker(Color c, float by) { return {c.r * by, c.g * by, c.b * by, c.a}; }

// A holder at the object's place, turned by its yaw; its parts stand on the ground from there.
SceneObject* Holder(const PlaceObject& p, SceneObject* root) {
    // The height in the data is dropped here; of the types that use a holder, only a block adds it
    // back, to its own part.
    SceneObject* o = Object(p.name, root, {p.at.x, 0, p.at.z});
    o->rotation = Quat::Euler(0, p.yaw, 0);
    return o;
}

// Four walls with a gap for the door on one side, a lintel over it and a roof.
void BuildBuilding(const PlaceObject& p, SceneObject* root) {
    SceneObject* house = Holder(p, root);
    const float w = p.size.x, h = p.size.y, d = p.size.z;
    // Keeps the door narrower than the shortest wall it could be in. A house 3 deep allows 3 - 0.6
    // - 0.2 = 2.2, which leaves 0.1 of wall on either side of an east door. A very small house
    // gives zero or less, and then its walls are built whole.
    const float door = p.door == "none" ? 0.0f : std::min(p.doorWidth, std::min(w, d) - 2 * kWall - 0.2f);
    struct Side {
        const char* name;
        Vec3 centre;
        float length;
        bool alongX;
    };
    // North and south walls take the full width, while east and west fit between them, so the
    // corners do not overlap. Centres lie half a wall inwards, which keeps the outer faces on the
    // building's stated size.
    const Side sides[] = {{"north", {0, 0, d / 2 - kWall / 2}, w, true},
                          {"south", {0, 0, -d / 2 + kWall / 2}, w, true},
                          {"east", {w / 2 - kWall / 2, 0, 0}, d - 2 * kWall, false},
                          {"west", {-w / 2 + kWall / 2, 0, 0}, d - 2 * kWall, false}};
    for (const Side& s : sides) {
        const std::string wall = std::string("Wall_") + s.name;
        const auto size = [&](float length, float height) {
            return s.alongX ? Vec3{length, height, kWall} : Vec3{kWall, height, length};
        };
        // Moves along the wall's own direction and up from its centre on the ground, so the code
        // below need not know which way the wall runs.
        const auto along = [&](float offset, float y) {
            return s.centre + (s.alongX ? Vec3{offset, y, 0} : Vec3{0, y, offset});
        };
        // A door word that matches no side, such as "none", leaves all four walls closed.
        if (p.door != s.name || door <= 0) {
            Part(wall, Shape::Kind::Box, size(s.length, h), p.color, p.material, along(0, h / 2), house, true);
            continue;
        }
        // For a wall of 6 and a door of 2.4, each piece is 1.8 long and its centre is 2.1 from the
        // middle, so it ends at 1.2, the edge of the door.
        const float piece = (s.length - door) / 2;
        Part(wall + "_left", Shape::Kind::Box, size(piece, h), p.color, p.material,
             along(-(door + piece) / 2, h / 2), house, true);
        Part(wall + "_right", Shape::Kind::Box, size(piece, h), p.color, p.material, along((door + piece) / 2, h / 2),
             house, true);
        // Fills the wall above the gap: at a height of 3 it is 0.6 high, centred at 2.7. It has no
        // collider.
        if (h > kDoorHeight)
            Part(wall + "_lintel", Shape::Kind::Box, size(door, h - kDoorHeight), p.color, p.material,
                 along(0, (h + kDoorHeight) / 2), house, false);
    }
    const std::string roof = p.roofMaterial.empty() ? p.material : p.roofMaterial;
    // Overhangs the walls by 0.2 on each side, and its underside rests exactly on their tops.
    Part("Roof", Shape::Kind::Box, {w + 0.4f, 0.25f, d + 0.4f}, Darker(p.color, 0.7f), roof, {0, h + 0.125f, 0},
         house, false);
    Part("Floor", Shape::Kind::Plane, {w - 2 * kWall, 0.02f, d - 2 * kWall}, Darker(p.color, 0.85f), "wood",
         {0, kPatchLift, 0}, house, false);
}

void BuildFence(const PlaceObject& p, SceneObject* root) {
    const Vec3 from{p.at.x, 0, p.at.z}, to{p.to.x, 0, p.to.z};
    const Vec3 span = to - from;
    const float length = std::sqrt(span.x * span.x + span.z * span.z);
    SceneObject* fence = Object(p.name, root, (from + to) * 0.5f);
    // The rail's long side is its z axis, so the angle is measured from +z towards +x and turned
    // into degrees. A fence running 10 along x gets 90 degrees. The data's yaw plays no part.
    fence->rotation = Quat::Euler(0, std::atan2(span.x, span.z) * 57.2957795f, 0);
    const float h = p.size.y > 0 ? p.size.y : 1.1f;
    // The minimum length keeps a small visible post when both ends are the same point.
    Part("Rails", Shape::Kind::Box, {0.12f, h, std::max(length, 0.2f)}, p.color, p.material, {0, h / 2, 0}, fence,
         true);
}

void BuildCar(const PlaceObject& p, SceneObject* root) {
    SceneObject* car = Holder(p, root);
    const Vec3 body{1.8f, 0.8f, 4.2f};
    Part("Body", Shape::Kind::Box, body, p.color, "metal", {0, 0.25f + body.y / 2, 0}, car, false);
    // The cabin sits on the body: the body ends at 0.25 + 0.8 = 1.05, and the cabin fills 1.05 to
    // 1.65, the height used for the collider. Change these together.
    Part("Cabin", Shape::Kind::Box, {1.6f, 0.6f, 2.2f}, Darker(p.color, 0.6f), "metal", {0, 1.35f, -0.2f}, car, false);
    // Even k is the -x side, and the first two wheels are at +z. Wheel3, with k = 2, is at x -0.9
    // and z -1.3.
    for (int k = 0; k < 4; ++k)
        Part("Wheel" + std::to_string(k + 1), Shape::Kind::Sphere, {0.3f, 0.55f, 0.55f}, {0.08f, 0.08f, 0.08f}, "",
             {k % 2 == 0 ? -0.9f : 0.9f, 0.28f, k < 2 ? 1.3f : -1.3f}, car, false);
    // One collider for the whole car, from the ground to the cabin's roof.
    auto* block = car->AddComponent<engine::Collider>(engine::ShapeKind::Box, Vec3{body.x, 1.65f, body.z});
    block->center = {0, 0.825f, 0};
}

// Just the trunk blocks the way, so one can walk under the crown. At the default height of 5 the
// trunk ends at 2.75 and the crown starts at 2.125, so they overlap and no gap shows.
void BuildTree(const PlaceObject& p, SceneObject* root) {
    SceneObject* tree = Holder(p, root);
    const float h = p.size.y > 0 ? p.size.y : 5.0f;
    Part("Trunk", Shape::Kind::Box, {0.45f, h * 0.55f, 0.45f}, {0.35f, 0.24f, 0.14f}, "wood", {0, h * 0.275f, 0}, tree,
         true);
    Part("Crown", Shape::Kind::Sphere, {h * 0.55f, h * 0.55f, h * 0.55f}, p.color, "grass", {0, h * 0.7f, 0}, tree,
         false);
}

void BuildLamp(const PlaceObject& p, SceneObject* root) {
    SceneObject* lamp = Holder(p, root);
    const float h = p.size.y > 0 ? p.size.y : 5.0f;
    Part("Pole", Shape::Kind::Box, {0.16f, h, 0.16f}, {0.25f, 0.26f, 0.28f}, "metal", {0, h / 2, 0}, lamp, true);
    Part("Arm", Shape::Kind::Box, {0.1f, 0.1f, 1.2f}, {0.25f, 0.26f, 0.28f}, "metal", {0, h, 0.55f}, lamp, false);
    // Hangs at the far end of the arm, which reaches out along the holder's +z; the lamp's yaw
    // therefore decides what it lights.
    SceneObject* light = Part("Light", Shape::Kind::Box, {0.45f, 0.18f, 0.6f}, p.color, "", {0, h - 0.1f, 1.05f}, lamp, false);
    auto* glow = light->AddComponent<engine::PointLight>();
    glow->color = p.color;
    glow->reach = p.reach;
}

}  // namespace

// Needs an exact match, case included. On an unknown word it returns false and leaves the caller's
// type untouched. A new type needs a row here and a case in BuildPlace.
bool PlaceTypeNamed(const std::string& name, PlaceObject::Type& type) {
    static const std::pair<const char*, PlaceObject::Type> kTypes[] = {
        {"block", PlaceObject::Type::Block}, {"building", PlaceObject::Type::Building},
        {"patch", PlaceObject::Type::Patch}, {"fence", PlaceObject::Type::Fence},
        {"car", PlaceObject::Type::Car},     {"tree", PlaceObject::Type::Tree},
        {"lamp", PlaceObject::Type::Lamp}};
    for (const auto& [word, t] : kTypes)
        if (name == word) {
            type = t;
            return true;
        }
    return false;
}

const std::vector<std::string>& PlaceMaterials() {
    static const std::vector<std::string> materials = {"grass", "dirt",     "asphalt", "brick", "wood",
                                                       "metal", "concrete", "water",   "glass"};
    return materials;
}

void BuildPlace(const std::vector<PlaceObject>& objects, SceneObject* root) {
    int patches = 0;
    for (const PlaceObject& p : objects) {
        switch (p.type) {
            case PlaceObject::Type::Block: {
                SceneObject* holder = Holder(p, root);
                // The data's y is the block's underside: at y 1 and height 2 the centre is at 2,
                // and the collider rises with it.
                Part("Solid", Shape::Kind::Box, p.size, p.color, p.material, {0, p.at.y + p.size.y / 2, 0}, holder,
                     true);
                break;
            }
            case PlaceObject::Type::Patch: {
                SceneObject* holder = Holder(p, root);
                // Later patches lie slightly higher, so overlapping ones do not share a plane and
                // the order in the data decides which is on top. The third is at 0.068; the ninth
                // starts again at 0.06.
                Part("Surface", Shape::Kind::Plane, {p.size.x, 0.02f, p.size.z}, p.color, p.material,
                     {0, kPatchLift + kPatchStep * static_cast<float>(patches++ % 8), 0}, holder, false);
                break;
            }
            case PlaceObject::Type::Building: BuildBuilding(p, root); break;
            case PlaceObject::Type::Fence: BuildFence(p, root); break;
            case PlaceObject::Type::Car: BuildCar(p, root); break;
            case PlaceObject::Type::Tree: BuildTree(p, root); break;
            case PlaceObject::Type::Lamp: BuildLamp(p, root); break;
        }
    }
}

void LightPlace(const PlaceLight& light, SceneObject* root) {
    auto* sky = root->AddComponent<engine::SceneLight>();
    sky->hour = light.hour;
    sky->sunDirection = light.sunFrom;
    sky->sunColor = light.sun;
    sky->ambient = light.ambient;
    sky->horizon = light.fog;
    sky->zenith = light.zenith;
    sky->fogStart = light.fogFrom;
    sky->fogEnd = light.fogTo;
    sky->night = light.night;
    // By day this switches off the light component alone, so the lamp's pole, arm and box stay
    // visible. At night the lamps are left as they were built.
    if (!light.night)
        for (engine::PointLight* lamp : root->GetComponentsInChildren<engine::PointLight>()) lamp->SetEnabled(false);
}

}  // namespace content
