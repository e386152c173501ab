#pragma once
// The zombies' kinds, as zombies.json gives them (content/GameData), built by one function into a body of
// parts "Legs", "Torso" and "Head" (each a collider on a kinematic body,
// tagged "Flesh", with its damage multiplier; the head with the head-shot
// clip, a slow-motion chance and the 100-coin pop-up), the blood pool the
// kill step shows (the body's second child), the 50-coin pop-up and a minimap
// marker. Also the health pick-up that comes with every wave.
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/DataCheck.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Math.h"

namespace content {

struct ZombieKind {
    std::string name;
    float hitPoints;
    float walkSpeed;
    float biteDamage;
    float bitePause;  // seconds between bites
    float reach;
    float headMultiplier, torsoMultiplier, legsMultiplier;
    float sloMoChance;  // that a head-shot kill slows the game
    float bulk;         // width of the body, 1 for a grown man
    engine::Color skin;
    platform::data::ModelLookField look;  // a model file drawn as its body instead, when a mod gives one
};

// "Walker", "Runner", "Brute".
const std::vector<ZombieKind>& ZombieKinds();
const ZombieKind& ZombieKindNamed(std::string_view name);  // the walker for an unknown name

// `pace` and `bite` scale the kind's walking speed and bite damage: how hard a level presses.
engine::SceneObject* BuildZombie(const ZombieKind& kind, float pace = 1, float bite = 1);
engine::Template ZombieTemplate(const ZombieKind& kind, float pace = 1, float bite = 1);

engine::SceneObject* BuildHealthPickup();
engine::Template HealthPickupTemplate();

}  // namespace content
