#pragma once
// A zombie's hit points. Damage lowers them; the hit that takes them from above
// 0 to 0 or below sets them to exactly 0, runs the game's kill step, then the
// kit's death: the zombie's mind is switched off and its body parts become
// loose bodies, the hit part pushed along the attack. Once at 0, further
// damage changes nothing. Every frame a living zombie publishes its hit
// points to the class-wide `hipointhalthbar` that the zombie health bar
// shows; its death publishes 0 once.
#include <functional>

#include "platform/engine/Audio.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"

namespace engine {
class PhysicsBody;
}

namespace kit {

class NpcHealth : public engine::Component {
public:
    static void ResetForNewProcess();  // back to a fresh process's state
    float hitPoints = 100.0f;
    float removeBodyAfter = 0.0f;  // seconds of game time a corpse stays; 0 keeps it
    engine::AudioClip dieSound;

    // The game's additions.
    int GiveCoins = 0;                      // coin total written by this zombie's kill step
    engine::Ref<engine::SceneObject> fifty;  // 50-coin pop-up shown by the kill step
    static float hipointhalthbar;  // spelled as the game has it: docs/glossary.md
    // The game's kill step, run inside the killing hit between the hit points
    // reaching 0 and the kit's death.
    static std::function<void(NpcHealth&)>& KillStep();

    bool dead() const { return dead_; }
    // hitBody is the body part that took the hit (may be null); bodyForce how
    // hard the corpse is pushed there, as a change of speed.
    void ApplyDamage(float damage, engine::Vec3 attackDir, engine::Vec3 attackerPos, engine::SceneObject* attacker,
                     bool isPlayer, bool isExplosion, engine::PhysicsBody* hitBody, float bodyForce);

    void Update() override;

private:
    void Die(engine::Vec3 attackDir, engine::PhysicsBody* hitBody, float bodyForce);
    bool dead_ = false;
};

}  // namespace kit
