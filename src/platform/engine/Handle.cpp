#include "platform/engine/Handle.h"

#include <cassert>

namespace engine {

// Never destroyed: objects still alive when the process exits unregister
// from their destructors, whichever static goes first.
std::vector<HandleTable::Slot>& HandleTable::Slots() {
    static auto* slots = new std::vector<Slot>(1);  // slot 0 stays empty: the null handle
    return *slots;
}

std::vector<uint32_t>& HandleTable::FreeList() {
    static auto* free = new std::vector<uint32_t>;
    return *free;
}

HandleId HandleTable::Register(Object* object) {
    auto& slots = Slots();
    auto& free = FreeList();
    uint32_t index;
    if (!free.empty()) {
        index = free.back();
        free.pop_back();
    } else {
        index = static_cast<uint32_t>(slots.size());
        slots.emplace_back();
    }
    slots[index].object = object;
    return {index, slots[index].generation};
}

void HandleTable::Unregister(HandleId id) {
    auto& slots = Slots();
    assert(id.index < slots.size() && slots[id.index].generation == id.generation && "handle freed twice");
    slots[id.index].object = nullptr;
    ++slots[id.index].generation;  // every Ref to the old occupant now reads null
    FreeList().push_back(id.index);
}

}  // namespace engine
