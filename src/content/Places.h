#pragma once
// A level's place as its data file lays it out: buildings to walk round or
// enter, fences, cars, trees, street lights and painted ground (fields,
// roads, yards), each a named object with its surface's material and, where
// it stands in the way, a box collider of its own, so zombies walk round it.
// And the place's light: sun, sky and fog at its time of day.
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/SceneObject.h"

namespace content {

struct PlaceObject {
    enum class Type { Block, Building, Patch, Fence, Car, Tree, Lamp };
    Type type = Type::Block;
    std::string name;
    engine::Vec3 at;     // x and z on the ground; y lifts a block off it
    engine::Vec3 size;   // width, height, depth (a patch: width and depth)
    engine::Vec3 to;     // a fence's other end (x, z)
    float yaw = 0;       // degrees around the vertical
    std::string material;
    engine::Color color;
    // A building: the side of its door ("north" is +z, "none" for no door) and the door's width.
    std::string door = "south";
    float doorWidth = 2.4f;
    std::string roofMaterial;
    float reach = 14;  // a lamp's light, in metres
};

struct PlaceLight {
    float hour = 12;                         // time of day, 0 to 24
    engine::Vec3 sunFrom{0.35f, 0.8f, -0.45f};  // toward the sun
    engine::Color sun{0.85f, 0.8f, 0.7f};
    engine::Color ambient{0.38f, 0.4f, 0.46f};
    engine::Color fog{0.62f, 0.64f, 0.6f};  // the fog and the sky at the horizon
    engine::Color zenith{0.2f, 0.3f, 0.45f};
    float fogFrom = 25, fogTo = 110;
    bool night = false;  // the lamps are lit, and the player's torch is on to begin with
};

// Object types and materials as the data files name them.
bool PlaceTypeNamed(const std::string& name, PlaceObject::Type& type);
const std::vector<std::string>& PlaceMaterials();

// Builds every object under `root`, in order.
void BuildPlace(const std::vector<PlaceObject>& objects, engine::SceneObject* root);
// Gives `root` the place's light; the lamps under it shine at night only.
void LightPlace(const PlaceLight& light, engine::SceneObject* root);

}  // namespace content
