/*
 * Heals a living, wounded player on contact, then plays its sound and destroys its own object.
 */
#include "platform/kit/HealthPickup.h"

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/physics/Physics.h"
#include "platform/kit/PlayerController.h"
#include "platform/kit/PointSound.h"

namespace kit {

void HealthPickup::OnContact(const engine::Collision& collision) {
    if (used_ || !collision.sceneObject) return;
    auto* player = collision.sceneObject->GetComponent<PlayerController>();
    if (!player || player->dead() || player->hitPoints >= player->maxHitPoints) return;
    // Marked before healing, so a further contact arriving while the object still exists cannot
    // heal a second time.
    used_ = true;
    player->Heal(healthToAdd);
    if (!pickupSound.empty()) PointSound::Play(pickupSound, sceneObject()->GetPosition());
    engine::Engine::Destroy(sceneObject());
}

}  // namespace kit
