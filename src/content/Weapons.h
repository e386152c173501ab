#pragma once
// The player's weapons as a table: entries 0 and 1 are the kit's own sidearms,
// entries 2 to 9 the eight shop guns "Gun0" ... "Gun7" (shop gun k is entry
// k + 2). One function gives a player body its camera and the weapon rig.
#include <string_view>
#include <vector>

#include "platform/engine/GameObject.h"

namespace content {

struct WeaponRow {
    std::string_view name;
    float damage;
    float fireRate;  // seconds between shots
    float range;
    int clip;
    float reloadTime;
    bool carried;  // before the shop's guns are handed out
    std::string_view fireSound;
};

const std::vector<WeaponRow>& WeaponRows();

// Adds "Main Camera" (camera controller) to the body, with "Weapons" (the
// player's weapon list) under it holding one object per row, and points the
// body's player controller at the camera. Call inside the body's build.
engine::GameObject* ArmPlayer(engine::GameObject* body);

}  // namespace content
