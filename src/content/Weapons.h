#pragma once
// The player's weapons, one row each as guns.json gives them (content/GameData):
// entries 0 and 1 are the kit's own sidearms, entries 2 to 9 the eight shop
// guns "Gun0" ... "Gun7" (shop gun k is entry k + 2). One function gives a
// player body its camera and the weapon rig.
#include <string>
#include <vector>

#include "platform/data/DataCheck.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Widgets.h"
#include "platform/kit/Weapon.h"

namespace content {

// How the weapon selection offers a shop gun; the kit's own sidearms have none.
// One box, sphere, capsule or plane of a model, placed from the model's origin.
struct ModelPart {
    engine::Shape::Kind shape = engine::Shape::Kind::Box;
    engine::Vec3 size{1, 1, 1};
    engine::Vec3 at;
    engine::Color color;
};

struct ShopListing {
    std::string title;    // the gun's name on the shop screen
    std::string info;     // its description
    std::string picture;  // sprite of its picture
    int accuracy = 0;          // 0 to 100, the accuracy bar: from the gun's spread (AccuracyBar)
    int price = 0;             // coins; rises with the gun's power
    int levelRequired = 1;     // the played mode's level counter must have reached it
    ModelPart stand;           // the gun on the shop's stand
};

struct WeaponRow {
    std::string name;
    float damage;
    float fireRate;  // seconds between shots
    float range;
    int clip;
    float reloadTime;
    bool carried;  // before the shop's guns are handed out
    std::string fireSound;
    std::vector<ModelPart> model;  // the first part is the gun's own shape, the others its children
    kit::Handling handling{};      // its spread, recoil and fall-off where the game turns them on
    platform::data::ModelLookField look;  // a model file drawn in hand instead, when a mod gives one
    ShopListing shop{};
};

// The shop's accuracy bar for a hip-fire spread: 100 for none, 0 from kWidestSpread degrees on. A row
// of an older data set gives the bar instead of the spread; SpreadForAccuracy goes back from it.
constexpr float kWidestSpread = 2.5f;
int AccuracyBar(float spreadDegrees);
float SpreadForAccuracy(int accuracy);

const std::vector<WeaponRow>& WeaponRows();

// The eight shop guns "Gun0" ... "Gun7", in shop order (entries 2 to 9 of WeaponRows).
std::vector<const WeaponRow*> ShopGuns();

// Adds "Camera" (camera controller) to the body, with "Weapons" (the
// player's weapon list) under it holding one object per row, and points the
// body's player controller at the camera. Call inside the body's build.
engine::SceneObject* ArmPlayer(engine::SceneObject* body);

// A model's parts as one object named `name` under `parent`.
engine::SceneObject* BuildModel(const std::string& name, const std::vector<ModelPart>& parts,
                                engine::SceneObject* parent);

}  // namespace content
