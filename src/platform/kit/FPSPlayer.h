#pragma once
// The FPS kit's player controller: hit points, the HUD health bar, damage and
// death. The game hooks in where the player's death is reported (every frame
// while hit points are at or below 0, and as the first step of dying).
#include <functional>

#include "platform/engine/Audio.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Widgets.h"

namespace kit {

class FPSPlayer : public engine::Component {
public:
    float hitPoints = 100.0f;
    float maximumHitPoints = 100.0f;
    engine::Ref<engine::Slider> healthSlider;  // on the HUD; its object is the health bar
    engine::AudioClip dieSound;

    bool dead() const { return dead_; }
    engine::GameObject* HealthBarObject() const;

    void ApplyDamage(float damage);
    void HealPlayer(float amount);  // up to the maximum; nothing for the dead

    void Start() override;
    void Update() override;

    // Set by the game: how the player's death is reported. A function-local
    // static, so a hook installed from another file's static initializer is safe.
    static std::function<void()>& ReportDeath();

private:
    engine::Routine Die();
    bool dead_ = false;
};

}  // namespace kit
