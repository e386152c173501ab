/*
 * Turns the weapon rows of the loaded game data into objects: ArmPlayer hangs a camera and a
 * weapon rack on a body and fills the rack in row order, with BuildModel making the shapes. The
 * accuracy functions convert between a spread in degrees and the shop's bar.
 */
#include "content/Weapons.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/Builders.h"
#include "content/GameData.h"
#include "platform/engine/ModelLook.h"
#include "platform/kit/CameraRig.h"
#include "platform/kit/PlayerController.h"
#include "platform/kit/WeaponRack.h"
#include "platform/kit/Weapon.h"

namespace content {

const std::vector<WeaponRow>& WeaponRows() { return LoadedGameData().weapons; }

std::vector<const WeaponRow*> ShopGuns() {
    // The pointers lead into the loaded data's own rows and hold as long as that vector is
    // unchanged.
    std::vector<const WeaponRow*> guns;
    for (const WeaponRow& row : WeaponRows())
        if (!row.shop.title.empty()) guns.push_back(&row);
    return guns;
}

int AccuracyBar(float spreadDegrees) {
    // A spread of 0.5 gives 1 - 0.2 = 0.8, so 80; SpreadForAccuracy(80) gives 2.5 * 20 / 100 = 0.5
    // again. Rounding loses finer steps: 0.51 also gives 80.
    return static_cast<int>(std::lround(std::clamp(1 - spreadDegrees / kWidestSpread, 0.0f, 1.0f) * 100.0f));
}

float SpreadForAccuracy(int accuracy) {
    return kWidestSpread * static_cast<float>(100 - std::clamp(accuracy, 0, 100)) / 100.0f;
}

SceneObject* BuildModel(const std::string& name, const std::vector<ModelPart>& parts, SceneObject* parent) {
    // An empty list still yields an object, made from ModelPart's defaults: a box of size 1.
    const ModelPart first = parts.empty() ? ModelPart{} : parts.front();
    SceneObject* model = Solid(name, first.shape, first.size, first.color, first.at, parent);
    for (size_t k = 1; k < parts.size(); ++k)
        Solid(name + "Part" + std::to_string(k), parts[k].shape, parts[k].size, parts[k].color, parts[k].at, model);
    return model;
}

SceneObject* ArmPlayer(SceneObject* body) {
    SceneObject* camera = Object("Camera", body);
    camera->AddComponent<kit::CameraRig>();
    SceneObject* rig = Object("Weapons", camera, {0.25f, -0.25f, 0.5f});
    auto* weapons = rig->AddComponent<kit::WeaponRack>();
    for (const WeaponRow& row : WeaponRows()) {
        SceneObject* gun = BuildModel(row.name, row.model, rig);
        auto* w = gun->AddComponent<kit::Weapon>();
        w->weaponName = row.name;
        if (!row.look.model.empty()) {
            auto* look = gun->AddComponent<engine::ModelLook>();
            look->file = row.look.model;
            look->scale = row.look.scale;
        }
        w->damage = row.damage;
        w->fireRate = row.fireRate;
        w->range = row.range;
        w->bulletsPerClip = w->bulletsLeft = row.clip;
        w->reloadTime = row.reloadTime;
        w->handling = row.handling;
        w->fireSound = row.fireSound;
        w->reloadSound = "reload";
        w->emptySound = "click_empty";
        weapons->weaponList.push_back({gun, row.carried});
    }
    // A body without a player controller still gets its camera and guns.
    if (auto* player = body->GetComponent<kit::PlayerController>()) player->cameraObject = camera;
    return camera;
}

}  // namespace content
