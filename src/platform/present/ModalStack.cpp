/*
 * Works out which modal layer is in front by scanning the engine's objects and sorting the layers
 * that show; the last one after sorting is the top. Input and pause questions are answered against
 * that top layer, while questions about a single object walk up its chain of parents. Nothing is
 * remembered between calls except the vector that Layers() refills.
 */
#include "platform/present/ModalStack.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"

namespace present {
namespace {

bool Live(const engine::SceneObject* o) { return o && o->activeInTree() && !o->destroyed(); }

bool Shown(const engine::ModalLayer* layer) {
    // Destroyed with a parent that goes this frame (an ad's panel under its root) counts as gone too.
    return layer && layer->enabled() && Live(layer->sceneObject()) && !ModalStack::GoingAway(layer->sceneObject());
}

}  // namespace

const std::vector<engine::ModalLayer*>& ModalStack::Layers() {
    // Top(), TakesInput() and PauseAllowed() refill this same vector, so calling one of them while
    // looping over Layers() changes the list under the loop.
    static std::vector<engine::ModalLayer*> layers;  // kept: reading the stack every frame allocates nothing
    layers.clear();
    for (engine::SceneObject* o : engine::Engine::Objects()) {
        if (!o->activeInTree() || o->destroyed()) continue;
        auto* layer = o->GetComponent<engine::ModalLayer>();
        if (Shown(layer)) layers.push_back(layer);
    }
    // Stable, so layers of equal kind and equal shownOrder() keep the order of Engine::Objects().
    std::stable_sort(layers.begin(), layers.end(), [](const engine::ModalLayer* a, const engine::ModalLayer* b) {
        if (a->kind != b->kind) return a->kind < b->kind;
        return a->shownOrder() < b->shownOrder();
    });
    return layers;
}

engine::ModalLayer* ModalStack::Top() {
    const auto& layers = Layers();
    return layers.empty() ? nullptr : layers.back();
}

engine::ModalLayer* ModalStack::LayerOf(const engine::SceneObject* object) {
    for (const engine::SceneObject* o = object; o; o = o->parent())
        if (auto* layer = o->GetComponent<engine::ModalLayer>(); Shown(layer)) return layer;
    return nullptr;
}

bool ModalStack::TakesInput(const engine::SceneObject* object) {
    engine::ModalLayer* top = Top();
    return !top || LayerOf(object) == top;
}

bool ModalStack::InHud(const engine::SceneObject* object) {
    for (const engine::SceneObject* o = object; o; o = o->parent()) {
        // Tested before HudLayer, so an object carrying both is not HUD. Unlike LayerOf(), this
        // counts a layer that is not showing too.
        if (o->GetComponent<engine::ModalLayer>()) return false;  // a layer of its own inside the HUD
        if (o->GetComponent<engine::HudLayer>()) return true;
    }
    return false;
}

bool ModalStack::GoingAway(const engine::SceneObject* object) {
    for (const engine::SceneObject* o = object; o; o = o->parent())
        if (o->destroyed()) return true;
    return false;
}

bool ModalStack::PauseAllowed() {
    engine::ModalLayer* top = Top();
    return !top || top->kind == engine::ModalLayer::Kind::Guide;
}

}  // namespace present
