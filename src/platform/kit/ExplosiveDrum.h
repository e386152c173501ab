#pragma once
// Something that blows up when shot (a fuel drum): a hit takes its hit points,
// at 0 it detonates. The blast hands every damage receiver in its radius (body
// parts, other explosives) damage falling off with distance as an explosion,
// hurts the player by distance and pushes loose bodies. Afterwards a drum keeps
// its collider and, one second of game time later, `destroythis` leaves it
// standing as an inert wreck; anything else loses its collider, and a pooled
// one goes back to its pool (its object inactive).
#include <vector>

#include "platform/engine/Audio.h"
#include "platform/engine/Component.h"
#include "platform/kit/DamageReceiver.h"

namespace engine {
class Collider;
}

namespace kit {

class ExplosiveDrum : public engine::Component, public DamageReceiver {
public:
    float hitPoints = 1.0f;
    float radius = 6.0f;
    float damage = 200.0f;       // at the centre of the blast
    float playerDamage = 60.0f;  // at the centre of the blast
    float force = 6.0f;          // push on loose bodies at the centre, as a change of speed
    bool pooled = false;
    bool drum = false;
    engine::AudioClip explosionSound;
    static constexpr float kWreckDelay = 1.0f;
    static constexpr engine::Color kWreckColor{0.15f, 0.12f, 0.1f};  // what a burnt-out drum shows

    bool detonated() const { return detonated_; }
    void ApplyDamage(float amount, engine::Vec3 attackDir, engine::Vec3 attackerPos, engine::SceneObject* attacker,
                     bool isPlayer, bool isExplosion) override;
    void Detonate();
    void destroythis();

private:
    std::vector<engine::Collider*> caught_;
    bool detonated_ = false;
};

}  // namespace kit
