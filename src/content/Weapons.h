#pragma once
// The player's weapons as a table: entries 0 and 1 are the kit's own sidearms,
// entries 2 to 9 the eight shop guns "Gun0" ... "Gun7" (shop gun k is entry
// k + 2). One function gives a player body its camera and the weapon rig.
#include <string_view>
#include <vector>

#include "platform/engine/SceneObject.h"

namespace content {

// How the weapon selection offers a shop gun; the kit's own sidearms have none.
struct ShopListing {
    std::string_view title;    // the gun's name on the shop screen
    std::string_view info;     // its description
    std::string_view picture;  // sprite of its picture
    int accuracy = 0;          // 0 to 100, the accuracy bar
    int price = 0;             // coins; rises with the gun's power
    int levelRequired = 1;     // the played mode's level counter must have reached it
};

struct WeaponRow {
    std::string_view name;
    float damage;
    float fireRate;  // seconds between shots
    float range;
    int clip;
    float reloadTime;
    bool carried;  // before the shop's guns are handed out
    std::string_view fireSound;
    ShopListing shop{};
};

const std::vector<WeaponRow>& WeaponRows();

// The eight shop guns "Gun0" ... "Gun7", in shop order (entries 2 to 9 of WeaponRows).
std::vector<const WeaponRow*> ShopGuns();

// Adds "Camera" (camera controller) to the body, with "Weapons" (the
// player's weapon list) under it holding one object per row, and points the
// body's player controller at the camera. Call inside the body's build.
engine::SceneObject* ArmPlayer(engine::SceneObject* body);

}  // namespace content
