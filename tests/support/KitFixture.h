#pragma once
// Kit-only fixtures: a player (its camera made by the controller), a bare zombie of kit parts whose
// body part records every hit it takes and passes it to the character damage,
// and solid blocks. The game's kill step is swapped for a recorder while a
// KillStepRecorder lives.
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/kit/AI.h"
#include "platform/kit/CharacterDamage.h"
#include "platform/kit/DamageReceiver.h"
#include "platform/kit/FPSPlayer.h"

namespace kitfix {

using engine::GameObject;
using engine::Vec3;

struct Hit {
    float damage;
    Vec3 attackerPos;
    bool isPlayer;
    bool isExplosion;
};

struct RecordingPart : engine::Component, kit::DamageReceiver {
    std::vector<Hit> hits;
    void ApplyDamage(float damage, Vec3 dir, Vec3 attackerPos, GameObject* attacker, bool isPlayer,
                     bool isExplosion) override {
        hits.push_back({damage, attackerPos, isPlayer, isExplosion});
        if (auto* health = gameObject()->parent()->GetComponent<kit::CharacterDamage>())
            health->ApplyDamage(damage, dir, attackerPos, attacker, isPlayer, isExplosion,
                                gameObject()->GetComponent<engine::Rigidbody>(), 3.0f);
    }
};

inline GameObject* Block(const std::string& name, Vec3 at, Vec3 size = {1, 1, 1}, const char* tag = "Untagged") {
    engine::BuildScope scope;
    GameObject* o = engine::Engine::CreateObject(name);
    o->localPosition = at;
    o->tag = tag;
    o->AddComponent<engine::Collider>(engine::ShapeKind::Box, size);
    return o;
}

inline kit::FPSPlayer* Player(Vec3 at = {0, 1, 0}) {
    engine::BuildScope scope;
    GameObject* body = engine::Engine::CreateObject("Player");
    body->localPosition = at;
    return body->AddComponent<kit::FPSPlayer>();
}

// Feet at `feet`; one body part "Part" (a 0.6 x 1.8 x 0.4 box standing on the feet), tagged "Flesh".
inline GameObject* Npc(Vec3 feet, float hitPoints = 100) {
    engine::BuildScope scope;
    GameObject* root = engine::Engine::CreateObject("Npc");
    root->localPosition = feet;
    root->AddComponent<kit::AI>();
    root->AddComponent<kit::CharacterDamage>()->hitPoints = hitPoints;
    GameObject* part = engine::Engine::CreateObject("Part", root);
    part->localPosition = {0, 0.9f, 0};
    part->tag = "Flesh";
    part->AddComponent<engine::Rigidbody>(true, 10.0f);
    part->AddComponent<engine::Collider>(engine::ShapeKind::Box, Vec3{0.6f, 1.8f, 0.4f});
    part->AddComponent<RecordingPart>();
    return root;
}

inline RecordingPart* PartOf(GameObject* npc) { return npc->FindChild("Part")->GetComponent<RecordingPart>(); }

class KillStepRecorder {
public:
    std::vector<float> hitPointsSeen;  // the zombie's hit points when the step ran
    std::vector<bool> mindOnWhenRun;
    KillStepRecorder() : saved_(kit::CharacterDamage::KillStep()) {
        kit::CharacterDamage::KillStep() = [this](kit::CharacterDamage& npc) {
            hitPointsSeen.push_back(npc.hitPoints);
            auto* mind = npc.gameObject()->GetComponent<kit::AI>();
            mindOnWhenRun.push_back(mind && mind->enabled());
        };
    }
    ~KillStepRecorder() { kit::CharacterDamage::KillStep() = saved_; }
    KillStepRecorder(const KillStepRecorder&) = delete;
    KillStepRecorder& operator=(const KillStepRecorder&) = delete;

private:
    std::function<void(kit::CharacterDamage&)> saved_;
};

}  // namespace kitfix

#include "platform/kit/PlayerWeapons.h"
#include "platform/kit/WeaponBehavior.h"

namespace kitfix {

// A weapon list under the player's camera: entry i is carried when carried[i].
inline kit::PlayerWeapons* Arm(kit::FPSPlayer* player, std::vector<bool> carried, float damage = 25) {
    engine::BuildScope scope;
    GameObject* rig = engine::Engine::CreateObject("Weapons", player->Camera());
    auto* weapons = rig->AddComponent<kit::PlayerWeapons>();
    for (size_t i = 0; i < carried.size(); ++i) {
        GameObject* gun = engine::Engine::CreateObject("Gun" + std::to_string(i), rig);
        auto* w = gun->AddComponent<kit::WeaponBehavior>();
        w->damage = damage;
        w->fireRate = 0.1f;
        w->bulletsPerClip = w->bulletsLeft = 3;
        w->reloadTime = 0.5f;
        weapons->weaponOrder.push_back({gun, carried[i]});
    }
    return weapons;
}

}  // namespace kitfix
