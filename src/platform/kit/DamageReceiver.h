#pragma once
// What the kit's bullets and blasts hit: a component that takes damage from an
// attack (a zombie's body part, an explosive drum). The weapon and the blast
// find it on the object whose collider they hit.
#include "platform/engine/Math.h"

namespace engine {
class SceneObject;
}

namespace kit {

class DamageReceiver {
public:
    virtual ~DamageReceiver() = default;
    // attacker may be null (a damage zone). The player's weapon passes
    // isPlayer true, blasts pass isExplosion true.
    virtual void ApplyDamage(float damage, engine::Vec3 attackDir, engine::Vec3 attackerPos,
                             engine::SceneObject* attacker, bool isPlayer, bool isExplosion) = 0;
};

}  // namespace kit
