#include "platform/kit/AI.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/kit/CharacterMotor.h"
#include "platform/kit/FPSPlayer.h"
#include "platform/kit/OneShotSound.h"

namespace kit {

using engine::Vec3;

FPSPlayer* AI::PlayerController() const { return playerObj_.Get(); }
void AI::SetTarget(FPSPlayer* player) { playerObj_ = player; }

void AI::Start() {
    if (!playerObj_) playerObj_ = engine::Engine::FindObjectOfType<FPSPlayer>();
}

void AI::Update() {
    FPSPlayer* player = playerObj_.Get();
    if (!player || player->dead() || !player->gameObject()->activeInHierarchy()) return;
    engine::GameObject* self = gameObject();
    Vec3 to = player->gameObject()->GetPosition() - self->GetPosition();
    to.y = 0;
    const float distance = to.Length();
    if (distance > 1e-4f) self->SetRotation(engine::Quat::LookRotation(to));
    const float now = engine::Time::time();
    if (distance > attackRange) {
        // Stop a little inside reach rather than walking into the player.
        const float step = std::min(walkSpeed * engine::Time::deltaTime(), distance - attackRange * 0.9f);
        if (step > 0) CharacterMotor::Move(self, to / distance * step, radius, {probeHeight});
        // The first bite comes a moment after the zombie arrives, not the instant it does.
        nextBiteAt_ = std::max(nextBiteAt_, now + attackPause * 0.5f);
        return;
    }
    if (now < nextBiteAt_) return;
    nextBiteAt_ = now + attackPause;
    ++bites_;
    if (!attackSound.empty()) OneShotSound::Play(attackSound, self->GetPosition());
    player->ApplyDamage(attackDamage);
}

}  // namespace kit
