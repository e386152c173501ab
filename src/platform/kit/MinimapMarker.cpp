/*
 * Flags the marker as removed before asking for destruction, so repeat calls do nothing.
 */
#include "platform/kit/MinimapMarker.h"

#include "platform/engine/Engine.h"

namespace kit {

void MinimapMarker::RemoveMarker() {
    if (removed_) return;
    removed_ = true;
    engine::Engine::Destroy(this);
}

}  // namespace kit
