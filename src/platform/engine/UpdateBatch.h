#pragma once
// The Update pass's batches: all started components of one type, updated in
// one tight loop. Batches run in the order their types were first added since
// the runtime was last reset, so the order depends only on the scene being built.
#include <cstdint>
#include <type_traits>
#include <vector>

#include "platform/engine/Component.h"

namespace engine {

struct UpdateBatch {
    void (*run)(std::vector<Component*>& items) = nullptr;
    std::vector<Component*> items;
    uint32_t epoch = 0;  // the runtime's reset count when it joined this run's order
};

template <class T>
void RunBatchOf(std::vector<Component*>& items) {
    // The list does not change during the pass: components that start later join
    // at the next frame's start, and destroyed ones leave at the frame's end.
    const size_t n = items.size();
    Component** data = items.data();
    for (size_t i = 0; i < n; ++i) {
        Component* c = data[i];
        if (c->isActiveAndEnabled()) static_cast<T*>(c)->T::Update();
    }
}

class UpdateBatches {
public:
    // T's batch, joined to this run's order; null when T has no Update of its own.
    template <class T>
    static UpdateBatch* For();

private:
    static UpdateBatch* New(void (*run)(std::vector<Component*>&));
    static UpdateBatch* Enlist(UpdateBatch* batch);
};

template <class T>
UpdateBatch* UpdateBatches::For() {
    if constexpr (std::is_same_v<decltype(&T::Update), void (Component::*)()>) {
        return nullptr;  // never visited by the Update pass
    } else {
        static UpdateBatch* batch = New(&RunBatchOf<T>);
        return Enlist(batch);
    }
}

}  // namespace engine
