#include "platform/kit/HealthPickup.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/physics/Physics.h"
#include "platform/kit/FPSPlayer.h"
#include "platform/kit/OneShotSound.h"

namespace kit {

void HealthPickup::OnCollisionEnter(const engine::Collision& collision) {
    if (used_ || !collision.gameObject) return;
    auto* player = collision.gameObject->GetComponent<FPSPlayer>();
    if (!player || player->dead() || player->hitPoints >= player->maximumHitPoints) return;
    used_ = true;
    player->HealPlayer(healthToAdd);
    if (!pickupSound.empty()) OneShotSound::Play(pickupSound, gameObject()->GetPosition());
    engine::Engine::Destroy(gameObject());
}

}  // namespace kit
