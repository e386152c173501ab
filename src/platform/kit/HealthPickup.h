#pragma once
// A first-aid kit lying in the level: when the living, wounded player touches
// it (its collider is a trigger), it gives back `healthToAdd` hit points and is
// used up. A player at full health leaves it where it is.
#include "platform/engine/Audio.h"
#include "platform/engine/Component.h"

namespace kit {

class HealthPickup : public engine::Component {
public:
    float healthToAdd = 50.0f;
    engine::AudioClip pickupSound;

    bool used() const { return used_; }
    void OnContact(const engine::Collision& collision) override;

private:
    bool used_ = false;
};

}  // namespace kit
