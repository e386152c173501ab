/*
 * Measures the distance to the player each frame until it is within radius, then calls the bound
 * operation by name.
 */
#include "combat/PlayerTrigger.h"

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/kit/PlayerController.h"

void PlayerTrigger::Update() {
    if (fired_) return;
    const kit::PlayerController* player = engine::Engine::FindFirst<kit::PlayerController>();
    if (!player) return;
    const float d = engine::Vec3::Distance(player->sceneObject()->GetPosition(), sceneObject()->GetPosition());
    if (d > radius) return;
    // Set before the call, so an operation that fails is reported once and not tried again on the
    // next frame.
    fired_ = true;
    const engine::OpResult r = engine::Operations::Call(operation, arguments);
    if (!r.ok) engine::Debug::LogError("PlayerTrigger " + sceneObject()->name + ": " + operation + " failed: " + r.error);
}
