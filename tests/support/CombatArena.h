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
#include "platform/engine/GameObject.h"
#include "platform/engine/physics/Collider.h"
#include "platform/kit/CharacterDamage.h"
#include "platform/kit/FPSPlayer.h"
#include "platform/kit/PlayerWeapons.h"
#include "platform/kit/WeaponBehavior.h"

namespace arena {

using engine::GameObject;
using engine::Vec3;

inline GameObject* Floor() {
    engine::BuildScope scope;
    GameObject* floor = engine::Engine::CreateObject("Floor");
    floor->AddComponent<engine::Collider>(engine::ShapeKind::Box, Vec3{200, 1, 200})->center = {0, -0.5f, 0};
    return floor;
}

inline GameObject* Crate(const std::string& name, Vec3 at, Vec3 size = {1, 1, 1}) {
    engine::BuildScope scope;
    GameObject* crate = engine::Engine::CreateObject(name);
    crate->localPosition = at;
    crate->AddComponent<engine::Collider>(engine::ShapeKind::Box, size);
    return crate;
}

// Standing at `at` (its centre), facing +Z, with the game's weapon rig.
inline kit::FPSPlayer* Player(Vec3 at = {0, 1, 0}) {
    engine::BuildScope scope;
    GameObject* body = engine::Engine::CreateObject("Player");
    body->localPosition = at;
    auto* player = body->AddComponent<kit::FPSPlayer>();
    content::ArmPlayer(body);
    return player;
}

inline GameObject* Zombie(Vec3 feet, std::string_view kind = "Walker") {
    engine::BuildScope scope;
    GameObject* z = content::BuildZombie(content::ZombieKindNamed(kind));
    z->localPosition = feet;
    return z;
}

inline GameObject* Below(GameObject* root, std::string_view name) {
    for (GameObject* c : root->children()) {
        if (c->name == name) return c;
        if (GameObject* found = Below(c, name)) return found;
    }
    return nullptr;
}

template <class T>
T* In(GameObject* root, std::string_view name) {
    GameObject* o = Below(root, name);
    return o ? o->GetComponent<T>() : nullptr;
}

inline kit::WeaponBehavior* Gun(kit::FPSPlayer* player) {
    return player->gameObject()->GetComponentInChildren<kit::PlayerWeapons>()->CurrentWeapon();
}

}  // namespace arena
