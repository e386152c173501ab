#pragma once
// The canvas's modal layers as a player meets them: which dialog, panel or ad
// lies on top and takes the input, which widgets it covers, and whether the
// heads-up display is hidden. Read fresh from the scene on every call, so a
// layer shown or closed this frame (an ad's close) counts at once.
#include <vector>

#include "platform/engine/Widgets.h"

namespace present {

class ModalStack {
public:
    // The active layers, bottom first: by kind, then by the order they were shown.
    // Valid until the next call; a layer being destroyed this frame is not among them.
    static const std::vector<engine::ModalLayer*>& Layers();
    static engine::ModalLayer* Top();  // null when no layer shows
    // The nearest active layer at or above `object`, or null outside every layer.
    static engine::ModalLayer* LayerOf(const engine::SceneObject* object);
    // Whether a widget on `object` takes input: no layer shows, or it is inside the top one.
    static bool TakesInput(const engine::SceneObject* object);
    // A widget of the heads-up display (below a HudLayer, not inside a layer of its own):
    // while any layer shows it is not drawn and takes no input.
    static bool InHud(const engine::SceneObject* object);
    // A pause may open: no layer shows, or only the level's own panels.
    static bool PauseAllowed();
    // The object or one above it is destroyed this frame: it is no longer shown nor reachable.
    static bool GoingAway(const engine::SceneObject* object);
};

}  // namespace present
