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
        {"Gun0", 30, 0.25f, 120, 12, 1.2f, true, "shot_pistol",
         {.title = "Service Pistol",
          .info = "A dependable sidearm. Twelve rounds and a quick reload keep you alive on the first night.",
          .picture = "gun0_picture", .accuracy = 70, .price = 0, .levelRequired = 1}},
        {"Gun1", 28, 0.12f, 120, 25, 1.6f, false, "shot_smg",
         {.title = "Street Sweeper SMG",
          .info = "Light and fast. Sprays a hail of bullets into the crowd that comes around the corner.",
          .picture = "gun1_picture", .accuracy = 45, .price = 500, .levelRequired = 1}},
        {"Gun2", 34, 0.1f, 150, 30, 2.0f, false, "shot_rifle",
         {.title = "Patrol Rifle",
          .info = "The police armoury's rifle. Accurate bursts at a range where the dead cannot reach you.",
          .picture = "gun2_picture", .accuracy = 65, .price = 1000, .levelRequired = 2}},
        {"Gun3", 70, 0.8f, 40, 6, 2.2f, false, "shot_shotgun",
         {.title = "Pump Shotgun",
          .info = "Six shells that stop anything up close. Let them come near, then hold your ground.",
          .picture = "gun3_picture", .accuracy = 30, .price = 1500, .levelRequired = 2}},
        {"Gun4", 40, 0.09f, 160, 35, 2.0f, false, "shot_carbine",
         {.title = "Tactical Carbine",
          .info = "A soldier's carbine with a long magazine. Fast, steady and hard-hitting at any range.",
          .picture = "gun4_picture", .accuracy = 75, .price = 2500, .levelRequired = 3}},
        {"Gun5", 120, 1.2f, 250, 5, 2.6f, false, "shot_sniper",
         {.title = "Marksman Sniper",
          .info = "One shot, one head. The longest reach in town for the player with a steady hand.",
          .picture = "gun5_picture", .accuracy = 95, .price = 3500, .levelRequired = 3}},
        {"Gun6", 45, 0.07f, 150, 60, 3.0f, false, "shot_lmg",
         {.title = "Light Machine Gun",
          .info = "Sixty rounds without a pause. Holds a whole street of zombies back on its own.",
          .picture = "gun6_picture", .accuracy = 55, .price = 5000, .levelRequired = 4}},
        {"Gun7", 60, 0.08f, 170, 40, 2.2f, false, "shot_heavy_rifle",
         {.title = "Heavy Battle Rifle",
          .info = "The town's last word: heavy rounds at a rifle's pace. Nothing walks through it.",
          .picture = "gun7_picture", .accuracy = 85, .price = 7000, .levelRequired = 5}},
    };
    return rows;
}

std::vector<const WeaponRow*> ShopGuns() {
    std::vector<const WeaponRow*> guns;
    for (const WeaponRow& row : WeaponRows())
        if (!row.shop.title.empty()) guns.push_back(&row);
    return guns;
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
