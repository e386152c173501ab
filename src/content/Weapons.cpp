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
        {"Sidearm", 20, 0.35f, 80, 10, 1.2f, true, "shot_sidearm"},
        {"Sawn-off", 55, 0.9f, 25, 2, 1.8f, false, "shot_sawnoff"},
        {"Gun0", 30, 0.25f, 120, 12, 1.2f, true, "shot_pistol"},
        {"Gun1", 28, 0.12f, 120, 25, 1.6f, false, "shot_smg"},
        {"Gun2", 34, 0.1f, 150, 30, 2.0f, false, "shot_rifle"},
        {"Gun3", 70, 0.8f, 40, 6, 2.2f, false, "shot_shotgun"},
        {"Gun4", 40, 0.09f, 160, 35, 2.0f, false, "shot_carbine"},
        {"Gun5", 120, 1.2f, 250, 5, 2.6f, false, "shot_sniper"},
        {"Gun6", 45, 0.07f, 150, 60, 3.0f, false, "shot_lmg"},
        {"Gun7", 60, 0.08f, 170, 40, 2.2f, false, "shot_heavy_rifle"},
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
