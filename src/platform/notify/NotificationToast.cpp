/*
 * Each update clears a message whose time is up, then takes the due notifications from the
 * schedule and shows one.
 */
#include "platform/notify/NotificationToast.h"

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/notify/Notifications.h"

namespace platform {

void NotificationToast::Place() {
    if (engine::Engine::FindFirst<NotificationToast>(true)) return;
    engine::SceneObject* o = engine::Engine::CreateObject("NotificationToast");
    engine::Engine::KeepAcrossScenes(o);
    auto* text = o->AddComponent<engine::Text>();
    text->rect = {390, 16, 500, 72};
    text->fontSize = 24;
    o->AddComponent<NotificationToast>()->label = text;
}

void NotificationToast::Update() {
    engine::Text* text = label.Get();
    // Checked before TakeDue, which removes what it returns: without a label, nothing is taken and
    // lost.
    if (!text) return;
    if (hideAtTicks >= 0 && engine::Engine::RealTicks() >= hideAtTicks) {
        text->text.clear();
        hideAtTicks = -1;
    }
    const auto due = Notifications::TakeDue();
    if (due.empty()) return;
    // If several fall due together, only the latest is shown.
    text->text = due.back().title + ": " + due.back().text;
    hideAtTicks = engine::Engine::RealTicks() + static_cast<int64_t>(kShowSeconds * engine::Engine::TicksPerSecond);
}

}  // namespace platform
