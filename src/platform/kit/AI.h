#pragma once
// A zombie's mind: it walks straight at the player, turning to face it, and
// when in reach bites for `attackDamage`, then pauses `attackPause` seconds of
// game time before the next bite. Disabled when the zombie dies. Through it a
// body part reaches the player controller.
#include "platform/engine/Audio.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

namespace kit {

class FPSPlayer;

class AI : public engine::Component {
public:
    float walkSpeed = 1.6f;      // units a second
    float attackRange = 1.6f;    // reach, from the zombie's centre line to the player's
    float attackDamage = 10.0f;  // a bite
    float attackPause = 1.2f;    // seconds between bites
    float radius = 0.4f;
    float probeHeight = 1.0f;  // above the zombie's feet (its origin)
    engine::AudioClip attackSound;

    FPSPlayer* PlayerController() const;
    void SetTarget(FPSPlayer* player);
    int bites() const { return bites_; }

    void Start() override;
    void Update() override;

private:
    engine::Ref<FPSPlayer> playerObj_;
    float nextBiteAt_ = 0.0f;
    int bites_ = 0;
};

}  // namespace kit
