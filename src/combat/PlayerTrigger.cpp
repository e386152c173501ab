#include "combat/PlayerTrigger.h"

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/kit/FPSPlayer.h"

void PlayerTrigger::Update() {
    if (fired_) return;
    const kit::FPSPlayer* player = engine::Engine::FindObjectOfType<kit::FPSPlayer>();
    if (!player) return;
    const float d = engine::Vec3::Distance(player->gameObject()->GetPosition(), gameObject()->GetPosition());
    if (d > radius) return;
    fired_ = true;
    const engine::OpResult r = engine::Operations::Call(operation, arguments);
    if (!r.ok) engine::Debug::LogError("PlayerTrigger " + gameObject()->name + ": " + operation + " failed: " + r.error);
}
