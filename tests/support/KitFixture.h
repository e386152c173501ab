#pragma once
// Kit-only fixtures: a player (its camera made by the controller), a bare zombie of kit parts whose
// body part records every hit it takes and passes it to the character damage,
// and solid blocks. The game's kill step is swapped for a recorder while a
// KillStepRecorder lives.
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/PhysicsBody.h"
#include "platform/kit/AI.h"
#include "platform/kit/NpcHealth.h"
#include "platform/kit/DamageReceiver.h"
#include "platform/kit/PlayerController.h"

namespace kitfix {

using engine::SceneObject;
using engine::Vec3;

struct Hit {
    float damage;
    Vec3 attackerPos;
    bool isPlayer;
    bool isExplosion;
};

struct RecordingPart : engine::Component, kit::DamageReceiver {
    std::vector<Hit> hits;
    void ApplyDamage(float damage, Vec3 dir, Vec3 attackerPos, SceneObject* attacker, bool isPlayer,
                     bool isExplosion) override {
        hits.push_back({damage, attackerPos, isPlayer, isExplosion});
        if (auto* health = sceneObject()->parent()->GetComponent<kit::NpcHealth>())
            health->ApplyDamage(damage, dir, attackerPos, attacker, isPlayer, isExplosion,
                                sceneObject()->GetComponent<engine::PhysicsBody>(), 3.0f);
    }
};

inline SceneObject* Block(const std::string& name, Vec3 at, Vec3 size = {1, 1, 1}, const char* tag = "") {
    engine::BuildScope scope;
    SceneObject* o = engine::Engine::CreateObject(name);
    o->position = at;
    o->tag = tag;
    o->AddComponent<engine::Collider>(engine::ShapeKind::Box, size);
    return o;
}

inline kit::PlayerController* Player(Vec3 at = {0, 1, 0}) {
    engine::BuildScope scope;
    SceneObject* body = engine::Engine::CreateObject("Player");
    body->position = at;
    return body->AddComponent<kit::PlayerController>();
}

// Feet at `feet`; one body part "Part" (a 0.6 x 1.8 x 0.4 box standing on the feet), tagged "Flesh".
inline SceneObject* Npc(Vec3 feet, float hitPoints = 100) {
    engine::BuildScope scope;
    SceneObject* root = engine::Engine::CreateObject("Npc");
    root->position = feet;
    root->AddComponent<kit::AI>();
    root->AddComponent<kit::NpcHealth>()->hitPoints = hitPoints;
    SceneObject* part = engine::Engine::CreateObject("Part", root);
    part->position = {0, 0.9f, 0};
    part->tag = "Flesh";
    part->AddComponent<engine::PhysicsBody>(true, 10.0f);
    part->AddComponent<engine::Collider>(engine::ShapeKind::Box, Vec3{0.6f, 1.8f, 0.4f});
    part->AddComponent<RecordingPart>();
    return root;
}

inline RecordingPart* PartOf(SceneObject* npc) { return npc->FindChild("Part")->GetComponent<RecordingPart>(); }

class KillStepRecorder {
public:
    std::vector<float> hitPointsSeen;  // the zombie's hit points when the step ran
    std::vector<bool> mindOnWhenRun;
    KillStepRecorder() : saved_(kit::NpcHealth::KillStep()) {
        kit::NpcHealth::KillStep() = [this](kit::NpcHealth& npc) {
            hitPointsSeen.push_back(npc.hitPoints);
            auto* mind = npc.sceneObject()->GetComponent<kit::AI>();
            mindOnWhenRun.push_back(mind && mind->enabled());
        };
    }
    ~KillStepRecorder() { kit::NpcHealth::KillStep() = saved_; }
    KillStepRecorder(const KillStepRecorder&) = delete;
    KillStepRecorder& operator=(const KillStepRecorder&) = delete;

private:
    std::function<void(kit::NpcHealth&)> saved_;
};

}  // namespace kitfix

#include "platform/kit/WeaponRack.h"
#include "platform/kit/Weapon.h"

namespace kitfix {

// A weapon list under the player's camera: entry i is carried when carried[i].
inline kit::WeaponRack* Arm(kit::PlayerController* player, std::vector<bool> carried, float damage = 25) {
    engine::BuildScope scope;
    SceneObject* rig = engine::Engine::CreateObject("Weapons", player->Camera());
    auto* weapons = rig->AddComponent<kit::WeaponRack>();
    for (size_t i = 0; i < carried.size(); ++i) {
        SceneObject* gun = engine::Engine::CreateObject("Gun" + std::to_string(i), rig);
        auto* w = gun->AddComponent<kit::Weapon>();
        w->damage = damage;
        w->fireRate = 0.1f;
        w->bulletsPerClip = w->bulletsLeft = 3;
        w->reloadTime = 0.5f;
        weapons->weaponList.push_back({gun, carried[i]});
    }
    return weapons;
}

}  // namespace kitfix
