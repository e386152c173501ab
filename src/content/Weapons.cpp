#include "content/Weapons.h"

#include <string>

#include "content/Builders.h"
#include "platform/kit/CameraControl.h"
#include "platform/kit/FPSPlayer.h"
#include "platform/kit/PlayerWeapons.h"
#include "platform/kit/WeaponBehavior.h"

namespace content {

const std::vector<WeaponRow>& WeaponRows() {
    static const std::vector<WeaponRow> rows = {
        {.name = "Sidearm", .damage = 20, .fireRate = 0.35f, .range = 80, .clip = 10, .reloadTime = 1.2f,
         .carried = true, .fireSound = "shot_sidearm"},
        {.name = "Sawn-off", .damage = 55, .fireRate = 0.9f, .range = 25, .clip = 2, .reloadTime = 1.8f,
         .carried = false, .fireSound = "shot_sawnoff"},
        {.name = "Gun0", .damage = 30, .fireRate = 0.25f, .range = 120, .clip = 12, .reloadTime = 1.2f,
         .carried = true, .fireSound = "shot_pistol"},
        {.name = "Gun1", .damage = 28, .fireRate = 0.12f, .range = 120, .clip = 25, .reloadTime = 1.6f,
         .carried = false, .fireSound = "shot_smg"},
        {.name = "Gun2", .damage = 34, .fireRate = 0.1f, .range = 150, .clip = 30, .reloadTime = 2.0f,
         .carried = false, .fireSound = "shot_rifle"},
        {.name = "Gun3", .damage = 70, .fireRate = 0.8f, .range = 40, .clip = 6, .reloadTime = 2.2f,
         .carried = false, .fireSound = "shot_shotgun"},
        {.name = "Gun4", .damage = 40, .fireRate = 0.09f, .range = 160, .clip = 35, .reloadTime = 2.0f,
         .carried = false, .fireSound = "shot_carbine"},
        {.name = "Gun5", .damage = 120, .fireRate = 1.2f, .range = 250, .clip = 5, .reloadTime = 2.6f,
         .carried = false, .fireSound = "shot_sniper"},
        {.name = "Gun6", .damage = 45, .fireRate = 0.07f, .range = 150, .clip = 60, .reloadTime = 3.0f,
         .carried = false, .fireSound = "shot_lmg"},
        {.name = "Gun7", .damage = 60, .fireRate = 0.08f, .range = 170, .clip = 40, .reloadTime = 2.2f,
         .carried = false, .fireSound = "shot_heavy_rifle"},
    };
    return rows;
}

GameObject* ArmPlayer(GameObject* body) {
    GameObject* camera = Object("Main Camera", body);
    camera->AddComponent<kit::CameraControl>();
    GameObject* rig = Object("Weapons", camera, {0.25f, -0.25f, 0.5f});
    auto* weapons = rig->AddComponent<kit::PlayerWeapons>();
    for (const WeaponRow& row : WeaponRows()) {
        GameObject* gun = Solid(std::string(row.name), engine::Shape::Kind::Box, {0.08f, 0.12f, 0.5f},
                                Color(0.15f, 0.15f, 0.17f), {}, rig);
        auto* w = gun->AddComponent<kit::WeaponBehavior>();
        w->weaponName = row.name;
        w->damage = row.damage;
        w->fireRate = row.fireRate;
        w->range = row.range;
        w->bulletsPerClip = w->bulletsLeft = row.clip;
        w->reloadTime = row.reloadTime;
        w->fireSound = row.fireSound;
        w->reloadSound = "reload";
        w->emptySound = "click_empty";
        weapons->weaponOrder.push_back({gun, row.carried});
    }
    if (auto* player = body->GetComponent<kit::FPSPlayer>()) player->cameraObject = camera;
    return camera;
}

}  // namespace content
