#pragma once
// Small fight scenes for the kit and the zombie mode: a floor, an armed player
// and the game's own zombie bodies, each built in a scope of its own so it
// wakes the way a scene's objects do.
#include <string>
#include <string_view>

#include "content/Builders.h"
#include "content/Weapons.h"
#include "content/Zombies.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/physics/Collider.h"
#include "platform/kit/NpcHealth.h"
#include "platform/kit/PlayerController.h"
#include "platform/kit/WeaponRack.h"
#include "platform/kit/Weapon.h"

namespace arena {

using engine::SceneObject;
using engine::Vec3;

inline SceneObject* Floor() {
    engine::BuildScope scope;
    SceneObject* floor = engine::Engine::CreateObject("Floor");
    floor->AddComponent<engine::Collider>(engine::ShapeKind::Box, Vec3{200, 1, 200})->center = {0, -0.5f, 0};
    return floor;
}

inline SceneObject* Crate(const std::string& name, Vec3 at, Vec3 size = {1, 1, 1}) {
    engine::BuildScope scope;
    SceneObject* crate = engine::Engine::CreateObject(name);
    crate->position = at;
    crate->AddComponent<engine::Collider>(engine::ShapeKind::Box, size);
    return crate;
}

// Standing at `at` (its centre), facing +Z, with the game's weapon rig.
inline kit::PlayerController* Player(Vec3 at = {0, 1, 0}) {
    engine::BuildScope scope;
    SceneObject* body = engine::Engine::CreateObject("Player");
    body->position = at;
    auto* player = body->AddComponent<kit::PlayerController>();
    content::ArmPlayer(body);
    return player;
}

inline SceneObject* Zombie(Vec3 feet, std::string_view kind = "Walker") {
    engine::BuildScope scope;
    SceneObject* z = content::BuildZombie(content::ZombieKindNamed(kind));
    z->position = feet;
    return z;
}

inline SceneObject* Below(SceneObject* root, std::string_view name) {
    for (SceneObject* c : root->children()) {
        if (c->name == name) return c;
        if (SceneObject* found = Below(c, name)) return found;
    }
    return nullptr;
}

template <class T>
T* In(SceneObject* root, std::string_view name) {
    SceneObject* o = Below(root, name);
    return o ? o->GetComponent<T>() : nullptr;
}

inline kit::Weapon* Gun(kit::PlayerController* player) {
    return player->sceneObject()->GetComponentInChildren<kit::WeaponRack>()->CurrentWeapon();
}

}  // namespace arena
