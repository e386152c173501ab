#include "content/Weapons.h"

#include <string>

#include "content/Builders.h"
#include "platform/kit/CameraRig.h"
#include "platform/kit/PlayerController.h"
#include "platform/kit/WeaponRack.h"
#include "platform/kit/Weapon.h"

namespace content {

const std::vector<WeaponRow>& WeaponRows() {
    static const std::vector<WeaponRow> rows = {
        {.name = "Sidearm", .damage = 20, .fireRate = 0.35f, .range = 80, .clip = 10, .reloadTime = 1.2f,
         .carried = true, .fireSound = "shot_sidearm"},
        {.name = "Sawn-off", .damage = 55, .fireRate = 0.9f, .range = 25, .clip = 2, .reloadTime = 1.8f,
         .carried = false, .fireSound = "shot_sawnoff"},
        {.name = "Gun0", .damage = 30, .fireRate = 0.25f, .range = 120, .clip = 12, .reloadTime = 1.2f,
         .carried = true, .fireSound = "shot_pistol",
         .shop = {.title = "Service Pistol",
          .info = "A dependable sidearm. Twelve rounds and a quick reload keep you alive on the first night.",
          .picture = "gun0_picture", .accuracy = 70, .price = 0, .levelRequired = 1}},
        {.name = "Gun1", .damage = 28, .fireRate = 0.12f, .range = 120, .clip = 25, .reloadTime = 1.6f,
         .carried = false, .fireSound = "shot_smg",
         .shop = {.title = "Street Sweeper SMG",
          .info = "Light and fast. Sprays a hail of bullets into the crowd that comes around the corner.",
          .picture = "gun1_picture", .accuracy = 45, .price = 500, .levelRequired = 1}},
        {.name = "Gun2", .damage = 34, .fireRate = 0.1f, .range = 150, .clip = 30, .reloadTime = 2.0f,
         .carried = false, .fireSound = "shot_rifle",
         .shop = {.title = "Patrol Rifle",
          .info = "The police armoury's rifle. Accurate bursts at a range where the dead cannot reach you.",
          .picture = "gun2_picture", .accuracy = 65, .price = 1000, .levelRequired = 2}},
        {.name = "Gun3", .damage = 70, .fireRate = 0.8f, .range = 40, .clip = 6, .reloadTime = 2.2f,
         .carried = false, .fireSound = "shot_shotgun",
         .shop = {.title = "Pump Shotgun",
          .info = "Six shells that stop anything up close. Let them come near, then hold your ground.",
          .picture = "gun3_picture", .accuracy = 30, .price = 1500, .levelRequired = 2}},
        {.name = "Gun4", .damage = 40, .fireRate = 0.09f, .range = 160, .clip = 35, .reloadTime = 2.0f,
         .carried = false, .fireSound = "shot_carbine",
         .shop = {.title = "Tactical Carbine",
          .info = "A soldier's carbine with a long magazine. Fast, steady and hard-hitting at any range.",
          .picture = "gun4_picture", .accuracy = 75, .price = 2500, .levelRequired = 3}},
        {.name = "Gun5", .damage = 120, .fireRate = 1.2f, .range = 250, .clip = 5, .reloadTime = 2.6f,
         .carried = false, .fireSound = "shot_sniper",
         .shop = {.title = "Marksman Sniper",
          .info = "One shot, one head. The longest reach in town for the player with a steady hand.",
          .picture = "gun5_picture", .accuracy = 95, .price = 3500, .levelRequired = 3}},
        {.name = "Gun6", .damage = 45, .fireRate = 0.07f, .range = 150, .clip = 60, .reloadTime = 3.0f,
         .carried = false, .fireSound = "shot_lmg",
         .shop = {.title = "Light Machine Gun",
          .info = "Sixty rounds without a pause. Holds a whole street of zombies back on its own.",
          .picture = "gun6_picture", .accuracy = 55, .price = 5000, .levelRequired = 4}},
        {.name = "Gun7", .damage = 60, .fireRate = 0.08f, .range = 170, .clip = 40, .reloadTime = 2.2f,
         .carried = false, .fireSound = "shot_heavy_rifle",
         .shop = {.title = "Heavy Battle Rifle",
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

SceneObject* ArmPlayer(SceneObject* body) {
    SceneObject* camera = Object("Camera", body);
    camera->AddComponent<kit::CameraRig>();
    SceneObject* rig = Object("Weapons", camera, {0.25f, -0.25f, 0.5f});
    auto* weapons = rig->AddComponent<kit::WeaponRack>();
    for (const WeaponRow& row : WeaponRows()) {
        SceneObject* gun = Solid(std::string(row.name), engine::Shape::Kind::Box, {0.08f, 0.12f, 0.5f},
                                Color(0.15f, 0.15f, 0.17f), {}, rig);
        auto* w = gun->AddComponent<kit::Weapon>();
        w->weaponName = row.name;
        w->damage = row.damage;
        w->fireRate = row.fireRate;
        w->range = row.range;
        w->bulletsPerClip = w->bulletsLeft = row.clip;
        w->reloadTime = row.reloadTime;
        w->fireSound = row.fireSound;
        w->reloadSound = "reload";
        w->emptySound = "click_empty";
        weapons->weaponList.push_back({gun, row.carried});
    }
    if (auto* player = body->GetComponent<kit::PlayerController>()) player->cameraObject = camera;
    return camera;
}

}  // namespace content
